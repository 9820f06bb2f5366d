/*
 * Exercises four independent host pieces: UDP sockets over loopback, the Steam service, the byte
 * layout of network messages, and the lookup of native entries. The socket tests use real system
 * sockets, while the Steam test plays the remote peer itself by calling the service's Peer
 * methods. The Steam service is reached through one shared instance, so its test resets it at both
 * ends.
 */
#include <gmock/gmock.h>

#include <future>

#include "engine/host/native_entry.h"
#include "engine/host/net/network_message.h"
#include "engine/host/net/steam_service.h"
#include "engine/host/net/udp_socket.h"

namespace engine {
namespace {

using namespace testing;

TEST(UdpSocket, RefusesAPortThatIsTakenAndNamesWhy) {
  // Port 0 lets the system pick a free port, which LocalEnd then reports, so the test does not
  // depend on a fixed port being unused.
  const UdpSocket first(0, "127.0.0.1");
  try {
    const UdpSocket second(first.LocalEnd().port, "127.0.0.1");
    FAIL() << "bound twice";
  } catch (const SocketError& error) {
    EXPECT_EQ(error.nativeCode, EADDRINUSE);
    EXPECT_EQ(error.kindName, "AddressAlreadyInUse");
  }
  // Port numbers end at 65535, so this one is refused as an argument.
  EXPECT_THROW(UdpSocket(70000), std::invalid_argument);
  EXPECT_THROW(UdpSocket(0, "no address"), std::invalid_argument);
}

TEST(UdpSocket, CarriesADatagramAndEndsAWaitingReceiveWhenClosed) {
  UdpSocket listener(0, "127.0.0.1");
  UdpSocket talker(0, "127.0.0.1");
  std::promise<std::pair<Bytes, EndPoint>> got;
  listener.BeginReceive([&](ByteSpan datagram, EndPoint from) {
    // The span does not own its bytes, so they are copied before the callback returns and the test
    // reads them later.
    got.set_value({Bytes(datagram.begin(), datagram.end()), from});
  });
  talker.SendTo(Bytes{1, 2, 3}, listener.LocalEnd());
  // The future may be fetched after the datagram has arrived, since the promise keeps its value
  // until then.
  auto answer = got.get_future();
  ASSERT_EQ(answer.wait_for(std::chrono::seconds(3)), std::future_status::ready);
  const auto [bytes, from] = answer.get();
  EXPECT_EQ(bytes, (Bytes{1, 2, 3}));
  EXPECT_EQ(from, talker.LocalEnd());
  bool called = false;
  // Nothing is sent to this second receive, so Close has to end it without running the callback.
  // The flag is a plain bool and is read only after Close has returned.
  listener.BeginReceive([&](ByteSpan, EndPoint) { called = true; });
  listener.Close();
  // Closing a closed socket has to be harmless.
  listener.Close();
  EXPECT_FALSE(called);
  EXPECT_FALSE(listener.IsOpen());
}

TEST(SteamService, HoldsAPeersPacketsUntilItsSessionIsAccepted) {
  SteamService::Reset();
  SteamService& steam = SteamService::Current();
  const auto peer = SteamService::MakeId(SteamService::AccountType::Individual, 5);
  int requests = 0;
  const auto registration =
      steam.Register(SteamService::Pump::Client, [&](const SteamService::Notification& note) {
        if (std::holds_alternative<SteamService::P2PSessionRequest>(note)) ++requests;
      });
  steam.PeerRequestsSession(peer);
  EXPECT_TRUE(steam.PeerSends(peer, Bytes{1}, 2));
  EXPECT_TRUE(steam.PeerSends(peer, Bytes{2, 2}, 2));
  // One byte over the limit is refused outright and must not turn up among the packets read below.
  EXPECT_FALSE(steam.PeerSends(peer, Bytes(SteamService::kLargestPacket + 1), 2));
  uint32_t size = 0;
  EXPECT_FALSE(steam.IsP2PPacketAvailable(size, 2));
  steam.RunGameServerCallbacks();
  EXPECT_EQ(requests, 0);  // A client notification waits for the client's pump.
  steam.RunCallbacks();
  EXPECT_EQ(requests, 1);
  steam.AcceptP2PSessionWithUser(peer);
  EXPECT_TRUE(steam.PeerSends(peer, Bytes(SteamService::kLargestPacket, 3), 2));
  // Packets sent before and after the acceptance come out in sending order, with sizes 1, 2 and
  // the largest allowed. The size reported first is what the buffer is made to fit.
  for (const size_t expected : {size_t{1}, size_t{2}, SteamService::kLargestPacket}) {
    ASSERT_TRUE(steam.IsP2PPacketAvailable(size, 2));
    EXPECT_EQ(size, expected);
    Bytes into(size);
    SteamService::SteamId from = 0;
    EXPECT_TRUE(steam.ReadP2PPacket(into, size, from, 2));
    EXPECT_EQ(from, peer);
  }
  EXPECT_FALSE(steam.IsP2PPacketAvailable(size, 2));
  EXPECT_TRUE(SteamService::IsGameServerAccount(steam.GetServerSteamID()));
  EXPECT_FALSE(SteamService::IsGameServerAccount(peer));
  EXPECT_THAT(steam.TakeCalls(), Contains(StartsWith("AcceptP2PSessionWithUser")));
  SteamService::Reset();
}

TEST(NetworkMessage, PutsTheLeastSignificantByteFirstAndReadsZerosPastTheEnd) {
  NetworkWriter writer;
  writer.WriteUInt32(0x01020304);
  writer.WriteUInt16(0x0506);
  writer.WriteByte(7);
  EXPECT_THAT(writer.Data(), ElementsAre(4, 3, 2, 1, 6, 5, 7));
  NetworkReader reader(writer.Data());
  EXPECT_EQ(reader.ReadUInt32(), 0x01020304u);
  EXPECT_EQ(reader.ReadUInt16(), 0x0506);
  // Only the byte 7 is left, too little for two bytes, so the result is 0 and not 7. The read of a
  // single byte after it also gives 0, so a short read leaves nothing behind to be read.
  EXPECT_EQ(reader.ReadUInt16(), 0);
  EXPECT_EQ(reader.ReadByte(), 0);
}

TEST(NativeEntry, FailsNamingTheMissingEntry) {
  // Constructing the entry must not throw, even though it cannot be found; the failure comes when
  // the address is asked for.
  NativeEntry entry("user32.dll", "BringWindowToTop");
  EXPECT_THAT([&] { entry.Address(); },
              ThrowsMessage<NotSupportedError>(HasSubstr("'BringWindowToTop'")));
}

}  // namespace
}  // namespace engine
