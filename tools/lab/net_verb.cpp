/*
 * Exercises the game's networking on one machine and judges the outcome. RunNet either sends a
 * single round of queries with --ask, or runs a frame loop in which the world's update comes
 * first, then LobbyScript's calls, then ServerScript's; once a second it also queries the
 * responder. The scripts record the events they hear, and after the loop their records are
 * compared with what should have happened. QuietLog sits in front of the log, filtering expected
 * lines and passing the authentication checks to the loop. Any fault gives exit code 1.
 */
#include <fmt/format.h>

#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/host/net/steam_service.h"
#include "engine/host/net/udp_socket.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/platform/device/platform.h"
#include "game/platform/events/platform_events.h"
#include "game/platform/net/base_a2s.h"
#include "game/platform/net/data_reader.h"
#include "game/platform/net/debug_lobby.h"
#include "game/platform/net/lobby.h"
#include "game/platform/net/steam_server.h"
#include "lab/game_session.h"
#include "lab/json_line.h"
#include "lab/verb.h"

namespace skerwind {

/// The platform of a networking run: a desktop player with an id of its own.
class LabNetPlatform : public BasePlatformManager {
 public:
  REFLECT(LabNetPlatform, BasePlatformManager);

  // Shared by GetUserID and GetUserBaseInfo, so that both describe the same player.
  static constexpr uint64_t kUserID = 1000;

  std::string GetKey() const override { return "PC"; }
  std::string GetServerPlatformKey() const override { return "PC"; }
  uint64_t GetUserID() const override { return kUserID; }
  BaseUserInfo GetUserBaseInfo() const override { return {kUserID, "PC", "HOST"}; }
};

DECLARE(LabNetPlatform) {}

}  // namespace skerwind

namespace lab {
namespace {

using namespace engine;
using skerwind::SteamId;
using Server = skerwind::SteamServer<int>;

constexpr float kFrame = 1.0f / 30;
// The limit for one query. Ask sends two, but gives up after the first if that one timed out, so
// it blocks its caller for about 6 seconds at the longest.
constexpr auto kLongestWait = std::chrono::seconds(3);
constexpr int kDefaultPort = 27015;

/// Seconds to the hundredth, so that a frame's time prints as it reads.
double Seconds(double t) { return std::round(t * 100) / 100; }
const std::string kLoopback = "127.0.0.1";

/// Reads an information reply as the protocol lays it out. Empty when it is not one.
class ReplyReader {
 public:
  explicit ReplyReader(ByteSpan bytes) : bytes(bytes) {}

  // Past the end this gives 0 and clears ok instead of failing. A decoder can therefore read a
  // whole reply in one go and ask Ok once at the end.
  uint8_t Byte() { return at < bytes.size() ? bytes[at++] : (ok = false, 0); }
  // Puts the lowest byte first: the bytes 0x34 0x12 read with width 2 give 0x1234.
  uint64_t Little(int width) {
    uint64_t value = 0;
    for (int i = 0; i < width; ++i) value |= uint64_t{Byte()} << (8 * i);
    return value;
  }
  // Reads up to a zero byte and steps over it. Text that runs into the end of the data without a
  // zero marks the reply as bad.
  std::string Text() {
    std::string text;
    while (at < bytes.size() && bytes[at] != 0) text += static_cast<char>(bytes[at++]);
    if (at >= bytes.size()) ok = false;
    ++at;
    return text;
  }
  // Bytes left over count against the reply just as missing ones do, so a wrong guess about the
  // optional fields shows up here.
  bool Ok() const { return ok && at == bytes.size(); }

