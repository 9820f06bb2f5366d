#include "game/platform/net/base_a2s.h"

#include "engine/core/log.h"
#include "game/platform/core/platform_log.h"
#include "game/platform/device/platform.h"

namespace skerwind {
namespace {

constexpr size_t kRequestKindAt = 4;

}  // namespace

BaseA2S::BaseA2S(int16_t gamePort, int16_t queryPort, const std::string& serverVersion,
                 const std::string& serverName, const std::string& productName,
                 const std::string& gameDescription, const std::string& gameFolder, int64_t gameID,
                 A2SServerInfo::ServerType serverType, bool privateServer, int maxPlayers,
                 std::string_view bindAddress) {
  try {
    udpClient = std::make_unique<engine::UdpSocket>(queryPort, bindAddress);
  } catch (const engine::SocketError& error) {
    platform::Debug::LogError(
        "[BaseA2S] BaseA2S fail: {0} | Nat: {1} | Sock: {2} | Inner: {3} | InnerMess: {4}",
        error.what(), error.nativeCode, error.kindName, "False", "");
    initialized = false;
  }
  A2SServerInfo& info = *serverInfo;
  info.Initialise();
  info.SetServerName(serverName);
  info.SetCurrentMap("NA");
  info.SetFolder(gameFolder);
  info.SetGameName(productName);
  info.SetServerGameVersion(serverVersion);
  info.SetKeyWords(gameDescription);
  info.SetProtocol(uint8_t{0});
  info.SetGameID(gameID);
  info.SetPlayers(0);
  info.SetMaxPlayers(maxPlayers);
  info.SetBots(uint8_t{0});
  info.SetServerType(serverType);
  info.SetPrivate(privateServer);
  info.SetVac(false);
  info.SetGamePort(gamePort);
  if (Platform::Is(EPlatform::Android)) {
    initialized = false;
    Log::Error("[BaseA2S] Failed A2S setup as OS not supported");
  }
}

engine::EndPoint BaseA2S::LocalEnd() const {
  std::scoped_lock lock(socketLock);
  return udpClient ? udpClient->LocalEnd() : engine::EndPoint{};
}

void BaseA2S::StartA2S() {
  if (initialized) Listen();
}

void BaseA2S::Destroy() {
  std::unique_ptr<engine::UdpSocket> closing;
  {
    std::scoped_lock lock(socketLock);
    closing = std::move(udpClient);
  }
  // Closing waits for a reply under way, which may still be sent through the socket.
  if (closing) closing->Close();
}

void BaseA2S::Listen() {
  std::scoped_lock lock(socketLock);
  if (udpClient) {
    udpClient->BeginReceive(
        [this](ByteSpan datagram, engine::EndPoint sender) { OnDatagram(datagram, sender); });
  }
}

void BaseA2S::OnDatagram(ByteSpan datagram, engine::EndPoint sender) {
  ipEndPoint = sender;
  Log::Error("GOT A2S DATA: received bytes");
  engine::UdpSocket* socket = nullptr;
  {
    std::scoped_lock lock(socketLock);
    socket = udpClient.get();
  }
  if (socket && datagram.size() > kRequestKindAt && ipEndPoint) {
    Guarded("answering a server query", [&] {
      switch (datagram[kRequestKindAt]) {
        case kPingRequest:
          pingInfo->Send(*socket, *ipEndPoint);
          break;
        case kInfoRequest:
          serverInfo->Send(*socket, *ipEndPoint);
          break;
        default:
          break;
      }
    });
  }
  Listen();
}

}  // namespace skerwind
