/*
 * Runs the query responder on loopback and compares its datagrams with replies written out here
 * byte by byte. Make() leaves the port to the system by default, so a test calls StartA2S(), reads
 * LocalEnd() and hands that address to an Asker. FreshReply() builds the expected information
 * reply from the same values that Make() passes in. Log lines are part of the result, so tests
 * take the warnings and errors as well as the replies.
 */
#include <fmt/format.h>

#include <future>
#include <optional>
#include <thread>

#include "engine/host/device.h"
#include "engine/host/net/udp_socket.h"
#include "game/platform/net/base_a2s.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using namespace testing;
using engine::EndPoint;
using engine::UdpSocket;

// Spent in full only when nothing arrives, so a generous bound slows down just the test that
// expects silence.
constexpr auto kLongestWait = std::chrono::seconds(3);
const std::string kLoopback = "127.0.0.1";

/// A client on loopback that asks and waits, for a few seconds at most, for each answer.
class Asker {
 public:
  explicit Asker(EndPoint server) : server(server) {}

  void Send(const Bytes& datagram) { socket.SendTo(datagram, server); }

  /// The next datagram that arrives, or none within the bound.
  std::optional<Bytes> Receive() {
    // Shared with the handler, because after a timeout the receive is still pending and may set
    // the value when this call has long returned.
    auto promise = std::make_shared<std::promise<Bytes>>();
    std::future<Bytes> answer = promise->get_future();
    socket.BeginReceive([promise](ByteSpan datagram, EndPoint) {
      promise->set_value(Bytes(datagram.begin(), datagram.end()));
    });
    if (answer.wait_for(kLongestWait) != std::future_status::ready) return std::nullopt;
    return answer.get();
  }

  std::optional<Bytes> Ask(const Bytes& datagram) {
    Send(datagram);
    return Receive();
  }

 private:
  UdpSocket socket{0, kLoopback};
  EndPoint server;
};

/// Writes a reply as the protocol lays it out, to compare with what came.
struct Expected {
  Bytes bytes;
  Expected& Byte(uint8_t b) { return bytes.push_back(b), *this; }
  // The closing zero is written for an empty text too, which therefore takes one byte.
  Expected& Text(std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    return Byte(0);
  }
  // Lowest byte first: Little(7777, 2) writes 0x61 and then 0x1E, as 7777 is 0x1E61.
  Expected& Little(uint64_t value, int width) {
    for (int i = 0; i < width; ++i) Byte(static_cast<uint8_t>(value >> (8 * i)));
    return *this;
  }
};

const Bytes kPingReply = {0xFF, 0xFF, 0xFF, 0xFF, 0x6A, '0', '0', '0', '0', '0',
                          '0',  '0',  '0',  0,    0,    0,   0,   0,   0,   0};

// The kind lands at index 4 behind the usual prefix. A test passes another prefix to show that the
// first four bytes are not looked at.
Bytes Request(uint8_t kind, Bytes prefix = {0xFF, 0xFF, 0xFF, 0xFF}) {
  prefix.push_back(kind);
  return prefix;
}

class QueryResponder : public test::EngineTest {
 protected:
  // The current device is global, so the phone set by one test must not reach the next, even when
  // an assertion ends that test early.
  ~QueryResponder() override { engine::Device::Current() = {}; }

  // The port is a signed 16-bit number, so one above 32767 arrives negative.
  static std::unique_ptr<BaseA2S> Make(int16_t port = 0, int maxPlayers = 16) {
    return std::make_unique<BaseA2S>(7777, port, "1.0.3", "Skerwind Isle", "Skerwind", "Raids",
                                     "skerwind", 4242, A2SServerInfo::ServerType::NonDedicated,
                                     true, maxPlayers, kLoopback);
  }