 private:
  ByteSpan bytes;
  size_t at = 0;
  bool ok = true;
};

// Decodes in exactly the order of the bytes, because each read moves the reader on. The chained
// calls below rely on C++17, which evaluates the earlier part of a chain before the arguments of
// the next call; splitting or reordering them would shift every later field.
std::optional<JsonLine> DecodeInfo(ByteSpan reply) {
  ReplyReader read(reply);
  if (read.Little(4) != 0xFFFFFFFF || read.Byte() != 0x49) return std::nullopt;
  JsonLine line;
  line.Add("reply", "information").Add("bytes", reply.size());
  line.Add("protocol", read.Byte());
  line.Add("name", read.Text()).Add("map", read.Text()).Add("folder", read.Text());
  line.Add("game", read.Text()).Add("id", static_cast<int16_t>(read.Little(2)));
  line.Add("players", read.Byte()).Add("maxPlayers", read.Byte()).Add("bots", read.Byte());
  line.Add("type", std::string(1, static_cast<char>(read.Byte())));
  line.Add("environment", read.Byte()).Add("private", read.Byte()).Add("vac", read.Byte());
  line.Add("version", read.Text());
  // A set of flags that tells which optional fields follow. They are tested in the order in which
  // the fields lie in the reply, which is not the order of the bits.
  const uint8_t edf = read.Byte();
  line.Add("edf", fmt::format("0x{:02X}", edf));
  if (edf & 0x80) line.Add("gamePort", static_cast<int16_t>(read.Little(2)));
  if (edf & 0x10) line.Add("steamId", read.Little(8));
  if (edf & 0x40) line.Add("tvPort", read.Little(2)).Add("tvName", read.Text());
  if (edf & 0x20) line.Add("keywords", read.Text());
  if (edf & 0x01) line.Add("gameId", static_cast<int64_t>(read.Little(8)));
  // Checked last, as a truncated reply has filled the line with zeros and empty texts by now.
  if (!read.Ok()) return std::nullopt;
  return line;
}

/// Sends one query and waits, a few seconds at most, for its answer.
std::optional<Bytes> Query(UdpSocket& socket, EndPoint to, uint8_t kind) {
  // Shared with the callback, which may still hold the promise after this function has given up
  // and returned.
  auto promise = std::make_shared<std::promise<Bytes>>();
  auto answer = promise->get_future();
  // The receive is set up before the query goes out, so a quick answer finds it waiting.
  socket.BeginReceive([promise](ByteSpan datagram, EndPoint) {
    promise->set_value(Bytes(datagram.begin(), datagram.end()));
  });
  socket.SendTo(Bytes{0xFF, 0xFF, 0xFF, 0xFF, kind}, to);
  if (answer.wait_for(kLongestWait) != std::future_status::ready) {
    socket.Close();  // Ends the receive that waits in vain.
    return std::nullopt;
  }
  return answer.get();
}

/// Asks a responder for its information and a ping, and prints what came back.
bool Ask(EndPoint to, double t = -1) {
  UdpSocket socket(0, kLoopback);
  bool answered = true;
  const std::optional<Bytes> info = Query(socket, to, skerwind::BaseA2S::kInfoRequest);
  std::optional<JsonLine> decoded = info ? DecodeInfo(*info) : std::nullopt;
  if (decoded) {
    if (t >= 0) decoded->Add("t", Seconds(t));
    decoded->Print();
  } else {
    // Here "answered" separates the two failures: false when nothing came, true when something
    // came that could not be decoded.
    JsonLine().Add("reply", "information").Add("answered", info.has_value()).Print();
    answered = false;
  }
  // A timed-out query has closed the socket, so there is nothing left to send the ping with.
  if (!socket.IsOpen()) return false;
  const std::optional<Bytes> ping = Query(socket, to, skerwind::BaseA2S::kPingRequest);
  // The size is compared first, which keeps at(4) within bounds.
  const bool pinged = ping && ping->size() == 20 && ping->at(4) == 0x6A;
  JsonLine line;
  line.Add("reply", "ping").Add("answered", pinged);
  if (t >= 0) line.Add("t", Seconds(t));
  line.Print();
  return answered && pinged;
}

EndPoint ParseHostPort(const std::string& text) {
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos) throw UsageError("--ask wants HOST:PORT");
  const int port = Whole(text.substr(colon + 1));
  if (port <= 0 || port > 65535) throw UsageError("the port must lie between 1 and 65535");
  try {
    return EndPoint::Parse(text.substr(0, colon), static_cast<uint16_t>(port));
  } catch (const std::invalid_argument& error) {
    throw UsageError(error.what());
  }
}

// Builds an individual account's id from a small number, so the script and its checks can name the
// same player by that number alone.
SteamId Player(uint32_t n) {
  return SteamService::MakeId(SteamService::AccountType::Individual, n);
}

skerwind::BaseUserInfo SteamUser(uint32_t n) {
  return {Player(n), "steam", fmt::format("Jarl{}", n)};
}

// The ticket is just the id's eight bytes, lowest first: an id of 0x0102 gives 02 01 and six
// zeros. Its length is the 8 passed along with it.
Bytes TicketOf(SteamId id) {
  Bytes ticket(8);
  for (int i = 0; i < 8; ++i) ticket[i] = static_cast<uint8_t>(id >> (8 * i));
  return ticket;
}

/// A scripted game server over the stand-in: players who pass, fail, time out, share an id or
/// come as guests, and one peer that pings the post box.
class ServerScript {
 public:
  ServerScript() {
    // Starts from a fresh service, before the answer is installed on it and before the server
    // starts.
    SteamService::Reset();
    SteamService& steam = SteamService::Current();
    // Zero accepts a ticket. Player 3 alone gets another answer, which leads to the "Invalid
    // ticket" drop that Missing looks for.
    steam.beginSessionAnswer = [](ByteSpan, SteamId id) { return id == Player(3) ? 1 : 0; };
    // Set before the server starts, so no drop goes unrecorded. The map keeps one reason for each
    // connection, the latest.
    server.DisconnectUser() = [this](const int& connection, const std::string& reason) {
      JsonLine().Add("t", Seconds(now)).Add("drop", connection).Add("reason", reason).Print();
      drops[connection] = reason;
    };
    server.ServerStart(kLoopback.c_str(), 7777, 8766, 27016, "1.0.3", "Skerwind Isle", "Skerwind",
                       "Raids", true, false, 8, "eu");
    auto& table = server.Connections();
    table.AddPlayer(SteamUser(1), 1);  // Passes both steps.
    table.AddPlayer(SteamUser(2), 2);  // Never checked further: times out.
    table.AddPlayer(SteamUser(3), 3);  // A ticket that the service refuses.
    table.AddPlayer(SteamUser(1), 4);  // A second connection claiming the first player's id.
    table.AddPlayer(SteamUser(6), 6);  // Refused by the service.
    // Uses connection 1, which the first player already holds, and so comes as a guest on it.
    table.AddPlayer({7, "PC", "Guest"}, 1);
    // The ticket is handed over at once; the drop it causes is due within the first second.
    server.Authenticator().TakeTicket(SteamUser(3), TicketOf(Player(3)), 8);
    // The peer asks for a session before it sends its ping, and the message thread starts only
    // when both are in place. This single ping is the one that must bring exactly one pong.
    steam.PeerRequestsSession(Player(1));
    steam.PeerSends(Player(1), Ping(), skerwind::SteamElements::ServerChannel);
    server.PostBox()->StartMessageThread();
  }

