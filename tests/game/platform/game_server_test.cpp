/*
 * Runs the Steam game server and its post box against a simulated Steam service. Players enter the
 * connection table, the service answers or stays silent, and timers counted down in the server's
 * update drop those whose check fails or never ends. Time for these checks is virtual and moves
 * only through Advance(). The post box reads and answers packets on a thread of its own, so its
 * tests wait in real time instead. The service is shared by the whole process and is reset around
 * each test, with the server destroyed before it.
 */
#include <fmt/format.h>

#include <chrono>
#include <thread>

#include "engine/host/net/steam_service.h"
#include "game/platform/net/steam_server.h"
#include "net_test_platform.h"
#include "support/engine_test.h"

namespace skerwind {

DECLARE(NetTestPlatform) {}

namespace {

using namespace testing;
using engine::Ref;
using engine::SteamService;
using Server = SteamServer<int>;

// Limits the wait for the message thread, which runs in real time, so that a missing answer fails
// a test instead of hanging it.
constexpr auto kLongestWait = std::chrono::seconds(3);

SteamId Player(uint32_t n) {
  return SteamService::MakeId(SteamService::AccountType::Individual, n);
}

// The ticket is simply the id, low byte first, so the simulated service can tell whose ticket it
// is. Id 0x0102 gives 2, 1 and six zeros.
Bytes TicketOf(SteamId id) {
  Bytes ticket(8);
  for (int i = 0; i < 8; ++i) ticket[i] = static_cast<uint8_t>(id >> (8 * i));
  return ticket;
}

// The key "steam" matters: the table checks these users, while a user with another key passes at
// once.
BaseUserInfo SteamUser(uint32_t n) { return {Player(n), "steam", fmt::format("Jarl{}", n)}; }

class GameServer : public test::EngineTest {
 protected:
  GameServer() {
    SteamService::Reset();
    platform = Make<NetTestPlatform>();
  }
  ~GameServer() override {
    // The server goes first, while the service it was started with still stands. Its closing lines
    // are in the log by the time the log is emptied.
    server.reset();
    SteamService::Reset();
    TakeErrors();  // Every line of the server goes to the error log.
  }

  Server& Start() {
    server = std::make_unique<Server>();
    // Set before the start, so no drop can go unrecorded. An entry holds connection, reason and
    // virtual time, as in "1 Invalid ticket at 1.00".
    server->DisconnectUser() = [this](const int& connection, const std::string& reason) {
      drops.push_back(fmt::format("{} {} at {:.2f}", connection, reason, clock));
    };
    server->ServerStart("127.0.0.1", 7777, 8766, 27016, "1.0.3", "Skerwind Isle", "Skerwind",
                        "Raids", true, false, 8, "eu");
    return *server;
  }

  /// Frames on the virtual clock, each followed by the server's update as its owner would run it.
  void Advance(float seconds) {
    for (int i = 0; i < RoundToInt(seconds / kFrame); ++i) {
      RunFrames(1);
      // The clock moves before the update, so a drop is stamped with the end of its own frame.
      // Client callbacks also come before the update, so their answers count before the timers do.
      clock += kFrame;
      SteamService::Current().RunCallbacks();
      server->Update();
    }
  }

  authenticationState StateOf(int connection) {
    // GetConnection() gives -1 for an unknown connection, which at() turns into an exception
    // instead of a read outside the table.
    const int index = server->Connections().GetConnection(connection);
    return server->Connections().ConnectedUsers.at(index).authenticated;
  }

