/*
 * One process-wide object logs the calls made to it and answers them from replaceable fields,
 * functions and queues. A peer's packet enters through PeerSends, sits in `waiting` until
 * AcceptP2PSessionWithUser moves it to `toServer`, and leaves through ReadP2PPacket; packets the
 * other way collect in `sent` until TakeSentTo. Notify queues events that Run later hands to the
 * handlers of one pump. The mutex is recursive because methods holding it call Record, which locks
 * it again.
 */
#include "engine/host/net/steam_service.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Starts at 1 because id 0 marks an empty Registration. Register advances it under the service's
// lock.
int nextRegistration = 1;

// The last byte of the ticket becomes the account type: bytes 01 00 00 00 00 00 00 03 give
// 0x0300000000000001, which equals MakeId(GameServer, 1). A ticket of any other size gives 0,
// which the caller takes as failure.
SteamService::SteamId IdOfTicket(ByteSpan ticket) {
  if (ticket.size() != sizeof(SteamService::SteamId)) return 0;
  SteamService::SteamId id = 0;
  // Each byte is widened before the shift, since shifting a promoted int by up to 56 bits would be
  // undefined.
  for (size_t i = 0; i < ticket.size(); ++i) id |= static_cast<uint64_t>(ticket[i]) << (8 * i);
  return id;
}

}  // namespace

SteamService& SteamService::Current() {
  static SteamService service;
  return service;
}

void SteamService::Reset() {
  SteamService& service = Current();
  std::scoped_lock lock(service.mutex);
  service.serverInitAnswer = true;
  service.publicIP = 0x7F000001;
  service.serverId = MakeId(AccountType::GameServer, 1);
  service.userId = MakeId(AccountType::Individual, 1);
  service.compatibilityAnswer = true;
  service.userDataAnswer = true;
  service.connectAnswer = nullptr;
  service.beginSessionAnswer = nullptr;
  service.calls.clear();
  service.queue.clear();
  service.waiting.clear();
  service.accepted.clear();
  service.toServer.clear();
  service.sent.clear();
  service.nextUnauthenticated = 1;
  service.loggedOn = false;
  // Registrations are kept: their owners end them.
}

SteamService::SteamId SteamService::MakeId(AccountType type, uint32_t account) {
  // The shift binds tighter than the `|`. A 32-bit account cannot reach the type byte, so bits 32
  // to 55 stay zero.
  return static_cast<uint64_t>(type) << 56 | account;
}

// Hands the previous id to a temporary whose destructor removes that handler. With id 3 here and 5
// in `other`, this ends with 5, `other` with 0, and handler 3 is erased.
SteamService::Registration& SteamService::Registration::operator=(Registration&& other) noexcept {
  if (this != &other) {
    Registration old(std::exchange(id, std::exchange(other.id, 0)));
  }
  return *this;
}

SteamService::Registration::~Registration() {
  // A moved-from or default registration owns no handler, so it has nothing to erase.
  if (id == 0) return;
  SteamService& service = Current();
  std::scoped_lock lock(service.mutex);
  service.handlers.erase(id);
}

SteamService::Registration SteamService::Register(
    Pump pump, std::function<void(const Notification&)> handler) {
  std::scoped_lock lock(mutex);
  const int id = nextRegistration++;
  handlers.emplace(id, std::pair{pump, std::move(handler)});
  return Registration(id);
}

void SteamService::Notify(Pump pump, Notification notification) {
  std::scoped_lock lock(mutex);
  queue.emplace_back(pump, std::move(notification));
}

// Takes this pump's notifications out in queue order and leaves the other pump's in place. They
// are consumed even when no handler listens, so a handler registered later does not see them.
void SteamService::Run(Pump pump) {
  std::vector<Notification> due;
  std::vector<std::function<void(const Notification&)>> listening;
  {
    std::scoped_lock lock(mutex);
    Record(pump == Pump::Client ? "RunCallbacks" : "RunGameServerCallbacks");
    for (auto entry = queue.begin(); entry != queue.end();) {
      if (entry->first == pump) {
        due.push_back(std::move(entry->second));
        entry = queue.erase(entry);
      } else {
        ++entry;
      }
    }
    // The map is ordered by id, so handlers are called in the order they were registered.
    for (const auto& [id, handler] : handlers) {
      if (handler.first == pump) listening.push_back(handler.second);
    }
  }
  // Works on copies with the lock released, so a handler may call back into the service while
  // other threads use it. A notification queued by a handler waits for the next run.
  for (const Notification& notification : due) {
    for (const auto& handler : listening) handler(notification);
  }
}

