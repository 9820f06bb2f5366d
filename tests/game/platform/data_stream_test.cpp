/*
 * Checks the byte format that messages and user records travel in, by writing values, comparing
 * the raw bytes and reading them back. A stream opens with a six-byte header: a byte-order mark, a
 * flag and the total size as four bytes. The data follows behind it, and buffer points are counted
 * from there. Malformed input has to end in an empty value, a logged error or an exception, not in
 * a read past the buffer.
 */
#include "game/platform/core/base_user_info.h"
#include "game/platform/net/data_reader.h"
#include "game/platform/net/oculus_game_invite.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using namespace testing;
using DataStreamTest = test::EngineTest;

DataStream::Buffer BufferOf(Bytes bytes) { return std::make_shared<Bytes>(std::move(bytes)); }

TEST_F(DataStreamTest, LaysValuesOutBehindItsHeader) {
  DataWriter inner(0);
  inner.WriteBool(true);
  DataWriter writer(0);
  writer.SetFlag(9);
  writer.WriteInt16(-2);
  // The length in front of a string counts UTF-16 units, not bytes: 2 here, for four bytes of
  // text.
  writer.WriteString("aø");
  writer.WriteData(Bytes{});
  writer.WriteData(inner);
  writer.WriteSingle(1);
  EXPECT_EQ(*writer.DataBuffer(),
            (Bytes{0, 9, 35, 0, 0, 0, 254, 255, 2, 0, 0, 0, 'a', 0, 248, 0,   0, 0,
                   0, 0, 7,  0, 0, 0, 0,   0,   7, 0, 0, 0, 1,   0, 0,   128, 63}));

  DataReader reader(writer.DataBuffer(), true);
  EXPECT_EQ(reader.ReadInt16(), -2);
  EXPECT_EQ(reader.ReadString(), "aø");
  EXPECT_EQ(reader.ReadData(), nullptr);
  EXPECT_TRUE(DataReader(reader.ReadData(), false).ReadBool());
  // Only four bytes are left, too few for a double, so the read gives 0 and leaves the point where
  // it is for the single.
  EXPECT_EQ(reader.ReadDouble(), 0);
  EXPECT_EQ(reader.ReadSingle(), 1);
}

// A record clears and refills its writer each time: the header must come back as it was.
TEST_F(DataStreamTest, ClearingKeepsTheBufferAndHeaderButNotTheData) {
  DataWriter fresh(10);
  EXPECT_EQ(*fresh.DataBuffer(), Bytes(16));
  EXPECT_EQ(fresh.DataSize(), 0);
  EXPECT_EQ(fresh.RawBufferPoint(), 6);
  EXPECT_EQ(fresh.BufferPoint(), 0);

  DataWriter writer(0);
  writer.SetFlag(4);
  writer.WriteInt32(7);
  writer.WriteInt32(8);
  writer.ClearStream();
  EXPECT_EQ(writer.DataSize(), 6);
  EXPECT_EQ(writer.RawBufferPoint(), 6);
  // Clearing sets the size back from 14 to 6 and keeps the flag; the old 7 and 8 stay as leftover
  // bytes.
  EXPECT_EQ(*writer.DataBuffer(), (Bytes{0, 4, 6, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0}));
  writer.SetBufferPoint(-5);
  EXPECT_EQ(writer.RawBufferPoint(), 6);

  DataStream bare;
  bare.SetFlag(3);
  EXPECT_EQ(*bare.DataBuffer(), (Bytes{0, 3, 0, 0, 0, 0}));
}

TEST_F(DataStreamTest, KeepsToTheByteOrderOfAStreamThatItTakesOver) {
  const auto foreign = BufferOf({255, 0, 0, 0, 0, 8, 1, 2});
  DataReader reader(foreign, false);
  EXPECT_EQ(reader.ReadUInt16(), 0x0102);
  DataWriter writer(reader, false);
  writer.WriteUInt16(0x0304);
  EXPECT_EQ(*writer.DataBuffer(), (Bytes{255, 0, 0, 0, 0, 10, 1, 2, 3, 4}));
  EXPECT_EQ(foreign->size(), 8u);
}

