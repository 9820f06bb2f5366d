#include "game/platform/net/a2s_server_info.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"

namespace skerwind {
namespace {

constexpr uint8_t kInfoReplyKind = 0x49;
constexpr uint8_t kPingReplyKind = 0x6A;
constexpr int kLargestCount = 255;

/// Appends to a reply, leaving out whole any item that does not fit.
class ReplyWriter {
 public:
  explicit ReplyWriter(std::span<uint8_t> buffer) : buffer(buffer) {}

  void Item(uint8_t value) {
    if (position >= buffer.size()) {
      Log::Error("InsertData Failed. Array isn't long enough for the item");
      return;
    }
    buffer[position++] = value;
  }

  void Run(ByteSpan run) {
    if (position + run.size() > buffer.size()) {
      Log::Error("InsertData Failed. Array isn't long enough for these items");
      return;
    }
    std::ranges::copy(run, buffer.begin() + static_cast<ptrdiff_t>(position));
    position += run.size();
  }

  template <class Number>
  void Little(Number value) {
    std::array<uint8_t, sizeof(Number)> bytes;
    for (size_t i = 0; i < bytes.size(); ++i) {
      bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    }
    Run(bytes);
  }

  /// UTF-8 ending in one 0; a missing or empty text is the 0 alone.
  void Text(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
      Run(std::array<uint8_t, 1>{0});
      return;
    }
    std::vector<uint8_t> bytes(text->begin(), text->end());
    if (bytes.back() != 0) bytes.push_back(0);
    Run(bytes);
  }

  int Position() const { return static_cast<int>(position); }

 private:
  std::span<uint8_t> buffer;
  size_t position = 0;
};

uint8_t LimitedCount(int count, const char* warning) {
  if (count > kLargestCount) {
    Log::Warning(fmt::runtime(warning), count);
    count = kLargestCount;
  }
  return static_cast<uint8_t>(count);
}

}  // namespace

void A2SServerInfo::Initialise() {
  std::scoped_lock hold(lock);
  responceHeader = {0xFF, 0xFF, 0xFF, 0xFF};
  data.Header = kInfoReplyKind;
  data.EDF = 0;
}

void A2SServerInfo::Send(engine::UdpSocket& socket, engine::EndPoint to) {
  std::scoped_lock hold(lock);
  const int length = GenerateBuffer();
  socket.SendTo(ByteSpan(sendBuffer.data(), static_cast<size_t>(length)), to);
}

int A2SServerInfo::GenerateBuffer() {
  std::scoped_lock hold(lock);
  sendBuffer.fill(0);
  ReplyWriter reply(sendBuffer);
  reply.Run(responceHeader);
  reply.Item(data.Header);
  reply.Item(data.Protocol);
  reply.Text(data.ServerName);
  reply.Text(data.Map);
  reply.Text(data.Folder);
  reply.Text(data.GameName);
  reply.Little(data.ID);
  reply.Item(data.Players);
  reply.Item(data.MaxPlayers);
  reply.Item(data.Bots);
  reply.Item(data.ServerType);
  reply.Item(data.Environment);
  reply.Item(data.Visibility);
  reply.Item(data.VAC);
  reply.Text(data.Version);
  reply.Item(data.EDF);
  if (data.EDF & kEdfGamePort) reply.Little(data.GamePort);
  if (data.EDF & kEdfSteamId) reply.Little(data.SteamID);
  if (data.EDF & kEdfSourceTV) {
    reply.Little(data.SourceTVPort);
    reply.Text(data.SourceTVName);
  }
  if (data.EDF & kEdfKeywords) reply.Text(data.Keywords);
  if (data.EDF & kEdfGameId) reply.Little(data.GameID);
  return reply.Position();
}

A2SServerInfo::A2SServerInfoData A2SServerInfo::Data() const {
  std::scoped_lock hold(lock);
  return data;
}