  // The server is shut down first, while the service it talks to still has its state.
  ~ServerScript() {
    server.ServerShutdown();
    SteamService::Reset();
  }

  void Step(float t) {
    // Set before anything else, as the drop handler prints this time when the calls below trigger
    // it.
    now = t;
    SteamService& steam = SteamService::Current();
    // The flag makes this happen once, at the first frame that reaches half a second, whatever the
    // frame length is.
    if (!refused && t >= 0.5f) {
      refused = true;
      steam.Notify(SteamService::Pump::GameServer, SteamService::ClientDeny{Player(6), 2, ""});
    }
    // The first player checks in once the second connection's claim on the id has been dropped:
    // while a claim stands, nothing of that id is checked.
    if (!checked && t >= kFirstPlayerChecks) {
      checked = true;
      // The address 0x7F000001 is 127.0.0.1. The ticket is offered first and the service's
      // approval follows, which are the two steps this player has to pass.
      server.Connections().ConnectAndAuthenticate(Player(1), 0x7F000001, TicketOf(Player(1)), 8);
      steam.Notify(SteamService::Pump::GameServer, SteamService::ClientApprove{Player(1)});
    }
    // Comes after the notices above so that they can be delivered within the same step, with the
    // server's update following.
    steam.RunCallbacks();
    server.Update();
    // Everything sent to the first player counts as a pong, so an unexpected packet to that player
    // also shows up as a fault.
    for (const auto& packet : steam.TakeSentTo(Player(1))) {
      ++pongs;
      JsonLine()
          .Add("t", Seconds(t))
          .Add("sent", packet.bytes.at(skerwind::DataStream::HEADER_TYPE_START))
          .Add("to", packet.to)
          .Add("bytes", packet.bytes.size())
          .Print();
    }
  }