  // The server's post box is placed on this object's scene object, so it has to exist before
  // Start().
  Ref<NetTestPlatform> platform;
  std::unique_ptr<Server> server;
  std::vector<std::string> drops;
  // Virtual seconds that Advance() has run; Start() does not set it back.
  float clock = 0;
};

TEST_F(GameServer, StartsWithItsSettingsAndShutsDownOnce) {
  Server& started = Start();
  EXPECT_TRUE(Server::Initialized());
  EXPECT_EQ(started.GetOwnIP(), 0x0100007Fu);  // The library's 127.0.0.1 with its bytes turned.
  const std::vector<std::string> calls = SteamService::Current().TakeCalls();
  ASSERT_FALSE(calls.empty());
  // The first two ports change places on the way: ServerStart() takes 7777 before 8766, the
  // library's call the other way round.
  EXPECT_EQ(calls.front(), fmt::format("GameServerInit {} 8766 7777 27016 3 1.0.3", 0x0100007Fu));
  EXPECT_THAT(calls, IsSupersetOf({"SetServerName Skerwind Isle", "SetModDir Skerwind",
                                   "SetMaxPlayerCount 8", "SetRegion eu", "LogOnAnonymous",
                                   "SetHeartbeatInterval -1", "ForceHeartbeat"}));
  EXPECT_THAT(TakeErrors(), ElementsAre("[Steamworks-Server] Initialized server."));
  started.ServerShutdown();
  // A second shutdown must do nothing, so the log below holds a single line.
  started.ServerShutdown();
  EXPECT_FALSE(Server::Initialized());
  EXPECT_THAT(TakeErrors(), ElementsAre("[Steamworks-Server] Server shutdown."));
}

TEST_F(GameServer, RefusedStartSetsNothingUp) {
  SteamService::Current().serverInitAnswer = false;
  Start();
  EXPECT_FALSE(Server::Initialized());
  EXPECT_FALSE(server->PostBox());
  EXPECT_THAT(TakeErrors(), ElementsAre("[Steamworks-Server] Failed to initialize server."));
  // After a refused start both calls must return without touching the service or writing to the
  // log.
  server->Update();
  server->ServerShutdown();
  EXPECT_THAT(TakeErrors(), IsEmpty());
}

// A frame of the clock is a hair longer than a thirtieth of a second as a float, so thirty of them
// are more than a second: a one-second timer runs out on the thirtieth.
TEST_F(GameServer, DropsEachFailedOrUnfinishedCheckWhenItsTimeRunsOut) {
  // This reference is used across the Reset() of each case, so it relies on the service being
  // renewed in place.
  SteamService& steam = SteamService::Current();
  const struct Case {
    const char* name;
    std::function<void(Server&, SteamService&)> after;  ///< What happens once the player is in.
    const char* drop;  ///< Reason and time, or null for a player who stays.
  } cases[] = {
      {"no further check", nullptr, "1 Authentication timeout at 20.00"},
      {"refused compatibility", nullptr, "1 None compatible user detected. at 1.00"},
      {"begin-session result 1",
       [](Server& s, SteamService&) {
         s.Authenticator().TakeTicket(SteamUser(1), TicketOf(Player(1)), 8);
       },
       "1 Invalid ticket at 1.00"},
      {"ticket response 6",
       [](Server&, SteamService& st) {
         st.Notify(SteamService::Pump::Client,
                   SteamService::ValidateAuthTicketResponse{Player(1), 6});
       },
       "1 Your ticket was canceled at 1.00"},
      {"ticket response OK",
       [](Server&, SteamService& st) {
         st.Notify(SteamService::Pump::Client,
                   SteamService::ValidateAuthTicketResponse{Player(1), 0});
       },
       nullptr},
      {"another's ticket",
       [](Server& s, SteamService&) {
         // The ticket names player 2 while the call names player 1, so the user check fails.
         s.Connections().ConnectAndAuthenticate(Player(1), 0x7F000001, TicketOf(Player(2)), 8);
       },
       "1 Connection Invalid. Failed User Check. at 1.00"},
      {"approved",
       [](Server& s, SteamService& st) {
         // False does not mean refused here: the player passes once the approval arrives as a
         // notification.
         EXPECT_FALSE(
             s.Connections().ConnectAndAuthenticate(Player(1), 0x7F000001, TicketOf(Player(1)), 8));
         st.Notify(SteamService::Pump::GameServer, SteamService::ClientApprove{Player(1)});
       },
       nullptr},
      {"approved without player data",
       [](Server&, SteamService& st) {
         // An approval alone is not enough: if the service then refuses the player's data, the
         // check fails after all.
         st.userDataAnswer = false;
         st.Notify(SteamService::Pump::GameServer, SteamService::ClientApprove{Player(1)});
       },
       "1 Failed to update user data. at 1.00"},
      {"denied after passing",
       [](Server& s, SteamService& st) {
         s.Connections().ConnectAndAuthenticate(Player(1), 0x7F000001, TicketOf(Player(1)), 8);
         st.Notify(SteamService::Pump::GameServer, SteamService::ClientDeny{Player(1), 6, ""});
       },
       "1 Access Denied. Logged in else where at 1.00"},
      {"notification for someone else",
       [](Server&, SteamService& st) {
         // Player 9 is not in the table, so the denial touches nobody. Had it hit player 1, the
         // drop would come at 1.00 instead of 20.00.
         st.Notify(SteamService::Pump::GameServer, SteamService::ClientDeny{Player(9), 6, ""});
       },
       "1 Authentication timeout at 20.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SteamService::Reset();
    drops.clear();
    clock = 0;
    steam.compatibilityAnswer = std::string_view(c.name) != "refused compatibility";
    // Matters only to the case that hands a ticket to the authenticator; the others never ask for
    // it.
    steam.beginSessionAnswer = [](ByteSpan, SteamId) { return 1; };
    Server& s = Start();
    // A refused player gets an entry all the same, which is what lets the timer drop the
    // connection with a reason.
    EXPECT_EQ(s.Connections().AddPlayer(SteamUser(1), 1), steam.compatibilityAnswer);
    if (c.after) c.after(s, steam);
    // Longer than the 20-second limit, so a player still present has really passed and is not
    // merely waiting.
    Advance(25);
    if (c.drop) {
      EXPECT_THAT(drops, ElementsAre(c.drop));
      EXPECT_EQ(s.Connections().GetConnection(1), -1);
    } else {
      EXPECT_THAT(drops, IsEmpty());
      EXPECT_EQ(StateOf(1), authenticationState::PASSED);
    }
    // Start() builds the new server before its assignment destroys the old one. Ending the old one
    // here keeps the two from overlapping.
    server.reset();
  }
}

TEST_F(GameServer, NamesTheCodeOfAFailedTicketInItsLog) {
  SteamService::Current().beginSessionAnswer = [](ByteSpan, SteamId) { return 1; };
  Server& s = Start();
  s.Connections().AddPlayer(SteamUser(1), 1);
  s.Authenticator().TakeTicket(SteamUser(1), TicketOf(Player(1)), 8);
  // Drops the lines written so far, leaving those of the failure itself.
  TakeErrors();
  Advance(1.1f);
  EXPECT_THAT(TakeErrors(), Contains("[Steamworks-Server] User steam:" + std::to_string(Player(1)) +
                                     ":Jarl1 Authentication FAILED_TICKET_FIRST (InvalidTicket)."));
}

TEST_F(GameServer, HoldsAConnectionThatMayNotBeDroppedAtFiveSeconds) {
  Server& s = Start();
  bool mayDrop = true;
  s.CanDisconnectUser() = [&](const int&) { return mayDrop; };
  s.Connections().AddPlayer(SteamUser(1), 1);
  Advance(2);
  // The tolerance is a little more than one frame.
  EXPECT_NEAR(s.Connections().ConnectedUsers[0].authenticationTimer, 18, 0.05f);
  mayDrop = false;
  Advance(10);
  // The timer is put at five seconds, not just paused: 18 less 10 would have left 8.
  EXPECT_FLOAT_EQ(s.Connections().ConnectedUsers[0].authenticationTimer, 5);
  EXPECT_THAT(drops, IsEmpty());
  mayDrop = true;
  Advance(6);
  // Twelve seconds had passed when dropping was allowed again; the five left on the timer and one
  // more frame give 17.03.
  EXPECT_THAT(drops, ElementsAre("1 Authentication timeout at 17.03"));
}

TEST_F(GameServer, EntersGuestsOnAKnownConnectionAndRemovesThemFirst) {
  Server& s = Start();
  SteamConnections<int>& table = s.Connections();
  EXPECT_TRUE(table.AddPlayer(SteamUser(1), 1));
  // False is no refusal here. Connection 1 is taken, so this player joins it as a guest under a
  // generated id; the PC player below gets an entry of its own and passes at once.
  EXPECT_FALSE(table.AddPlayer(SteamUser(2), 1));
  EXPECT_FALSE(table.AddPlayer({3, "PC", "Guest"}, 2));
  ASSERT_EQ(table.ConnectedUsers.size(), 2u);
  const SteamId guest = table.ConnectedUsers[0].guestsID.at(0);
  EXPECT_EQ(SteamService::TypeOf(guest), SteamService::AccountType::Unauthenticated);
  EXPECT_EQ(StateOf(2), authenticationState::PASSED);
  // Clears the calls made on entering, so that only those of the removal are compared.
  SteamService::Current().TakeCalls();
  EXPECT_TRUE(table.RemoveConnection(1));
  EXPECT_FALSE(table.RemoveConnection(1));
  // The guest leaves before the player whose connection it shares, and the second removal adds no
  // call.
  EXPECT_THAT(SteamService::Current().TakeCalls(),
              ElementsAre(fmt::format("SendUserDisconnect {}", guest),
                          fmt::format("SendUserDisconnect {}", Player(1))));
  Advance(30);
  EXPECT_THAT(drops, IsEmpty());  // Other platforms are never checked here.
}

TEST_F(GameServer, DropsTwoExpiriesOfOneFrameInTableOrder) {
  SteamService::Current().compatibilityAnswer = false;
  Server& s = Start();
  s.Connections().AddPlayer(SteamUser(1), 1);
  s.Connections().AddPlayer(SteamUser(2), 2);
  s.Connections().AddPlayer(SteamUser(3), 3);
  Advance(1.1f);
  // All three run out on the same frame while the table shrinks under the walk. If a removal made
  // the walk skip the next entry, that one would fall a frame later and show 1.03.
  EXPECT_THAT(drops, ElementsAre("1 None compatible user detected. at 1.00",
                                 "2 None compatible user detected. at 1.00",
                                 "3 None compatible user detected. at 1.00"));
  EXPECT_TRUE(s.Connections().ConnectedUsers.empty());
}

TEST_F(GameServer, NeverLetsASecondConnectionShareAPlayersCheck) {
  Server& s = Start();
  SteamConnections<int>& table = s.Connections();
  EXPECT_TRUE(table.AddPlayer(SteamUser(1), 1));
  EXPECT_FALSE(table.AddPlayer(SteamUser(1), 2));
  EXPECT_EQ(StateOf(2), authenticationState::FAILED_MULTI);
  // The second entry holds no id, so a lookup by id can find only the first one.
  EXPECT_EQ(table.ConnectedUsers[1].steamID, 0u);
  // Neither the ticket nor an approval reaches either entry while the claim stands.
  SteamService::Current().TakeCalls();
  s.Authenticator().TakeTicket(SteamUser(1), TicketOf(Player(1)), 8);
  table.ConnectAndAuthenticate(Player(1), 0x7F000001, TicketOf(Player(1)), 8);
  EXPECT_THAT(SteamService::Current().TakeCalls(), IsEmpty());
  // An approval for the id reaches only the player who holds it.
  SteamService::Current().Notify(SteamService::Pump::GameServer,
                                 SteamService::ClientApprove{Player(1)});
  // Half a second delivers the approval but stays within the second entry's one-second limit, so
  // both states can still be read.
  Advance(0.5f);
  EXPECT_EQ(StateOf(1), authenticationState::PASSED);
  EXPECT_EQ(StateOf(2), authenticationState::FAILED_MULTI);
  Advance(0.6f);
  EXPECT_THAT(drops, ElementsAre("2 Multiple connections on user. at 1.00"));
  EXPECT_THAT(TakeErrors(), Contains("[Steamworks-Server] User steam:" + std::to_string(Player(1)) +
                                     ":Jarl1 Authentication FAILED_MULTI."));
  const auto calls = SteamService::Current().TakeCalls();
  // Dropping the second connection must not end the session of the first, which has the same id.
  EXPECT_THAT(calls, Not(Contains(HasSubstr("SendUserDisconnect"))));
  EXPECT_THAT(calls, Contains(fmt::format("UpdateUserData {} [steam] Jarl1 0", Player(1))));
  // With the claim gone, tickets for the id reach the service again.
  s.Authenticator().TakeTicket(SteamUser(1), TicketOf(Player(1)), 8);
  EXPECT_THAT(SteamService::Current().TakeCalls(), Contains(HasSubstr("BeginAuthSession")));
}

// The post box.

/// A platform message with one text, as a debug message carries.
class TextMessage : public PlatformMessageBase {
 public:
  TextMessage(MessageTypes type, std::string text) : text(std::move(text)) { SetMessageType(type); }

 protected:
  void Serialize(DataWriter& writer) override {
    // The base part comes first, so the fallback id stays right behind the header, where
    // ReadFallbackID() looks for it.
    PlatformMessageBase::Serialize(writer);
    writer.WriteString(text);
  }

 private:
  std::string text;
};

Bytes Frame(MessageTypes type, std::string text = {}) {
  // Without a text the frame is only header and fallback id, 14 bytes in all.
  if (text.empty()) {
    PlatformMessageBase message;
    message.SetMessageType(type);
    return message.CopyMessage();
  }
  TextMessage message(type, std::move(text));
  return message.CopyMessage();
}

class PostBox : public GameServer {
 protected:
  PostBox() {
    Start();
    server->Connections().AddPlayer(SteamUser(1), 1);
    // The server makes the box in a successful start; before that there is none to fetch. Its
    // thread is not running yet, so a test can queue packets first.
    box = server->PostBox();
  }

  /// The peer asks for its session, and the owner runs the client's pump.
  void Open(SteamId peer) {
    // The request is only queued here. The box sees it when the callbacks run, and accepts the
    // peer if its id belongs to a player or guest in the table.
    SteamService::Current().PeerRequestsSession(peer);
    SteamService::Current().RunCallbacks();
  }

  /// Waits, a few seconds at most, until the peer has been sent `count` packets.
  std::vector<SteamService::Packet> AwaitSent(SteamId peer, size_t count) {
    std::vector<SteamService::Packet> got;
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
      // Taking removes the packets from the service, so they are gathered over the rounds. One
      // round may bring more than were asked for, which is why the tests compare the size exactly.
      for (auto& packet : SteamService::Current().TakeSentTo(peer))
        got.push_back(std::move(packet));
      std::this_thread::yield();
    }
    return got;
  }

  Ref<SteamPostBox<int>> box;
};

TEST_F(PostBox, LivesBesideThePlatformManager) {
  ASSERT_TRUE(box);
  EXPECT_EQ(box->sceneObject, platform->sceneObject);
  EXPECT_FALSE(box->RunThread());
}

TEST_F(PostBox, AnswersEachPingWithOnePongStampedWithThisPlayer) {
  Open(Player(1));
  SteamService& steam = SteamService::Current();
  steam.PeerSends(Player(1), Frame(MessageTypes::PING), SteamElements::ServerChannel);
  box->StartMessageThread();
  auto sent = AwaitSent(Player(1), 1);
  ASSERT_EQ(sent.size(), 1u);
  // The box keeps one pong and sends it again; the same address after the second ping shows that
  // no new one was made.
  const PlatformMessageBase* pong = box->PongMessage();
  steam.PeerSends(Player(1), Frame(MessageTypes::PING), SteamElements::ServerChannel);
  auto more = AwaitSent(Player(1), 1);
  ASSERT_EQ(more.size(), 1u);
  EXPECT_EQ(box->PongMessage(), pong);
  for (const auto& packet : {sent[0], more[0]}) {
    EXPECT_EQ(packet.bytes.size(), 14u);
    EXPECT_EQ(packet.bytes[DataStream::HEADER_TYPE_START],
              static_cast<uint8_t>(MessageTypes::PONG));
    // The pong carries the id of the platform's own user, not that of the peer who sent the ping.
    EXPECT_EQ(PlatformMessageBase::ReadFallbackID(packet.bytes), NetTestPlatform::kUserID);
    EXPECT_EQ(packet.sendType, SteamService::SendType::UnreliableNoDelay);
    // Pings arrive on the server channel and answers leave on the client channel, so the two
    // directions stay apart.
    EXPECT_EQ(packet.channel, SteamElements::ClientChannel);
  }
  box->WaitForMessageThreadEnd();
  EXPECT_FALSE(box->RunThread());
}

TEST_F(PostBox, SurvivesFramesItCannotUseAndStillAnswersTheNextPing) {
  Open(Player(1));
  Bytes lying = Frame(MessageTypes::PING);
  // The size is stored low byte first: 0xE8, 0x03 is 0x03E8, or 1000.
  lying[DataStream::HEADER_DATA_AMOUNT] = 0xE8;  // Claims 1000 bytes.
  lying[DataStream::HEADER_DATA_AMOUNT + 1] = 0x03;
  Bytes runningDebug = Frame(MessageTypes::DEBUG, "a text that is cut");
  // Cuts the last three characters, two bytes each, but leaves the text's own length at 18. The
  // header is then corrected from 54 to 48 bytes, so only the inner length is wrong.
  runningDebug.resize(runningDebug.size() - 6);
  runningDebug[DataStream::HEADER_DATA_AMOUNT] = static_cast<uint8_t>(runningDebug.size());
  const Bytes frames[] = {
      {0, 11, 3},                                   // Shorter than a header: type 0.
      Frame(MessageTypes::DEBUG, "{0} {oops} }{"),  // Braces are text, not format.
      runningDebug,
      Frame(MessageTypes::BEENKICKED),  // A type with a name but no handling.
      [] {
        Bytes b = Frame(MessageTypes::PING);
        b[1] = 200;
        return b;
      }(),
      Frame(MessageTypes::PONG),
  };
  SteamService& steam = SteamService::Current();
  for (const Bytes& frame : frames) steam.PeerSends(Player(1), frame, SteamElements::ServerChannel);
  // Sent last, and the one frame that gets an answer: its pong shows that the thread has come
  // through all the frames before it.
  steam.PeerSends(Player(1), lying, SteamElements::ServerChannel);
  box->StartMessageThread();
  // The lying frame is read as far as its bytes go, which is a whole ping.
  EXPECT_EQ(AwaitSent(Player(1), 1).size(), 1u);
  box->WaitForMessageThreadEnd();
  // Looked at after the thread has ended, so a late answer to an earlier frame could not be
  // missed.
  EXPECT_THAT(SteamService::Current().TakeSentTo(Player(1)), IsEmpty());
  EXPECT_THAT(TakeErrors(), Contains(HasSubstr("size larger then byte array")));
}

TEST_F(PostBox, ReadsNothingFromAPeerWhoseSessionWasNotAccepted) {
  const SteamId stranger = Player(7);
  Open(stranger);
  // Player 7 was never added to the table, so the box leaves the request unaccepted.
  EXPECT_FALSE(SteamService::Current().SessionAccepted(stranger));
  SteamService::Current().PeerSends(stranger, Frame(MessageTypes::PING),
                                    SteamElements::ServerChannel);
  box->StartMessageThread();
  // Then a known peer's ping: once it is answered, the stranger's had its chance.
  Open(Player(1));
  SteamService::Current().PeerSends(Player(1), Frame(MessageTypes::PING),
                                    SteamElements::ServerChannel);
  EXPECT_EQ(AwaitSent(Player(1), 1).size(), 1u);
  box->WaitForMessageThreadEnd();
  EXPECT_THAT(SteamService::Current().TakeSentTo(stranger), IsEmpty());
}

TEST_F(PostBox, AcceptsGuestsAndParsesEveryWaitingPacketInOrder) {
  server->Connections().AddPlayer({5, "PC", "Guest"}, 1);
  // The guest's session runs under this generated id, not under the 5 it came with.
  const SteamId guest = server->Connections().ConnectedUsers[0].guestsID.at(0);
  Open(guest);
  EXPECT_TRUE(SteamService::Current().SessionAccepted(guest));
  // Packets sent before the acceptance waited for it; these wait for the thread.
  for (int i = 0; i < 5; ++i) {
    SteamService::Current().PeerSends(guest, Frame(MessageTypes::PING),
                                      SteamElements::ServerChannel);
  }
  box->StartMessageThread();
  EXPECT_EQ(AwaitSent(guest, 5).size(), 5u);
  box->WaitForMessageThreadEnd();
}

TEST_F(PostBox, SendsUpTo999999BytesAndRefusesMore) {
  SteamService::Current().TakeCalls();
  const Bytes big(1'000'000, 7);
  // The third argument says how many bytes to send, so one buffer serves both sides of the limit.
  // The message thread is not running: sending happens on the calling thread, and the packet can
  // be taken at once.
  box->SendNewMessage(Player(1), big, 999'999, true);
  box->SendNewMessage(Player(1), big, 1'000'000, true);
  const auto sent = SteamService::Current().TakeSentTo(Player(1));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].bytes.size(), 999'999u);
  EXPECT_EQ(sent[0].sendType, SteamService::SendType::Reliable);
  EXPECT_THAT(TakeInfos(), Contains("[Steamworks-Server] Failed to send message as size max is "
                                    "'1MB' and message was '1000000'."));
}

TEST_F(PostBox, WaitsForAThreadThatNeverStartedAtOnce) {
  // There is no thread to wait for, so the call has to return instead of waiting for one to end.
  box->WaitForMessageThreadEnd();
  EXPECT_FALSE(box->RunThread());
}

TEST_F(PostBox, LogsAFailedSession) {
  // Clears the lines of the server's start, as the comparison below allows one line only.
  TakeErrors();
  SteamService::Current().Notify(SteamService::Pump::Client,
                                 SteamService::P2PSessionConnectFail{Player(1), 4});
  SteamService::Current().RunCallbacks();
  EXPECT_THAT(TakeErrors(),
              ElementsAre(fmt::format("[Steamworks-Server] Failed to message user: '{}' because of "
                                      "error '4'.",
                                      Player(1))));
}

TEST_F(PostBox, SendsFromManyThreadsWhileItAnswers) {
  Open(Player(1));
  box->StartMessageThread();
  std::vector<std::thread> senders;
  for (int t = 0; t < 3; ++t) {
    senders.emplace_back([this] {
      // Each thread builds a message of its own, so the box is the only thing the senders share
      // with each other and with the message thread.
      PlatformMessageBase message;
      message.SetMessageType(MessageTypes::DEBUG);
      for (int i = 0; i < 20; ++i) box->SendMessage(Player(1), message, true);
    });
  }
  for (int i = 0; i < 20; ++i) {
    SteamService::Current().PeerSends(Player(1), Frame(MessageTypes::PING),
                                      SteamElements::ServerChannel);
  }
  // Joined before counting, so all 60 messages have been handed over; with the 20 pongs that makes
  // 80.
  for (std::thread& sender : senders) sender.join();
  EXPECT_EQ(AwaitSent(Player(1), 80).size(), 80u);
  box->WaitForMessageThreadEnd();
}

}  // namespace
}  // namespace skerwind
