#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/platform/net/a2s_parts.h"

namespace skerwind {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Packet(std::string_view text) { return Bytes(text.begin(), text.end()); }

TEST(A2SUtils, ReplacesASegmentKeepingThePacketsLength) {
  // "ab", "cdef" and "gh", each text ended by a 0; "cdef" and its 0 are bytes 3 to 7. Worked by
  // hand: what follows the segment moves to just after the new content, bytes pushed past the
  // end are cut, and a shrink leaves zeros at the end.
  const std::string start("ab\0cdef\0gh", 10);
  const struct {
    const char* what;
    Bytes content;  ///< Written as it is; a text's 0 is in it.
    bool asText;
    int from, to, change;
    std::string after;
  } cases[] = {
      {"a shorter text", Packet("x"), true, 3, 8, -3, std::string("ab\0x\0gh\0\0\0", 10)},
      {"a text as long", Packet("CDEF"), true, 3, 8, 0, std::string("ab\0CDEF\0gh", 10)},
      {"a longer text", Packet("wxyz12"), true, 3, 8, 2, std::string("ab\0wxyz12\0", 10)},
      {"bytes put first", Bytes{9, 9}, false, 0, 0, 2,
       std::string("\x09\x09"
                   "ab\0cdef\0",
                   10)},
      {"nothing in place of the last", Bytes{}, false, 8, 10, -2,
       std::string("ab\0cdef\0\0\0", 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes target = Packet(start);
    const int change = c.asText
                           ? A2SUtils::InjectString(std::string(c.content.begin(), c.content.end()),
                                                    target, c.from, c.to)
                           : A2SUtils::InjectBytes(c.content, target, c.from, c.to);
    EXPECT_EQ(change, c.change);
    EXPECT_EQ(target, Packet(c.after));
  }
  Bytes target = Packet(start);
  EXPECT_THROW(A2SUtils::InjectBytes(Bytes{1}, target, 4, 11), std::out_of_range);
  EXPECT_THROW(A2SUtils::InjectBytes(Bytes{1}, target, 5, 4), std::out_of_range);
  EXPECT_EQ(target, Packet(start));
}

TEST(A2SUtils, AddsTextsAndOffsets) {
  Bytes packet(6, 7);
  int offset = 1;
  A2SUtils::AddString("hi", packet, offset);
  EXPECT_EQ(packet, (Bytes{7, 'h', 'i', 0, 7, 7}));
  EXPECT_EQ(offset, 4);
  A2SUtils::AddString("", packet, offset);
  EXPECT_EQ(packet, (Bytes{7, 'h', 'i', 0, 0, 7}));
  EXPECT_EQ(offset, 5);
  EXPECT_THROW(A2SUtils::AddString("x", packet, offset), std::out_of_range);  // no room for the 0
  EXPECT_EQ(offset, 5);

  const struct {
    int start, amount;
    std::vector<int> after;
  } offsets[] = {{2, 5, {1, 2, 8, 9}}, {0, -1, {0, 1, 2, 3}}, {4, 9, {1, 2, 3, 4}}};
  for (const auto& c : offsets) {
    std::vector<int> members{1, 2, 3, 4};
    A2SUtils::AddOffset(members, c.start, c.amount);
    EXPECT_EQ(members, c.after) << c.start;
  }
}

}  // namespace
}  // namespace skerwind