  /// The reply of a new responder, with the maximum it was given.
  static Bytes FreshReply(uint8_t maxPlayers) {
    // Mirrors the arguments in Make(); a value changed there has to change here too.
    return Expected{}
        .Little(0xFFFFFFFF, 4)
        .Byte(0x49)
        .Byte(0)
        .Text("Skerwind Isle")
        .Text("NA")
        .Text("skerwind")
        .Text("Skerwind")
        .Little(0, 2)
        .Byte(0)
        .Byte(maxPlayers)
        .Byte(0)
        .Byte('l')
        .Byte(0)
        .Byte(1)
        .Byte(0)
        .Text("1.0.3")
        .Byte(0xA1)
        .Little(7777, 2)
        .Text("Raids")
        .Little(4242, 8)
        .bytes;
  }

  std::vector<std::string> TakeQueryErrors() {
    std::vector<std::string> errors = TakeErrors();
    // Arrivals are logged as errors under this text. Dropping every copy leaves the errors that
    // tell of a real failure.
    std::erase(errors, "GOT A2S DATA: received bytes");
    return errors;
  }
};

TEST_F(QueryResponder, AnswersInformationAndPingsByTheFifthByteAlone) {
  // 300 does not fit the reply's single byte, so the responder keeps 255 and warns once.
  const auto responder = Make(0, 300);
  EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("max players is type byte so truncated to "
                                                    "'255' from '300")));
  responder->StartA2S();
  Asker asker(responder->LocalEnd());
  const Bytes info = FreshReply(255);
  Bytes longInfoRequest = Request(0x54);
  for (char c : std::string_view("Source Query")) longInfoRequest.push_back(c);
  // 65,507 bytes is the most a UDP datagram carries over IPv4: 65,535 less 20 for the IP header
  // and 8 for the UDP header.
  longInfoRequest.resize(65'507, 0xEE);
  const struct {
    const char* name;
    Bytes datagram;
    std::optional<Bytes> reply;
  } cases[] = {
      {"information", Request(0x54), info},
      {"information with any first bytes", Request(0x54, {1, 2, 3, 4}), info},
      {"information in the largest datagram", longInfoRequest, info},
      {"ping", Request(0x69), kPingReply},
      {"players", Request(0x55), std::nullopt},
      {"rules", Request(0x56), std::nullopt},
      {"another kind", Request(0x41), std::nullopt},
      {"four bytes", {0xFF, 0xFF, 0xFF, 0xFF}, std::nullopt},
      {"one byte", {0x54}, std::nullopt},
  };
  // The ping sent after a silent case spares the three-second wait, and since its answer is read
  // in the same round, none is left over for the next case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    asker.Send(c.datagram);
    // A datagram without an answer shows as the ping's answer coming first.
    if (!c.reply) asker.Send(Request(0x69));
    const std::optional<Bytes> got = asker.Receive();
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, c.reply.value_or(kPingReply));
  }
  EXPECT_THAT(TakeQueryErrors(), IsEmpty());
}

TEST_F(QueryResponder, AnswersAFloodOneDatagramAtATime) {
  const auto responder = Make();
  responder->StartA2S();
  Asker asker(responder->LocalEnd());
  constexpr int kFlood = 40;
  // Even numbers ask for information and odd ones for a ping, twenty of each. All are sent before
  // the first reply is read, so requests pile up at the responder.
  for (int i = 0; i < kFlood; ++i) asker.Send(Request(i % 2 ? 0x69 : 0x54));
  int pings = 0, infos = 0;
  // Replies are counted by kind and not matched to their requests, so the test does not depend on
  // their order.
  for (int i = 0; i < kFlood; ++i) {
    const std::optional<Bytes> got = asker.Receive();
    ASSERT_TRUE(got) << "reply " << i;
    (got->at(4) == 0x6A ? pings : infos)++;
  }
  EXPECT_EQ(pings, kFlood / 2);
  EXPECT_EQ(infos, kFlood / 2);
  TakeQueryErrors();
}