  // Reads the table under the server's own lock. Guests are kept inside the entry of their
  // connection and do not add to this number.
  int Players() const {
    std::scoped_lock lock(skerwind::SteamConnections<int>::Lock());
    return static_cast<int>(server.Connections().ConnectedUsers.size());
  }

  // Builds the rows as JSON text while holding the lock, then prints them as one raw array; an
  // empty table prints as [].
  void PrintTable() const {
    std::scoped_lock lock(skerwind::SteamConnections<int>::Lock());
    std::string rows;
    for (const auto& entry : server.Connections().ConnectedUsers) {
      if (!rows.empty()) rows += ",";
      rows += JsonLine()
                  .Add("connection", entry.connection)
                  .Add("user", entry.baseInfo.ToString())
                  .Add("state", skerwind::SteamCodes::StateName(entry.authenticated))
                  .Add("timer", std::round(entry.authenticationTimer * 100) / 100)
                  .Add("guests", entry.guestsID.size())
                  .Text();
    }
    JsonLine().Add("t", Seconds(now)).AddRaw("table", "[" + rows + "]").Print();
  }

  /// The drops that the script must have made by now.
  std::vector<std::string> Missing() const {
    // Each with the time by which it is due.
    const struct {
      int connection;
      const char* reason;
      float by;
    } wanted[] = {{3, "Invalid ticket", 1.0f},
                  {4, "Multiple connections on user.", 1.0f},
                  {6, "Access Denied.", 1.5f},
                  {2, "Authentication timeout", 20.1f}};
    std::vector<std::string> missing;
    for (const auto& [connection, reason, by] : wanted) {
      // A drop that is not yet due is skipped, which lets short runs pass: after 10 seconds
      // connection 2, due at 20.1, is not judged.
      if (now < by) continue;
      const auto found = drops.find(connection);
      // The reason must match word for word; a drop for another reason counts as missing.
      if (found == drops.end() || found->second != reason) {
        missing.push_back(
            fmt::format("connection {} was not dropped with \"{}\"", connection, reason));
      }
    }
    if (drops.contains(1)) missing.push_back("the player who passed was dropped");
    if (pongs != 1) missing.push_back(fmt::format("{} pongs for one ping", pongs));
    return missing;
  }

 private:
  static Bytes Ping() {
    skerwind::PlatformMessageBase ping;
    ping.SetMessageType(skerwind::MessageTypes::PING);
    return ping.CopyMessage();
  }

  // Later than the 1.0 by which connection 4 must have lost its claim on the same id, and early
  // enough for a run of two seconds to see the check.
  static constexpr float kFirstPlayerChecks = 1.2f;

