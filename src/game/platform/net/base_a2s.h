#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "engine/host/net/udp_socket.h"
#include "game/platform/net/a2s_parts.h"
#include "game/platform/net/a2s_server_info.h"

namespace skerwind {

/// A sender's end point with the socket that heard it. Nothing uses it.
struct UdpState {
  engine::EndPoint e;
  std::shared_ptr<engine::UdpSocket> u;
};

/// Answers server queries over UDP for a game server: information requests and pings. It listens
/// only after `StartA2S`, and never where the platform does not support it (phones). Replies go
/// to whoever asked. No game server of ours makes one.
class BaseA2S {
 public:
  /// A request begins with four bytes that are not looked at, then its kind.
  static constexpr uint8_t kInfoRequest = 0x54;
  static constexpr uint8_t kPingRequest = 0x69;

  /// A port that is negative, as one from 32768 up arrives, throws `std::invalid_argument`.
  /// `bindAddress` is where to listen: by default on every local address.
  BaseA2S(int16_t gamePort, int16_t queryPort, const std::string& serverVersion,
          const std::string& serverName, const std::string& productName,
          const std::string& gameDescription, const std::string& gameFolder, int64_t gameID,
          A2SServerInfo::ServerType serverType, bool privateServer, int maxPlayers,
          std::string_view bindAddress = engine::UdpSocket::kAllAddresses);
  BaseA2S(const BaseA2S&) = delete;
  BaseA2S& operator=(const BaseA2S&) = delete;
  ~BaseA2S() { Destroy(); }

  void StartA2S();
  /// Closes the socket; a receive under way ends unanswered.
  void Destroy();

  bool Initialized() const { return initialized; }
  /// Where the socket listens, once open.
  engine::EndPoint LocalEnd() const;

  A2SServerInfo& ServerInfo() { return *serverInfo; }
  A2SPlayers& PlayerInfo() { return *playerInfo; }
  A2SRules& RuleInfo() { return *ruleInfo; }

 private:
  void Listen();
  void OnDatagram(ByteSpan datagram, engine::EndPoint sender);

  std::unique_ptr<A2SServerInfo> serverInfo = std::make_unique<A2SServerInfo>();
  std::unique_ptr<A2SPlayers> playerInfo = std::make_unique<A2SPlayers>();
  std::unique_ptr<A2SRules> ruleInfo = std::make_unique<A2SRules>();
  std::unique_ptr<A2SPing> pingInfo = std::make_unique<A2SPing>();
  bool initialized = true;
  mutable std::mutex socketLock;
  std::unique_ptr<engine::UdpSocket> udpClient;
  std::optional<engine::EndPoint> ipEndPoint;
};

}  // namespace skerwind