void SteamService::Record(std::string call) {
  std::scoped_lock lock(mutex);
  // At the limit the oldest line makes room, so the deque never grows past `kKeptCalls`.
  if (calls.size() == kKeptCalls) calls.pop_front();
  calls.push_back(std::move(call));
}

std::vector<std::string> SteamService::TakeCalls() {
  std::scoped_lock lock(mutex);
  std::vector<std::string> taken(std::make_move_iterator(calls.begin()),
                                 std::make_move_iterator(calls.end()));
  calls.clear();
  return taken;
}

bool SteamService::GameServerInit(uint32_t ip, uint16_t steamPort, uint16_t gamePort,
                                  uint16_t queryPort, int serverMode, const std::string& version) {
  std::scoped_lock lock(mutex);
  Record(fmt::format("GameServerInit {} {} {} {} {} {}", ip, steamPort, gamePort, queryPort,
                     serverMode, version));
  return serverInitAnswer;
}

void SteamService::SetServerValue(const std::string& name, const std::string& value) {
  Record(fmt::format("{} {}", name, value));
}

void SteamService::LogOnAnonymous() {
  std::scoped_lock lock(mutex);
  Record("LogOnAnonymous");
  loggedOn = true;
}

void SteamService::LogOff() {
  std::scoped_lock lock(mutex);
  Record("LogOff");
  loggedOn = false;
}

void SteamService::EnableHeartbeats(bool enable) {
  Record(fmt::format("EnableHeartbeats {}", enable));
}

void SteamService::SetHeartbeatInterval(int interval) {
  Record(fmt::format("SetHeartbeatInterval {}", interval));
}

void SteamService::ForceHeartbeat() { Record("ForceHeartbeat"); }

uint32_t SteamService::GetPublicIP() {
  std::scoped_lock lock(mutex);
  Record("GetPublicIP");
  return publicIP;
}

SteamService::SteamId SteamService::GetServerSteamID() {
  std::scoped_lock lock(mutex);
  Record("GetSteamID");
  return serverId;
}

SteamService::SteamId SteamService::CreateUnauthenticatedUserConnection() {
  std::scoped_lock lock(mutex);
  const SteamId id = MakeId(AccountType::Unauthenticated, nextUnauthenticated++);
  Record(fmt::format("CreateUnauthenticatedUserConnection {}", id));
  return id;
}

uint64_t SteamService::ComputeNewPlayerCompatibility(SteamId steamId) {
  std::scoped_lock lock(mutex);
  Record(fmt::format("ComputeNewPlayerCompatibility {}", steamId));
  // Setting the lowest bit keeps a successful handle different from `kInvalidCallHandle`, even for
  // id 0. Id 6 gives handle 7.
  return compatibilityAnswer ? steamId | 1 : kInvalidCallHandle;
}

bool SteamService::SendUserConnectAndAuthenticate(uint32_t ip, ByteSpan ticket, SteamId& found) {
  std::unique_lock lock(mutex);
  Record(fmt::format("SendUserConnectAndAuthenticate {} {}", ip, ticket.size()));
  // The function is copied under the lock and called after unlocking, so a slow answer does not
  // hold up other threads.
  const auto answer = connectAnswer;
  lock.unlock();
  ConnectAnswer result;
  if (answer) {
    result = answer(ip, ticket);
  } else {
    result.found = IdOfTicket(ticket);
    result.success = result.found != 0;
  }
  // Written on failure too, so the caller's earlier value does not survive a refused ticket.
  found = result.found;
  return result.success;
}

bool SteamService::UpdateUserData(SteamId steamId, const std::string& name, uint32_t score) {
  std::scoped_lock lock(mutex);
  Record(fmt::format("UpdateUserData {} {} {}", steamId, name, score));
  return userDataAnswer;
}