  // Mutable because the const methods read the table through Connections(), which is also used to
  // change it.
  mutable Server server;
  std::map<int, std::string> drops;
  float now = 0;
  bool refused = false;
  bool checked = false;
  int pongs = 0;
};

/// A debug lobby taken through create, data, messages, a leave with a new lobby asked for, and
/// the new lobby.
class LobbyScript {
 public:
  // Subscribes to the lobby's events under one owner. The handlers capture this object's address,
  // so it has to stay in place while events can still be raised.
  explicit LobbyScript(Ref<skerwind::DebugLobby> lobby) : lobby(lobby) {
    using namespace skerwind::PlatformEvents;
    // Makes a handler from a label. The pointer is copied, which is enough because the labels are
    // string literals.
    const auto note = [this](const char* what) { return [this, what] { Heard(what); }; };
    OnLobbyCreatingEvent.Add(owner, note("creating"));
    OnLobbyJoinedEvent.Add(owner, note("joined"));
    OnLobbyNewHostEvent.Add(
        owner, [this](const skerwind::BaseUserInfo& user) { Heard("new host", user.ToString()); });
    OnLobbyUserJoinedEvent.Add(owner, [this](const skerwind::BaseUserInfo& user) {
      Heard("user joined", user.ToString());
    });
    OnLobbyHostEvent.Add(owner, note("host"));
    OnLobbyLeavingEvent.Add(owner, note("leaving"));
    OnLobbyLeftEvent.Add(owner, note("left"));
    OnLobbyDataUpdatedEvent.Add(owner, note("data updated"));
    OnReceivedLobbyHostMessageEvent.Add(owner,
                                        [this](skerwind::DataReader&) { Heard("host message"); });
    OnReceivedLobbyClientMessageEvent.Add(
        owner,
        [this](const skerwind::BaseUserInfo&, skerwind::DataReader&) { Heard("client message"); });
    OnReceivedLobbyUserMessageEvent.Add(
        owner, [this](const skerwind::BaseUserInfo& user, skerwind::DataReader&) {
          Heard("user message", user.ToString());
        });
  }

  /// Before the frame's update, in which the lobby raises what the calls of the frame before
  /// asked for: what is heard then is heard at this time.
  void BeginFrame(float t) { now = t; }

  // The steps lie two frames apart, so the update in between can raise the events of one step
  // before the next begins: what frame 0 asks for is heard in frame 1, and frame 2 already works
  // with a joined lobby.
  void Step(int frame) {
    switch (frame) {
      case 0:
        lobby->CreateLobby();
        break;
      case 2: {
        lobby->SetLobbyData(skerwind::Lobby::LobbyDataUpdateFlag, "1");
        lobby->SendLobbyData();
        skerwind::PlatformMessageBase host, client, user;
        host.SetMessageType(skerwind::MessageTypes::LOBBY_HOST_MESSAGE);
        client.SetMessageType(skerwind::MessageTypes::LOBBY_CLIENT_MESSAGE);
        user.SetMessageType(skerwind::MessageTypes::LOBBY_USER_MESSAGE);
        lobby->SendLobbyMessage(host);
        lobby->SendLobbyMessage(client);
        lobby->SendLobbyMessage(user);
        break;
      }
      case 4:
        // Leaving and creating in the same frame tests that the new lobby waits for the old one to
        // be left.
        lobby->LeaveLobby();
        lobby->CreateLobby();
        break;
      default:
        break;
    }
  }

  // One full cycle is two joins, the first lobby's and the second's, with a single leave between
  // them.
  bool Complete() const { return joins == 2 && leaves == 1; }

 private:
  // Prints the event along with the lobby's own state at that moment, then counts joins and
  // leaves. The labels are compared as string views, by their text and not by their address.
  void Heard(const char* what, const std::string& user = {}) {
    JsonLine line;
    line.Add("t", Seconds(now)).Add("lobby", what);
    if (!user.empty()) line.Add("user", user);
    line.Add("inLobby", lobby->IsInLobby()).Print();
    if (std::string_view(what) == "joined") ++joins;
    if (std::string_view(what) == "left") ++leaves;
  }

