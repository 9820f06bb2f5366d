#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/bytes.h"

namespace engine {

/// Stands in for the Steam client and game-server libraries, in this process and on loopback.
///
/// Peers are scripted: a test or the lab makes them ask for a session and send packets, and reads
/// what the server sent them. A packet waits for its session to be accepted and is otherwise never
/// delivered; packets keep their order, and one of more than `kLargestPacket` bytes is refused.
/// Every answer the libraries could give is a field or a function to replace, and every call is
/// recorded as a line of text. Notifications wait in two queues, the client's and the game
/// server's, until their pump runs. Any thread may call it; handlers run outside its lock.
class SteamService {
 public:
  using SteamId = uint64_t;

  static constexpr size_t kLargestPacket = 1'000'000;
  static constexpr uint64_t kInvalidCallHandle = 0;

  /// Our ids keep their account type in the top byte and the account number below it.
  enum class AccountType : uint8_t {
    Invalid = 0,
    Individual = 1,
    GameServer = 3,
    Unauthenticated = 10
  };

  enum class SendType { UnreliableNoDelay = 1, Reliable = 2 };

  struct P2PSessionRequest {
    SteamId remote;
  };
  struct P2PSessionConnectFail {
    SteamId remote;
    uint8_t error;
  };
  struct ValidateAuthTicketResponse {
    SteamId steamId;
    int response;
  };
  struct ClientApprove {
    SteamId steamId;
  };
  struct ClientDeny {
    SteamId steamId;
    int reason;
    std::string optionalText;
  };
  struct GCMessageFailed {};
  struct ServerConnectFailure {
    int result;
  };
  struct ServersConnected {};
  struct ServersDisconnected {
    int result;
  };
  struct PolicyResponse {
    uint8_t secure;
  };
  using Notification =
      std::variant<P2PSessionRequest, P2PSessionConnectFail, ValidateAuthTicketResponse,
                   ClientApprove, ClientDeny, GCMessageFailed, ServerConnectFailure,
                   ServersConnected, ServersDisconnected, PolicyResponse>;

  /// Which pump delivers a notification.
  enum class Pump { Client, GameServer };

  /// Keeps a handler registered while it lives.
  class Registration {
   public:
    Registration() = default;
    Registration(Registration&& other) noexcept : id(std::exchange(other.id, 0)) {}
    Registration& operator=(Registration&& other) noexcept;
    ~Registration();

   private:
    friend class SteamService;
    explicit Registration(int id) : id(id) {}
    int id = 0;
  };

  struct ConnectAnswer {
    bool success = false;
    SteamId found = 0;
  };

  struct Packet {
    SteamId from = 0;
    SteamId to = 0;
    int channel = 0;
    SendType sendType = SendType::Reliable;
    Bytes bytes;
  };

  static SteamService& Current();
  /// Forgets everything: peers, packets, queues, answers and the record of calls.
  static void Reset();

  static SteamId MakeId(AccountType type, uint32_t account);
  static AccountType TypeOf(SteamId id) { return static_cast<AccountType>(id >> 56); }
  static bool IsGameServerAccount(SteamId id) { return TypeOf(id) == AccountType::GameServer; }

  // The answers, which a test may change before the call.
  bool serverInitAnswer = true;
  uint32_t publicIP = 0x7F000001;  ///< 127.0.0.1, as the library gives it.
  SteamId serverId = MakeId(AccountType::GameServer, 1);
  SteamId userId = MakeId(AccountType::Individual, 1);  ///< The client's own user.
  bool compatibilityAnswer = true;                      ///< False gives the invalid call handle.
  bool userDataAnswer = true;
  /// By default a ticket is its owner's id, eight bytes least significant first, and any other
  /// ticket fails with id 0.
  std::function<ConnectAnswer(uint32_t ip, ByteSpan ticket)> connectAnswer;
  /// The begin-session result for a ticket; 0 is OK.
  std::function<int(ByteSpan ticket, SteamId steamId)> beginSessionAnswer;

  // Registration of handlers, and the two pumps.
  Registration Register(Pump pump, std::function<void(const Notification&)> handler);
  void RunCallbacks() { Run(Pump::Client); }
  void RunGameServerCallbacks() { Run(Pump::GameServer); }
  /// Queues a notification, as the service itself would send it.
  void Notify(Pump pump, Notification notification);

  // The game server.
  bool GameServerInit(uint32_t ip, uint16_t steamPort, uint16_t gamePort, uint16_t queryPort,
                      int serverMode, const std::string& version);
  /// Any other setting: recorded as "name value".
  void SetServerValue(const std::string& name, const std::string& value);
  void LogOnAnonymous();
  void LogOff();
  void EnableHeartbeats(bool enable);
  void SetHeartbeatInterval(int interval);
  void ForceHeartbeat();
  uint32_t GetPublicIP();
  SteamId GetServerSteamID();
  SteamId CreateUnauthenticatedUserConnection();
  uint64_t ComputeNewPlayerCompatibility(SteamId steamId);
  bool SendUserConnectAndAuthenticate(uint32_t ip, ByteSpan ticket, SteamId& found);
  bool UpdateUserData(SteamId steamId, const std::string& name, uint32_t score);
  void SendUserDisconnect(SteamId steamId);

  // The client's user.
  int BeginAuthSession(ByteSpan ticket, SteamId steamId);

  // Peer-to-peer on the game server's side.
  bool AcceptP2PSessionWithUser(SteamId remote);
  bool SendP2PPacket(SteamId remote, ByteSpan bytes, SendType sendType, int channel);
  bool IsP2PPacketAvailable(uint32_t& size, int channel);
  bool ReadP2PPacket(std::span<uint8_t> into, uint32_t& size, SteamId& remote, int channel);

  // The scripted peers.
  /// Queues the peer's session request for the client pump.
  void PeerRequestsSession(SteamId peer);
  /// Refused, and false, when larger than `kLargestPacket`.
  bool PeerSends(SteamId peer, ByteSpan bytes, int channel);
  /// What the server sent to `peer` since the last call, in order.
  std::vector<Packet> TakeSentTo(SteamId peer);
  bool SessionAccepted(SteamId peer) const;

  /// Each call as "Name arguments", in order, since the last call. The polls for a waiting packet
  /// are not kept, and of the rest only the latest `kKeptCalls`.
  std::vector<std::string> TakeCalls();

  static constexpr size_t kKeptCalls = 10'000;

 private:
  void Record(std::string call);
  void Run(Pump pump);

  mutable std::recursive_mutex mutex;
  std::deque<std::string> calls;
  std::map<int, std::pair<Pump, std::function<void(const Notification&)>>> handlers;
  std::deque<std::pair<Pump, Notification>> queue;
  std::map<SteamId, std::vector<Packet>> waiting;  ///< Until the session is accepted.
  std::map<SteamId, bool> accepted;
  std::deque<Packet> toServer;
  std::map<SteamId, std::vector<Packet>> sent;
  uint32_t nextUnauthenticated = 1;
  bool loggedOn = false;
};

}  // namespace engine
