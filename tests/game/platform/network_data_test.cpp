/*
 * Checks the data side of the platform's networking: the debug lobby's life cycle, the text, byte
 * and number forms of a lobby id, the party info built on it, and the network record that supplies
 * ports and names. The lobby tests share a fixture that writes down each event and advance it
 * frame by frame, since creating, joining and leaving are spread over updates. The id tests are
 * plain round trips around one sample whose bytes and text are both written out. The last test
 * covers calls into desktop libraries and the choice of a Steam channel.
 */
#include <fmt/format.h>

#include "engine/host/native_entry.h"
#include "engine/host/net/network_message.h"
#include "engine/math/hash.h"
#include "game/platform/events/platform_events.h"
#include "game/platform/net/data_reader.h"
#include "game/platform/net/debug_lobby.h"
#include "game/platform/net/lobby.h"
#include "game/platform/net/network.h"
#include "game/platform/net/party_info.h"
#include "game/platform/net/platform_libs.h"
#include "game/platform/net/steam_elements.h"
#include "net_test_platform.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using namespace testing;
using engine::Ref;

// Puts a debug lobby on a platform with a known user and turns the lobby events into short strings
// in `heard`. Tests compare that list, so both the events and their order are checked.
class DebugLobbies : public test::EngineTest {
 protected:
  DebugLobbies() {
    platform = Make<NetTestPlatform>();
    lobby = platform->sceneObject->AddComponent<DebugLobby>();
    using namespace PlatformEvents;
    const auto note = [this](std::string what) {
      // The handler asks for membership when the event fires, not when it is registered. That is
      // how "creating" and "joined in" tell on which side of the join an event falls.
      return [this, what] {
        heard.push_back(fmt::format("{}{}", what, lobby->IsInLobby() ? " in" : ""));
      };
    };
    OnLobbyCreatingEvent.Add(owner, note("creating"));
    OnLobbyJoinedEvent.Add(owner, note("joined"));
    OnLobbyHostEvent.Add(owner, note("host"));
    OnLobbyLeavingEvent.Add(owner, note("leaving"));
    OnLobbyLeftEvent.Add(owner, note("left"));
    OnLobbyDataUpdatedEvent.Add(owner, note("data"));
    OnLobbyNewHostEvent.Add(owner, [this](const BaseUserInfo& user) {
      heard.push_back("new host " + user.UserName());
    });
    OnLobbyUserJoinedEvent.Add(owner, [this](const BaseUserInfo& user) {
      heard.push_back("user joined " + user.UserName());
    });
    OnReceivedLobbyHostMessageEvent.Add(owner, [this](DataReader& reader) {
      heard.push_back(fmt::format("host message {}", reader.DataSize()));
    });
    OnReceivedLobbyClientMessageEvent.Add(owner, [this](const BaseUserInfo&, DataReader& reader) {
      heard.push_back(fmt::format("client message {}", reader.DataSize()));
    });
    OnReceivedLobbyUserMessageEvent.Add(owner, [this](const BaseUserInfo&, DataReader& reader) {
      heard.push_back(fmt::format("user message {}", reader.DataSize()));
    });
  }

  // Runs one frame and empties the list, so the result holds that frame's events plus those raised
  // by direct calls since the list was last taken.
  std::vector<std::string> Update() {
    RunFrames(1);
    return std::exchange(heard, {});
  }

  static PlatformMessageBase Message(MessageTypes type) {
    PlatformMessageBase message;
    message.SetMessageType(type);
    return message;
  }

  // The token under which the handlers are registered; it lives as long as the fixture whose
  // members they use.
  std::shared_ptr<int> owner = std::make_shared<int>();
  Ref<NetTestPlatform> platform;
  Ref<DebugLobby> lobby;
  std::vector<std::string> heard;
};