  std::shared_ptr<int> owner = std::make_shared<int>();
  Ref<skerwind::DebugLobby> lobby;
  float now = 0;
  int joins = 0;
  int leaves = 0;
};

/// Passes on every log line but those the run expects by the dozen, and counts the others.
class QuietLog {
 public:
  QuietLog() {
    // SetSink returns the sink it replaces; it is kept so that lines can be passed on to it and
    // the destructor can put it back.
    outer = Log::SetSink([this](LogLevel level, std::string_view line) {
      if (line.starts_with(kServerPrefix) || line.starts_with("GOT A2S DATA:")) {
        if (line.starts_with("GOT A2S DATA:")) ++queries;
        // The players' checks are shown; the server's other news comes by the dozen.
        if (line.starts_with(kChecks)) {
          // Guards the list because lines may be logged from other threads than the one that
          // collects them, for which reason the counters are atomic too.
          std::scoped_lock lock(checksLock);
          checks.emplace_back(line.substr(kServerPrefix.size()));
        }
        return;
      }
      // Counts errors among the lines that get this far; those with the server's prefix have
      // already returned above.
      if (level == LogLevel::Error) ++unexpected;
      outer(level, line);
    });
  }
  ~QuietLog() { Log::SetSink(outer); }

  /// The lines of the players' checks since the last call, without the server's prefix.
  std::vector<std::string> TakeChecks() {
    std::scoped_lock lock(checksLock);
    // Hands over the collected lines and leaves an empty list, so no line is reported twice.
    return std::exchange(checks, {});
  }

  std::atomic<int> queries = 0;
  std::atomic<int> unexpected = 0;

 private:
  static constexpr std::string_view kServerPrefix = "[Steamworks-Server] ";
  static constexpr std::string_view kChecks = "[Steamworks-Server] Authentication";

