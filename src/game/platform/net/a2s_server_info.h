#pragma once

#include <array>
#include <mutex>
#include <optional>
#include <string>

#include "engine/host/net/udp_socket.h"
#include "game/prelude.h"

namespace skerwind {

/// Builds the server-information reply to a query. One lock covers the record, the reply buffer
/// and the sending of a reply, so a setter on one thread never tears a reply on another: each
/// reply shows the record as it was either before or after a change.
class A2SServerInfo {
 public:
  static constexpr int kPacketSize = 1400;

  enum class ServerType { Dedicated = 0, NonDedicated = 1, Proxy = 2 };
  enum class ServerOS { Linux = 0, Windows = 1, Mac = 2 };

  /// Which optional items follow `EDF`.
  static constexpr uint8_t kEdfGamePort = 0x80;
  static constexpr uint8_t kEdfSteamId = 0x10;
  static constexpr uint8_t kEdfSourceTV = 0x40;
  static constexpr uint8_t kEdfKeywords = 0x20;
  static constexpr uint8_t kEdfGameId = 0x01;

  /// The reply's values, in the reply's order. A missing text is written as an empty one.
  struct A2SServerInfoData {
    uint8_t Header = 0;
    uint8_t Protocol = 0;
    std::optional<std::string> ServerName, Map, Folder, GameName;
    int16_t ID = 0;
    uint8_t Players = 0;
    uint8_t MaxPlayers = 0;
    uint8_t Bots = 0;
    uint8_t ServerType = 0;
    uint8_t Environment = 0;
    uint8_t Visibility = 0;
    uint8_t VAC = 0;
    std::optional<std::string> Version;
    uint8_t EDF = 0;
    int16_t GamePort = 0;
    int64_t SteamID = 0;
    int16_t SourceTVPort = 0;
    std::optional<std::string> SourceTVName, Keywords;
    int64_t GameID = 0;
  };

  void Initialise();

  /// Builds the reply and sends it.
  void Send(engine::UdpSocket& socket, engine::EndPoint to);
  /// Builds the reply in the send buffer; returns its length.
  int GenerateBuffer();
  /// The last reply built.
  std::span<const uint8_t> SendBuffer() const { return sendBuffer; }
  A2SServerInfoData Data() const;

  void SetServerName(std::optional<std::string> name);
  void SetCurrentMap(std::optional<std::string> map);
  void SetFolder(std::optional<std::string> folder);
  void SetGameName(std::optional<std::string> name);
  void SetServerGameVersion(std::optional<std::string> version);
  void SetKeyWords(std::optional<std::string> keywords);
  void SetProtocol(uint8_t protocol);
  void SetGameID(int16_t id);
  void SetGameID(int64_t id);
  void SetPlayers(uint8_t players);
  /// Above 255 is logged and stored as 255; below 0 wraps to the low byte.
  void SetPlayers(int players);
  void SetMaxPlayers(uint8_t players);
  void SetMaxPlayers(int players);
  void SetBots(uint8_t bots);
  /// A value outside the enum leaves the byte as it was.
  void SetServerType(ServerType type);
  void SetServerOS(ServerOS os);
  void SetPrivate(bool isPrivate);
  void SetVac(bool secured);
  void SetGamePort(int16_t port);
  void SetSteamServerID(int64_t id);

 private:
  template <class Edit>
  void Change(Edit change) {
    std::scoped_lock hold(lock);
    change(data);
  }

  mutable std::recursive_mutex lock;
  std::array<uint8_t, 4> responceHeader{};
  std::array<uint8_t, kPacketSize> sendBuffer{};
  A2SServerInfoData data;
};

/// The ping reply, built once and sent as it is.
class A2SPing {
 public:
  static constexpr int kHeaderSize = 5;
  static constexpr int kPayloadSize = 15;

  A2SPing();
  void Send(engine::UdpSocket& socket, engine::EndPoint to) const;
  std::span<const uint8_t> Reply() const { return pingInfoBuffer; }

 private:
  std::array<uint8_t, kHeaderSize + kPayloadSize> pingInfoBuffer{};
};

}  // namespace skerwind