TEST_F(DataStreamTest, NeverReadsPastWhatIsThere) {
  EXPECT_FALSE(DataReader().ApplyDataSteam(BufferOf(Bytes(5)), true));
  EXPECT_EQ(DataReader().ReadString(), "");

  // The header claims 100 bytes of 15, and the string claims 5 units where only 5 bytes remain.
  // Two whole units are read, and the odd byte is left for ReadByte.
  DataReader reader(BufferOf({0, 0, 100, 0, 0, 0, 5, 0, 0, 0, 'a', 0, 'b', 0, 7}), false);
  EXPECT_EQ(reader.ReadString(), "ab");
  EXPECT_EQ(reader.ReadByte(), 7);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Thinks: 100 | Is: 15"),
                                        HasSubstr("Expected: 5 | Got: 2 | Data: 15 | At: 14")));
  // Point 2 is raw byte 8, where the length reads as 0x00610000, far more than the three bytes
  // behind it.
  reader.SetBufferPoint(2);
  EXPECT_EQ(reader.ReadData(), nullptr);

  DataWriter writer(BufferOf(Bytes(6)), true);
  // The point may lie beyond the end: 6 header bytes, a gap of 3 and the new byte make 10.
  writer.SetBufferPoint(3);
  writer.WriteByte(1);
  EXPECT_EQ(writer.DataSize(), 10);
}

TEST_F(DataStreamTest, AnInviteIsWrittenAnewOnlyAfterAChange) {
  OculusGameInvite invite;
  EXPECT_EQ(invite.RawMessageSize(), 26);
  invite.SetPort(0);
  EXPECT_FALSE(invite.Dirty());
  invite.SetFallbackID(77);
  invite.SetPort(7777);
  invite.SetFrom("Ann");
  // The type travels in the one flag byte, so 300 does not fit; the message keeps its former type.
  EXPECT_THROW(invite.SetMessageType(MessageTypes{300}), std::overflow_error);

  const Bytes message = invite.CopyMessage();
  EXPECT_EQ(PlatformMessageBase::ReadFallbackID(message), 77u);
  // The id fills bytes 6 to 13, so 13 bytes cut off its last one.
  EXPECT_EQ(PlatformMessageBase::ReadFallbackID(ByteSpan(message).first(13)), 0u);
  DataReader reader(BufferOf(message), false);
  OculusGameInvite received;
  received.ApplyData(reader);
  EXPECT_EQ(MessageTypes{reader.Flag()}, MessageTypes::GAMEINVITE);
  EXPECT_EQ(std::tuple(received.Port(), received.From()), std::tuple(7777, "Ann"));
}

TEST(BaseUserInfo, TravelsAsTextAndAsBytes) {
  const BaseUserInfo user("android:42:A:B");
  EXPECT_TRUE(user.RawEquals({42, "android", "A:B"}));
  // Equality ignores the name; RawEquals compares it too.
  EXPECT_EQ(user, BaseUserInfo(42, "android", "Bob"));
  EXPECT_EQ(user.ToString(), "android:42:A:B");
  for (const char* text : {"", "android", "android:42", "android::A", "android:4x:A", "a:-1:A"}) {
    EXPECT_THROW(BaseUserInfo{text}, std::invalid_argument) << text;
  }

  Bytes bytes(31);
  // The record takes 30 bytes: from offset 2 it would end at 32, so the offset comes back
  // unchanged.
  EXPECT_EQ(user.AddToArray(bytes, 2), 2);
  EXPECT_EQ(user.AddToArray(bytes, 1), 31);
  int end = 0;
  EXPECT_TRUE(BaseUserInfo(bytes, 1, end).RawEquals(user));
  EXPECT_TRUE(BaseUserInfo(bytes, 1, end, 30).RawEquals({42, "android", ""}));
  // The name is cut short, so reading ends after the key, before the name's length.
  EXPECT_EQ(end, 24);
}

}  // namespace
}  // namespace skerwind