TEST_F(QueryResponder, ClampsPlayerCountsAsTheReplyShows) {
  const auto responder = Make();
  responder->StartA2S();
  Asker asker(responder->LocalEnd());
  // The players byte follows the header, the kind, the protocol, four texts and the id.
  const size_t playersAt = 4 + 1 + 1 + sizeof("Skerwind Isle") + sizeof("NA") + sizeof("skerwind") +
                           sizeof("Skerwind") + 2;
  // 300 is clamped with a warning, where a plain conversion to a byte would give 300 - 256 = 44.
  // -1 becomes 255 without a warning, and 255 is the largest count that passes unchanged.
  const struct {
    int players;
    uint8_t stored;
    bool warned;
  } cases[] = {{300, 255, true}, {-1, 255, false}, {255, 255, false}, {7, 7, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.players);
    responder->ServerInfo().SetPlayers(c.players);
    const std::optional<Bytes> got = asker.Ask(Request(0x54));
    ASSERT_TRUE(got);
    // The offset comes to 43, from 6 + 14 + 3 + 9 + 9 + 2, because sizeof on a literal counts the
    // closing zero.
    EXPECT_EQ(got->at(playersAt), c.stored);
    const auto warnings = TakeWarnings();
    if (c.warned) {
      EXPECT_THAT(warnings, ElementsAre(fmt::format(
                                "[A2S] Warning! Server players is type byte so truncated to "
                                "'255' from '{}",
                                c.players)));
    } else {
      EXPECT_THAT(warnings, IsEmpty());
    }
  }
  TakeQueryErrors();
}

TEST_F(QueryResponder, LeavesOutWholeEachItemBeyondTheReplysSize) {
  const auto responder = Make();
  A2SServerInfo& info = responder->ServerInfo();
  // Six bytes of header, kind and protocol, then a name whose end and the map's reach byte 1400.
  info.SetServerName(std::string(1400 - 6 - 3 - 1, 'n'));
  responder->StartA2S();
  Asker asker(responder->LocalEnd());
  const std::optional<Bytes> got = asker.Ask(Request(0x54));
  ASSERT_TRUE(got);
  // The name takes 1390 bytes and a zero after the first six, which makes 1397, and the map's
  // three fill the rest exactly. Nothing later fits, yet the reply is still sent.
  ASSERT_EQ(got->size(), 1400u);
  EXPECT_EQ(Bytes(got->end() - 3, got->end()), (Bytes{'N', 'A', 0}));
  // Each item left out logs one error of its own: seven texts or runs and eight single bytes make
  // fifteen.
  const auto errors = TakeQueryErrors();
  EXPECT_THAT(errors, Contains("InsertData Failed. Array isn't long enough for these items"));
  EXPECT_THAT(errors, Contains("InsertData Failed. Array isn't long enough for the item"));
  // The folder, product, id, version, port, keywords and game id are texts or runs; the rest
  // are single bytes.
  EXPECT_EQ(errors.size(), 15u);
}

TEST_F(QueryResponder, WritesMissingAndEmptyTextsAsOneZero) {
  A2SServerInfo info;
  // No socket is needed here: the reply is generated straight into the buffer.
  info.Initialise();
  info.SetServerName(std::nullopt);
  info.SetCurrentMap("");
  const int length = info.GenerateBuffer();
  // After header, kind and protocol come four empty texts, the two-byte id, seven single bytes, an
  // empty version and the byte that is 0xA1 in FreshReply(). With no port, keywords or game id
  // set, nothing follows it.
  EXPECT_EQ(length, 4 + 1 + 1 + 4 + 2 + 7 + 1 + 1);
  EXPECT_THAT(info.SendBuffer().subspan(6, 4), ElementsAre(0, 0, 0, 0));
  // A value outside the enumeration is stored as 0, not as some letter.
  info.SetServerType(A2SServerInfo::ServerType{5});
  EXPECT_EQ(info.Data().ServerType, 0);
  info.SetServerType(A2SServerInfo::ServerType{1});
  EXPECT_EQ(info.Data().ServerType, 'l');
}