  Log::Sink outer;
  std::mutex checksLock;
  std::vector<std::string> checks;
};

int RunNet(std::span<const std::string> given) {
  std::vector<std::string> arguments(given.begin(), given.end());
  const HostOptions host = TakeHostOptions(arguments);
  int port = kDefaultPort;
  float seconds = 30;
  std::optional<EndPoint> ask;
  OptionReader options(arguments);
  while (options.Next()) {
    if (options.argument() == "--port") {
      port = WholeNamed(options.value(), "the port");
      // Stricter than for --ask, as the responder takes this port as a signed 16-bit number.
      if (port <= 0 || port > 32767)
        throw UsageError("the query port must lie between 1 and 32767");
    } else if (options.argument() == "--seconds") {
      seconds = static_cast<float>(WholeNamed(options.value(), "the seconds"));
      if (seconds < 1) throw UsageError("the run lasts one second at least");
    } else if (options.argument() == "--ask") {
      ask = ParseHostPort(options.value());
    } else {
      options.Unknown();
    }
  }
  // Asking needs neither world nor scripts, so it returns before any of that is set up.
  if (ask) return Ask(*ask) ? 0 : 1;

  // Created ahead of the world and the servers, so that their first log lines already pass through
  // it.
  QuietLog log;
  Clock::UseVirtual();
  World::Reset();
  // Must come before the platform is asked about below, since the device option decides what it
  // answers.
  host.Apply();
  // Phones have no responder: it stays deaf, and says so once.
  const bool supported = !skerwind::Platform::Is(skerwind::EPlatform::Android);
  const Ref<SceneObject> home = SceneObject::Create("PlatformManager");
  home->AddComponent<skerwind::LabNetPlatform>();
  std::vector<std::string> faults;
  {
    // The responder and both scripts live in this block, so they are destroyed before the world is
    // reset.
    skerwind::BaseA2S responder(
        7777, static_cast<int16_t>(port), "1.0.3", "Skerwind Isle", "Skerwind", "Raids", "skerwind",
        4242, skerwind::A2SServerInfo::ServerType::Dedicated, false, 8, kLoopback);
    if (supported && !responder.Initialized()) {
      faults.push_back(fmt::format("the responder could not listen on port {}", port));
    }
    responder.StartA2S();
    if (supported && responder.Initialized()) {
      JsonLine().Add("listening", responder.LocalEnd().ToString()).Print();
    } else if (supported) {
      JsonLine().Add("listening", false).Add("port", port).Print();
    } else {
      JsonLine().Add("listening", false).Add("supported", false).Print();
    }
    ServerScript server;
    LobbyScript lobby(home->AddComponent<skerwind::DebugLobby>());
    // The loop includes its last frame: 30 seconds make 900 frames, numbered 0 to 900, and the
    // last one stands at t = 30.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    bool firstPlayerChecked = false;
    // Remembered before the loop, which may add faults of its own. A run that breaks off in the
    // middle is still judged; one that never started is not.
    const bool ran = faults.empty();
    // Real time paces the frames, so that queries from outside meet a live responder.
    auto next = std::chrono::steady_clock::now();
    for (int frame = 0; frame <= frames && faults.empty(); ++frame) {
      const float t = frame * kFrame;
      // Sets the time first, because the update right after it raises the events that are printed
      // with it.
      lobby.BeginFrame(t);
      World::RunFrame(kFrame);
      lobby.Step(frame);
      server.Step(t);
      for (const std::string& line : log.TakeChecks()) {
        JsonLine().Add("t", Seconds(t)).Add("check", line).Print();
        // Looks for the line as TakeChecks returns it, with the server's prefix already cut off.
        if (line.starts_with("Authentication part 1 ") && line.ends_with(":Jarl1 passed."))
          firstPlayerChecked = true;
      }
      if (frame % 30 == 0) {
        // The player count is updated before the query, so the answer carries this second's table.
        responder.ServerInfo().SetPlayers(server.Players());
        server.PrintTable();
        if (supported && !Ask(responder.LocalEnd(), t)) {
          faults.push_back("the responder did not answer itself");
        }
      }
      // Adds to the planned time, not to the present one. After a slow frame the following sleeps
      // return at once until the loop has caught up, so the run keeps its length in real time.
      next += std::chrono::microseconds(33'333);
      std::this_thread::sleep_until(next);
    }
    // Without a responder to answer, the script never ran: there is nothing more to judge.
    if (ran) {
      for (std::string& missing : server.Missing()) faults.push_back(std::move(missing));
      // Shorter runs end too close to the first player's check at 1.2 seconds to demand it.
      if (seconds >= 2 && !firstPlayerChecked)
        faults.push_back("the first player's ticket was never checked");
      if (!lobby.Complete()) faults.push_back("the lobby did not go through its cycle");
    }
    responder.Destroy();
  }
  World::Reset();
  // Applies default options, so that the device chosen for this run does not outlast it.
  HostOptions().Apply();
  // On a phone the one error is the responder's own refusal.
  if (log.unexpected > (supported ? 0 : 1))
    faults.push_back(fmt::format("{} unexpected errors", log.unexpected.load()));
  JsonLine()
      .Add("queries", log.queries.load())
      .AddRaw(
          "faults", "[" +
                        [&] {
                          std::string list;
                          for (const std::string& fault : faults)
                            list += (list.empty() ? "" : ",") + JsonLine::Quote(fault);
                          return list;
                        }() +
                        "]")
      .Print();
  return faults.empty() ? 0 : 1;
}

const RegisterVerb kVerb(
    {"net", "[--port P] [--seconds T] [--ask HOST:PORT] [--device D]",
     "Runs the dormant networking on this machine: the server query responder on 127.0.0.1:P "
     "(27015 unless given), which answers its own queries each second and any others that come; "
     "a scripted game server over the loopback stand-in, whose table is printed each second with "
     "every drop and its reason; and a debug lobby's cycle of events. It runs T seconds (30) in "
     "real time. On a phone (--device phone) the responder never listens. With --ask it only "
     "queries the responder at HOST:PORT and decodes its answers.",
     RunNet});

}  // namespace
}  // namespace lab