TEST_F(DebugLobbies, RunTheirCycleUpdateByUpdate) {
  std::string data;
  lobby->CreateLobby();
  // While the first creation is pending, a second one and a leave are both ignored, so a single
  // "creating" is heard.
  lobby->CreateLobby();
  lobby->LeaveLobby();
  EXPECT_THAT(std::exchange(heard, {}), ElementsAre("creating"));
  // The host and the user are announced before the lobby counts as joined; "joined" and "host"
  // come after, as their suffix shows.
  EXPECT_THAT(Update(),
              ElementsAre("new host PLAYER", "user joined PLAYER", "joined in", "host in"));
  EXPECT_EQ(lobby->TotalInLobby(), 1);
  // Both calls answer false even though the value is stored, so it is `data` that shows the
  // outcome and not the return value.
  EXPECT_FALSE(lobby->SetLobbyData("wave", "3"));
  EXPECT_FALSE(lobby->GetLobbyData("wave", data));
  EXPECT_EQ(data, "3");
  lobby->SendLobbyData();
  PlatformMessageBase host = Message(MessageTypes::LOBBY_HOST_MESSAGE);
  PlatformMessageBase client = Message(MessageTypes::LOBBY_CLIENT_MESSAGE);
  PlatformMessageBase user = Message(MessageTypes::USER_MESSAGE);
  EXPECT_TRUE(lobby->SendLobbyMessage(host));
  EXPECT_TRUE(lobby->SendLobbyMessage(client));
  EXPECT_TRUE(lobby->SendLobbyMessage(platform->GetUserBaseInfo(), user));
  // A message addressed to somebody who is not in the lobby is refused; the same one to the local
  // user was accepted.
  EXPECT_FALSE(lobby->SendLobbyMessage({9, "PC", "SOMEONE"}, user));
  // Leaving raises its event at once and while still inside, but membership, head count and data
  // are gone as soon as the call returns. Only "left" waits for the next frame.
  lobby->LeaveLobby();
  lobby->CreateLobby();  // Waits for the leave to end.
  EXPECT_THAT(std::exchange(heard, {}), ElementsAre("data in", "leaving in"));
  EXPECT_FALSE(lobby->IsInLobby());
  EXPECT_EQ(lobby->TotalInLobby(), 0);
  lobby->GetLobbyData("wave", data);
  EXPECT_EQ(data, "");
  // Only the client's message is delivered after the leave.
  EXPECT_THAT(Update(), ElementsAre("client message 14", "left"));
  // The creation asked for during the leave does not start in the frame after "left" but one
  // later, and then runs the full cycle again.
  EXPECT_THAT(Update(), IsEmpty());
  EXPECT_THAT(Update(), ElementsAre("creating"));
  EXPECT_THAT(Update(),
              ElementsAre("new host PLAYER", "user joined PLAYER", "joined in", "host in"));
  lobby->GetLobbyData("wave", data);
  EXPECT_EQ(data, "");  // A new lobby starts with no data.
  EXPECT_THAT(Update(), IsEmpty());
}

TEST_F(DebugLobbies, DescribeTheLocalUserAlone) {
  LobbyInformation info;
  // Set to a value the lobby would not give, so that the zero below proves the struct is reset
  // even when there is no lobby to describe.
  info.maxSlots = 7;
  EXPECT_FALSE(lobby->GetLobbyInfo(info));
  EXPECT_EQ(info.maxSlots, 0u);
  EXPECT_EQ(info.host.UserID(), 0u);
  EXPECT_EQ(info.lobbyType, LOBBY_TYPE::PRIVATE);
  lobby->CreateLobby();
  Update();
  lobby->GetLobbyInfo(info);
  EXPECT_EQ(info.maxSlots, 1u);
  EXPECT_EQ(info.host, platform->GetUserBaseInfo());
  // A stranger's details are put in first: index 1 is out of range and must leave them alone,
  // while index 0 must overwrite them with the local user. The return value is false both times
  // and does not tell the two apart.
  BaseUserInfo member{3, "PC", "X"};
  EXPECT_FALSE(lobby->GetLobbyUser(1, member));
  EXPECT_EQ(member.UserID(), 3u);
  EXPECT_FALSE(lobby->GetLobbyUser(0, member));
  EXPECT_EQ(member, platform->GetUserBaseInfo());
  EXPECT_TRUE(lobby->UserIsLobbyHost(member));
  EXPECT_FALSE(lobby->UserIsInLobby({3, "PC", "X"}));
  const Ref<PixelTexture> picture = lobby->GetLobbyUserImage(member);
  EXPECT_EQ(picture->Width(), 32);
  // The picture is destroyed here, by the code that asked for it.
  Destroy(picture);
}

TEST_F(DebugLobbies, SendNothingOutsideALobby) {
  PlatformMessageBase host = Message(MessageTypes::LOBBY_HOST_MESSAGE);
  EXPECT_FALSE(lobby->SendLobbyMessage(host));
  // Outside a lobby these two calls raise no event, neither at once nor in the next frame.
  lobby->SendLobbyData();
  lobby->SetLobbyData("wave", "3");
  EXPECT_THAT(Update(), IsEmpty());
}

// Bytes that are not given stay zero. The list must not be longer than the id, as the copy does
// not check.
LobbyId Guid(std::initializer_list<uint8_t> bytes) {
  LobbyId id{};
  std::copy(bytes.begin(), bytes.end(), id.begin());
  return id;
}

// The first three groups are stored with their lowest byte first, so 33 22 11 00 reads as
// 00112233, 55 44 as 4455 and 77 66 as 6677. The last eight bytes read in the order they are
// stored.
const LobbyId kSample = Guid({0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99, 0xAA,
                              0xBB, 0xCC, 0xDD, 0xEE, 0xFF});
