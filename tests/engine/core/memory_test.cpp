#include <gmock/gmock.h>

#include <cstring>

#include "engine/core/memory.h"

namespace engine {
namespace {

// The solver's tables are made again for every island: the room last let go comes back for a
// table of its own size, whole and as it was left, and any other size takes new room.
TEST(LargeRoom, TheLastFreedComesBackForItsOwnSize) {
  constexpr size_t kCount = (3 << 20) + 5;  // Over a large page of pointers, and not a whole one.
  auto table = Memory::MakeLarge<int*>(kCount);
  std::memset(table.get(), 0xAB, kCount * sizeof(int*));
  int** const first = table.get();
  table.reset();

  auto larger = Memory::MakeLarge<int*>(kCount * 2);
  EXPECT_NE(larger.get(), first);
  table = Memory::MakeLarge<int*>(kCount);
  ASSERT_EQ(table.get(), first);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(table[kCount - 1]), ~uintptr_t{0} / 0xFF * 0xAB);

  // Only the last one let go is kept.
  larger.reset();
  table.reset();
  EXPECT_EQ(Memory::MakeLarge<int*>(kCount).get(), first);
  Memory::ReturnFree();

  auto small = Memory::MakeLarge<char>(10);
  small[9] = 1;
  EXPECT_EQ(small[9], 1);
}

}  // namespace
}  // namespace engine