/// A socket on a port below 32768, which a query port must be.
std::unique_ptr<UdpSocket> HoldLowPort() {
  // A port already in use throws and the next is tried, so other programs on the machine do not
  // break the test.
  for (int port = 21000; port < 21100; ++port) {
    try {
      return std::make_unique<UdpSocket>(port, kLoopback);
    } catch (const engine::SocketError&) {
    }
  }
  throw std::runtime_error("no free port to hold");
}

TEST_F(QueryResponder, StaysDeafWhenItsPortIsTaken) {
  const auto held = HoldLowPort();
  const UdpSocket& holder = *held;
  const auto responder = Make(static_cast<int16_t>(holder.LocalEnd().port));
  EXPECT_FALSE(responder->Initialized());
  // 98 is Linux's number for an address in use, so this text holds on that platform.
  EXPECT_THAT(TakeErrors(),
              ElementsAre(AllOf(StartsWith("[BaseA2S] BaseA2S fail: "), HasSubstr("| Nat: 98 |"),
                                HasSubstr("| Sock: AddressAlreadyInUse | Inner: False"))));
  // Starting after a failed setup must do nothing, which the empty end point shows.
  responder->StartA2S();
  EXPECT_EQ(responder->LocalEnd(), EndPoint{});
}

TEST_F(QueryResponder, RefusesPortsThatArriveNegative) {
  // 40000 turns into 40000 - 65536 = -25536, and the constructor refuses it by throwing.
  EXPECT_THROW(Make(static_cast<int16_t>(40000)), std::invalid_argument);
}

TEST_F(QueryResponder, EndsAReceiveUnderWayWhenDestroyed) {
  const auto responder = Make();
  responder->StartA2S();
  // Read before Destroy(), which empties it. The second Destroy() must find nothing left to do.
  const EndPoint where = responder->LocalEnd();
  responder->Destroy();
  responder->Destroy();
  EXPECT_EQ(responder->LocalEnd(), EndPoint{});
  // The port is free again: nothing listens there any more.
  const UdpSocket taker(where.port, kLoopback);
}

TEST_F(QueryResponder, NeverListensOnPhones) {
  // Set before Make(), because the responder checks the device while it is constructed.
  engine::Device::Current() = engine::Device::Named("phone", {1920, 1200});
  const auto responder = Make();
  EXPECT_FALSE(responder->Initialized());
  EXPECT_THAT(TakeErrors(), ElementsAre("[BaseA2S] Failed A2S setup as OS not supported"));
  responder->StartA2S();
  Asker asker(responder->LocalEnd());
  asker.Send(Request(0x69));
  // Nothing answers, and the bound is the only way to see that.
  EXPECT_FALSE(asker.Receive());
}

TEST_F(QueryResponder, SettersRacingRepliesNeverTearAText) {
  const auto responder = Make();
  responder->StartA2S();
  Asker asker(responder->LocalEnd());
  std::atomic<bool> done = false;
  std::thread setter([&] {
    for (int i = 0; !done; ++i) {
      // The two names differ in both length and letter, so a reply built during a change would
      // show a mixed or cut text that matches neither.
      responder->ServerInfo().SetServerName(i % 2 ? std::string(300, 'a') : std::string(5, 'b'));
      responder->ServerInfo().SetPlayers(i % 50);
    }
  });
  for (int i = 0; i < 200; ++i) {
    const std::optional<Bytes> got = asker.Ask(Request(0x54));
    ASSERT_TRUE(got);
    // The name starts at index 6 and is read up to its closing zero.
    const std::string name(reinterpret_cast<const char*>(got->data() + 6));
    // Before the setter's first change the reply still has the name it was made with.
    EXPECT_THAT(name, AnyOf(std::string(300, 'a'), std::string(5, 'b'), "Skerwind Isle"));
  }
  done = true;
  setter.join();
  TakeQueryErrors();
}

}  // namespace
}  // namespace skerwind