void A2SServerInfo::SetServerName(std::optional<std::string> name) {
  Change([&](A2SServerInfoData& d) { d.ServerName = std::move(name); });
}
void A2SServerInfo::SetCurrentMap(std::optional<std::string> map) {
  Change([&](A2SServerInfoData& d) { d.Map = std::move(map); });
}
void A2SServerInfo::SetFolder(std::optional<std::string> folder) {
  Change([&](A2SServerInfoData& d) { d.Folder = std::move(folder); });
}
void A2SServerInfo::SetGameName(std::optional<std::string> name) {
  Change([&](A2SServerInfoData& d) { d.GameName = std::move(name); });
}
void A2SServerInfo::SetServerGameVersion(std::optional<std::string> version) {
  Change([&](A2SServerInfoData& d) { d.Version = std::move(version); });
}
void A2SServerInfo::SetKeyWords(std::optional<std::string> keywords) {
  Change([&](A2SServerInfoData& d) {
    d.Keywords = std::move(keywords);
    d.EDF |= kEdfKeywords;
  });
}
void A2SServerInfo::SetProtocol(uint8_t protocol) {
  Change([&](A2SServerInfoData& d) { d.Protocol = protocol; });
}
void A2SServerInfo::SetGameID(int16_t id) {
  Change([&](A2SServerInfoData& d) { d.ID = id; });
}
void A2SServerInfo::SetGameID(int64_t id) {
  Change([&](A2SServerInfoData& d) {
    d.GameID = id;
    d.EDF |= kEdfGameId;
  });
}
void A2SServerInfo::SetPlayers(uint8_t players) {
  Change([&](A2SServerInfoData& d) { d.Players = players; });
}
void A2SServerInfo::SetPlayers(int players) {
  SetPlayers(LimitedCount(
      players, "[A2S] Warning! Server players is type byte so truncated to '255' from '{0}"));
}
void A2SServerInfo::SetMaxPlayers(uint8_t players) {
  Change([&](A2SServerInfoData& d) { d.MaxPlayers = players; });
}
void A2SServerInfo::SetMaxPlayers(int players) {
  SetMaxPlayers(LimitedCount(
      players,
      "[BaseA2S] Warning! Server max players is type byte so truncated to '255' from '{0}"));
}
void A2SServerInfo::SetBots(uint8_t bots) {
  Change([&](A2SServerInfoData& d) { d.Bots = bots; });
}
void A2SServerInfo::SetServerType(ServerType type) {
  static constexpr uint8_t kBytes[] = {'d', 'l', 'p'};
  const auto index = static_cast<size_t>(type);
  if (index >= std::size(kBytes)) return;
  Change([&](A2SServerInfoData& d) { d.ServerType = kBytes[index]; });
}
void A2SServerInfo::SetServerOS(ServerOS os) {
  static constexpr uint8_t kBytes[] = {'l', 'w', 'm'};
  const auto index = static_cast<size_t>(os);
  if (index >= std::size(kBytes)) return;
  Change([&](A2SServerInfoData& d) { d.Environment = kBytes[index]; });
}
void A2SServerInfo::SetPrivate(bool isPrivate) {
  Change([&](A2SServerInfoData& d) { d.Visibility = isPrivate ? 1 : 0; });
}
void A2SServerInfo::SetVac(bool secured) {
  Change([&](A2SServerInfoData& d) { d.VAC = secured ? 1 : 0; });
}
void A2SServerInfo::SetGamePort(int16_t port) {
  Change([&](A2SServerInfoData& d) {
    d.GamePort = port;
    d.EDF |= kEdfGamePort;
  });
}
void A2SServerInfo::SetSteamServerID(int64_t id) {
  Change([&](A2SServerInfoData& d) {
    d.SteamID = id;
    d.EDF |= kEdfSteamId;
  });
}

A2SPing::A2SPing() {
  std::fill_n(pingInfoBuffer.begin(), 4, 0xFF);
  pingInfoBuffer[4] = kPingReplyKind;
  std::fill_n(pingInfoBuffer.begin() + kHeaderSize, 8, '0');
}

void A2SPing::Send(engine::UdpSocket& socket, engine::EndPoint to) const {
  socket.SendTo(pingInfoBuffer, to);
}

}  // namespace skerwind