void SteamService::SendUserDisconnect(SteamId steamId) {
  Record(fmt::format("SendUserDisconnect {}", steamId));
}

int SteamService::BeginAuthSession(ByteSpan ticket, SteamId steamId) {
  std::unique_lock lock(mutex);
  Record(fmt::format("BeginAuthSession {} {}", ticket.size(), steamId));
  const auto answer = beginSessionAnswer;
  lock.unlock();
  return answer ? answer(ticket, steamId) : 0;
}

// Marks the session and releases the packets held for it, in the order sent, behind those already
// in `toServer`. Accepting again finds nothing waiting and changes nothing more.
bool SteamService::AcceptP2PSessionWithUser(SteamId remote) {
  std::scoped_lock lock(mutex);
  Record(fmt::format("AcceptP2PSessionWithUser {}", remote));
  accepted[remote] = true;
  for (Packet& packet : std::exchange(waiting[remote], {})) toServer.push_back(std::move(packet));
  return true;
}

bool SteamService::SendP2PPacket(SteamId remote, ByteSpan bytes, SendType sendType, int channel) {
  std::scoped_lock lock(mutex);
  Record(fmt::format("SendP2PPacket {} {} {} {}", remote, bytes.size(), static_cast<int>(sendType),
                     channel));
  // The call is already recorded here, so a refused packet still shows in the log. Exactly
  // 1,000,000 bytes pass; 1,000,001 do not.
  if (bytes.size() > kLargestPacket) return false;
  sent[remote].push_back({.from = serverId,
                          .to = remote,
                          .channel = channel,
                          .sendType = sendType,
                          .bytes = Bytes(bytes.begin(), bytes.end())});
  return true;
}

// Reports the size of the first packet on the channel, the same one ReadP2PPacket would take next,
// and leaves it queued.
bool SteamService::IsP2PPacketAvailable(uint32_t& size, int channel) {
  std::scoped_lock lock(mutex);
  for (const Packet& packet : toServer) {
    if (packet.channel != channel) continue;
    size = static_cast<uint32_t>(packet.bytes.size());
    return true;
  }
  size = 0;
  return false;
}

bool SteamService::ReadP2PPacket(std::span<uint8_t> into, uint32_t& size, SteamId& remote,
                                 int channel) {
  std::scoped_lock lock(mutex);
  const auto packet = std::ranges::find(toServer, channel, &Packet::channel);
  if (packet == toServer.end()) {
    size = 0;
    return false;
  }
  Record(fmt::format("ReadP2PPacket {} {}", into.size(), channel));
  // A packet longer than the buffer is cut, and its rest is lost with the erase below: 100 bytes
  // read into 40 give size 40.
  size = static_cast<uint32_t>(std::min(into.size(), packet->bytes.size()));
  std::copy_n(packet->bytes.begin(), size, into.begin());
  remote = packet->from;
  toServer.erase(packet);
  return true;
}

void SteamService::PeerRequestsSession(SteamId peer) {
  Notify(Pump::Client, P2PSessionRequest{peer});
}

bool SteamService::PeerSends(SteamId peer, ByteSpan bytes, int channel) {
  std::scoped_lock lock(mutex);
  if (bytes.size() > kLargestPacket) return false;
  Packet packet{
      .from = peer, .to = serverId, .channel = channel, .bytes = Bytes(bytes.begin(), bytes.end())};
  // Looking up an unknown peer adds it as false, which is why SessionAccepted checks the value as
  // well as the entry.
  if (accepted[peer]) {
    toServer.push_back(std::move(packet));
  } else {
    waiting[peer].push_back(std::move(packet));
  }
  return true;
}

std::vector<SteamService::Packet> SteamService::TakeSentTo(SteamId peer) {
  std::scoped_lock lock(mutex);
  return std::exchange(sent[peer], {});
}

bool SteamService::SessionAccepted(SteamId peer) const {
  std::scoped_lock lock(mutex);
  const auto found = accepted.find(peer);
  return found != accepted.end() && found->second;
}

}  // namespace engine