const std::string kSampleText = "00112233-4455-6677-8899-aabbccddeeff";

TEST(PartyInfo, ComparesByKeyAndLobby) {
  const PartyInfo blank;
  // A blank party has the key "no platform" and a zero lobby. A missing key and an empty key are
  // both different from that, and so is the same key with another lobby.
  const struct {
    const char* name;
    PartyInfo other;
    bool equal;
  } cases[] = {
      {"another blank", PartyInfo(), true},
      {"a missing key", PartyInfo(LobbyId{}, std::nullopt), false},
      {"an empty key", PartyInfo(LobbyId{}, ""), false},
      {"another lobby", PartyInfo(kSample, "no platform"), false},
      {"the same by hand", PartyInfo(LobbyId{}, "no platform"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(blank == c.other, c.equal);
    EXPECT_EQ(blank != c.other, !c.equal);
    EXPECT_EQ(blank.RawEquals(c.other), c.equal);
  }
  // Two parties that both lack a key are equal to each other.
  EXPECT_TRUE(PartyInfo(LobbyId{}, std::nullopt) == PartyInfo(LobbyId{}, std::nullopt));
}

TEST(PartyInfo, KeepsItsKeyWhenSetWithoutOneAndForgetsItsHash) {
  PartyInfo party(LobbyId{}, "steam");
  // Asked for before `Set`, so that a hash remembered from this call would be caught when it is
  // compared again below.
  const int32_t before = party.GetHashCode();
  // A missing key leaves the old one in place while the lobby is still replaced.
  party.Set(std::nullopt, kSample);
  EXPECT_EQ(party.platformKey(), "steam");
  EXPECT_EQ(party.LobbyID(), kSample);
  EXPECT_NE(party.GetHashCode(), before);
  PartyInfo same(kSample, "steam");
  EXPECT_EQ(same.GetHashCode(), party.GetHashCode());
  PartyInfo keyless(kSample, std::nullopt);
  // Without a key the hash is that of "-", and the lobby plays no part in it even though one is
  // set.
  EXPECT_EQ(keyless.GetHashCode(), static_cast<int32_t>(engine::Hash(std::string_view("-"))));
}

TEST(PartyInfo, ReadsAndWritesItsTextForm) {
  EXPECT_EQ(PartyInfo().ToString(), "no platform:00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(PartyInfo(kSample, std::nullopt).ToString(), ":" + kSampleText);
  // What follows a second colon is ignored, and that colon may be absent. An empty key is accepted
  // as long as its colon is there.
  const struct {
    std::string text;
    std::string key;
    LobbyId lobby;
  } cases[] = {
      {"steam:" + kSampleText + ":whatever:else", "steam", kSample},
      {"steam:" + kSampleText, "steam", kSample},  // As `ToString` writes it.
      {":" + kSampleText + ":", "", kSample},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const PartyInfo party(c.text);
    EXPECT_EQ(party.platformKey(), c.key);
    EXPECT_EQ(party.LobbyID(), c.lobby);
  }
  const PartyInfo sample(kSample, "steam");
  EXPECT_TRUE(PartyInfo(sample.ToString()) == sample);
  // These two have no colon, so there is no id to look at. The three after them do have one, but
  // the id is malformed: a letter that is no hex digit, a dash moved by one place with the total
  // length unchanged, and nothing at all.
  EXPECT_THROW(PartyInfo(""), std::invalid_argument);
  EXPECT_THROW(PartyInfo("steam"), std::invalid_argument);
  EXPECT_THROW(PartyInfo("steam:00112233-4455-6677-8899-aabbccddeefg"), PartyInfo::FormatError);
  EXPECT_THROW(PartyInfo("steam:0011223-34455-6677-8899-aabbccddeeff:"), PartyInfo::FormatError);
  EXPECT_THROW(PartyInfo("steam::"), PartyInfo::FormatError);
}

TEST(Lobby, WritesTheGuidInItsOwnLayoutAndReadsItBack) {
  engine::NetworkWriter writer;
  Lobby::Serialize(writer, kSample);
  // The id goes out as its raw bytes in stored order, with no length in front.
  EXPECT_THAT(writer.Data(), ElementsAreArray(kSample));
  engine::NetworkReader reader(writer.Data());
  EXPECT_EQ(Lobby::Deserialize(reader), kSample);
  // Three bytes are too few for an id. The result is entirely zero, not a half-filled id starting
  // with 33 22 11, and nothing is thrown.
  const Bytes few = {0x33, 0x22, 0x11};
  engine::NetworkReader starved(few);
  EXPECT_EQ(Lobby::Deserialize(starved), LobbyId{});
}

TEST(Lobby, CarriesA64BitIdInTheLastEightBytes) {
  // The number is stored highest byte first, so 0x0102030405060708 reads the same way in the last
  // two groups of the text.
  const struct {
    uint64_t id;
    std::string text;
  } cases[] = {
      {0, "00000000-0000-0000-0000-000000000000"},
      {0x0102030405060708, "00000000-0000-0000-0102-030405060708"},
      {~uint64_t{0}, "00000000-0000-0000-ffff-ffffffffffff"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const LobbyId guid = Lobby::UlongToGuid(c.id);
    EXPECT_EQ(GuidText(guid), c.text);
    EXPECT_EQ(Lobby::GuidToUlong(guid), c.id);
  }
  // Going back to a number drops the first eight bytes: the sample gives only its second half, and
  // an id filled only in its first half gives zero.
  EXPECT_EQ(Lobby::GuidToUlong(kSample), 0x8899AABBCCDDEEFF);
  EXPECT_EQ(Lobby::GuidToUlong(Guid({1, 2, 3, 4, 5, 6, 7, 8})), 0u);
}

class NetworkData : public test::EngineTest {};

TEST_F(NetworkData, AnswersFromTheRecordItHolds) {
  // Only the Xbox part is given, with a zero TCP port and an empty UDP template. What is left out,
  // such as the session name, keeps the default of the class.
  AddContent("data", R"(
name: Tests/HalfNetwork
class: PlatformNetworkDatabase
XboxNetwork: {TCPPort: 0, UDPTemplate: "", ChatPort: 3074}
)");
  // An empty path means the standard record. A zero port switches TCP off and an empty template
  // switches UDP off, each without touching chat. The unknown path comes last, so values left over
  // from an earlier record would be noticed.
  const struct {
    const char* path;
    bool tcp, udp, chat;
    int tcpPort;
    const char* session;
  } cases[] = {
      {"", true, true, true, 30400, "LobbySessions"},
      {"Platform/NetworkData", true, true, true, 30400, "LobbySessions"},
      {"Tests/HalfNetwork", false, false, true, 0, "LobbySessions"},
      {"Tests/Nothing", false, false, false, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Network::NetworkSetup(c.path);
    EXPECT_EQ(Network::XboxTCPActive(), c.tcp);
    EXPECT_EQ(Network::XboxUDPActive(), c.udp);
    EXPECT_EQ(Network::XboxChatActive(), c.chat);
    EXPECT_EQ(Network::XboxTCPPort(), c.tcpPort);
    if (c.session) {
      ASSERT_TRUE(Network::XboxSessionTemplateName());
      EXPECT_EQ(*Network::XboxSessionTemplateName(), c.session);
    } else {
      EXPECT_FALSE(Network::XboxSessionTemplateName());
      EXPECT_FALSE(Network::XboxChatTemplate());
      EXPECT_EQ(Network::XboxChatPort(), 0);
    }
  }
  // The default port of the class differs from the 30400 expected above, which therefore has to
  // come from the loaded record.
  EXPECT_EQ(PlatformNetworkDatabase().XboxNetwork.TCPPort, 123456);
}

TEST(DesktopCalls, FailWithoutTheDesktopsLibrariesNamingTheEntry) {
  EXPECT_THAT([] { PlatformLibs::GetWindowHandle(); },
              ThrowsMessage<engine::NotSupportedError>(HasSubstr("'FindWindow' in 'user32.dll'")));
  EXPECT_THAT([] { PlatformLibs::GetCurrentThreadId(); },
              ThrowsMessage<engine::NotSupportedError>(
                  HasSubstr("'GetCurrentThreadId' in 'kernel32.dll'")));
  EXPECT_THAT([] { PlatformLibs::BringWindowToTop(PlatformLibs::WindowHandle{7}); },
              ThrowsMessage<engine::NotSupportedError>(HasSubstr("'BringWindowToTop'")));
  // The overload that carries an owner along with the handle ends up at the same library entry.
  EXPECT_THAT(
      [] {
        PlatformLibs::BringWindowToTop(PlatformLibs::OwnedWindowHandle{
            std::make_shared<int>(1), PlatformLibs::WindowHandle{7}});
      },
      ThrowsMessage<engine::NotSupportedError>(HasSubstr("'BringWindowToTop' in 'user32.dll'")));
  // Unlike the calls above, this one answers without needing a library.
  EXPECT_TRUE(PlatformLibs::GetFocus());
  using engine::SteamService;
  // Both ids use the number 4, so the account type alone decides the channel.
  EXPECT_EQ(
      SteamElements::GetChannel(SteamService::MakeId(SteamService::AccountType::GameServer, 4)),
      SteamElements::ServerChannel);
  EXPECT_EQ(
      SteamElements::GetChannel(SteamService::MakeId(SteamService::AccountType::Individual, 4)),
      SteamElements::ClientChannel);
}

}  // namespace
}  // namespace skerwind
