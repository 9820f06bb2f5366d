#include <gmock/gmock.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <future>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/memory.h"
#include "support/allocation_count.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKERWIND_ADDRESS_CHECKED 1
#elif __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define SKERWIND_OTHER_CHECKER 1
#endif
#endif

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

#if defined(SKERWIND_ADDRESS_CHECKED)
// Under the address checker nothing is gathered, so that it keeps the bounds of every piece: a
// write just past one made while gathering is caught, as anywhere else.
TEST(GatheringDeathTest, LeavesEveryPieceItsBoundsUnderTheAddressChecker) {
  EXPECT_FALSE(Memory::Gathers());
  EXPECT_DEATH(
      {
        const Memory::Gathering gathering;
        char* volatile piece = new char[24];
        piece[24] = 1;
        delete[] piece;
      },
      "heap-buffer-overflow");
}
#elif !defined(SKERWIND_OTHER_CHECKER)
// What is made while gathering lies one piece after another, in order, whatever the sizes, and
// nothing made outside it or too large for a small piece joins the run.
TEST(Gathering, LaysSmallAllocationsOneAfterAnother) {
  ASSERT_TRUE(Memory::Gathers());
  // On a thread of its own the run begins a block of its own, whatever the tests before it left.
  std::thread([] {
    std::vector<std::unique_ptr<char[]>> pieces;
    pieces.reserve(8);
    std::unique_ptr<char[]> large;
    {
      const Memory::Gathering gathering;
      pieces.emplace_back(new char[24]);
      for (const size_t bytes : {40, 8, 200, 16, 72}) {
        pieces.emplace_back(new char[bytes]);
        if (bytes == 200) large.reset(new char[4096]);
      }
      {
        const Memory::Gathering nested;
        pieces.emplace_back(new char[100]);
      }
      pieces.emplace_back(new char[30]);
    }
    const std::unique_ptr<char[]> after(new char[24]);
    // Each piece takes its size rounded up to the alignment of any value.
    const std::vector<size_t> taken{48, 16, 208, 16, 80, 112, 32};
    char* at = pieces[1].get();
    for (size_t i = 1; i < pieces.size(); ++i) {
      EXPECT_EQ(pieces[i].get(), at) << "piece " << i;
      at += taken[i - 1];
    }
    EXPECT_TRUE(large.get() < pieces[1].get() || large.get() >= at);
    EXPECT_NE(after.get(), at);
  }).join();
}

// A piece that asks for a line's alignment is gathered too, on the next boundary, and the run goes
// on after it.
TEST(Gathering, GathersAPieceAlignedToALineInTheRun) {
  ASSERT_TRUE(Memory::Gathers());
  // On a thread of its own the run begins a block of its own, whatever the tests before it left.
  std::thread([] {
    const Memory::Gathering gathering;
    const std::unique_ptr<char[]> first(new char[24]);
    const std::unique_ptr<char[]> before(new char[24]);
    std::vector<int, Memory::LineAllocator<int>> list(3);
    const std::unique_ptr<char[]> after(new char[16]);
    const auto* const start = reinterpret_cast<const char*>(list.data());
    EXPECT_EQ(before.get(), first.get() + 32);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(start) % 64, 0u);
    EXPECT_GE(start, before.get() + 32);
    EXPECT_LT(start, before.get() + 32 + 64);
    EXPECT_EQ(after.get(), start + 16);
  }).join();
}

// A block is carved again once all that lies in it is freed, on whichever thread, and what still
// lives is never handed out twice.
TEST(Gathering, ReusesABlockOnceAllInItIsFreed) {
  ASSERT_TRUE(Memory::Gathers());
  constexpr size_t kPiece = 2000;
  constexpr int kPieces = 200;  // Some two dozen blocks.
  const auto make = [](std::vector<char*>& into, char mark) {
    const Memory::Gathering gathering;
    for (int i = 0; i < kPieces; ++i) {
      into.push_back(new char[kPiece]);
      std::memset(into.back(), mark, kPiece);
    }
  };
  std::vector<char*> first, kept, second;
  for (std::vector<char*>* list : {&first, &kept, &second}) list->reserve(kPieces);
  make(first, 1);
  make(kept, 2);
  std::thread([&] {
    for (char* piece : first) delete[] piece;
  }).join();
  make(second, 3);

  const std::set<char*> freed(first.begin(), first.end());
  const auto reused = std::ranges::count_if(second, [&](char* p) { return freed.contains(p); });
  EXPECT_GT(reused, kPieces / 2);
  for (char* piece : kept) {
    EXPECT_TRUE(std::all_of(piece, piece + kPiece, [](char c) { return c == 2; }));
    EXPECT_FALSE(std::ranges::count(second, piece));
  }
  for (char* piece : kept) delete[] piece;
  for (char* piece : second) delete[] piece;
  Memory::ReturnFree();
}
#endif

// What is given to be freed aside is freed, on another thread than its giver's.
TEST(FreeAside, FreesOnAThreadOfItsOwn) {
  struct Noted {
    explicit Noted(std::promise<std::thread::id>* freed) : freed(freed) {}
    Noted(Noted&& other) noexcept : freed(std::exchange(other.freed, nullptr)) {}
    ~Noted() {
      if (freed) freed->set_value(std::this_thread::get_id());
    }
    std::promise<std::thread::id>* freed;
  };
  std::promise<std::thread::id> freed;
  std::future<std::thread::id> freedOn = freed.get_future();
  Memory::FreeAside(Noted(&freed));
  // However slow the machine, it is freed; the wait only ends a test that fails.
  ASSERT_EQ(freedOn.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  EXPECT_NE(freedOn.get(), std::this_thread::get_id());
}

#if !defined(SKERWIND_ADDRESS_CHECKED) && !defined(SKERWIND_OTHER_CHECKER)
long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Room freed below a piece that lives on stays counted as the process's until it is handed back,
// which a hand-back aside does while its caller goes on.
TEST(ReturnFree, AsideHandsBackTheRoomFreedBelowWhatLives) {
  constexpr size_t kPiece = 1 << 20;  // Cut from the allocator's heap, not mapped on its own.
  std::vector<std::unique_ptr<char[]>> pieces;
  for (int i = 0; i < 64; ++i) {
    pieces.push_back(std::make_unique_for_overwrite<char[]>(kPiece));
    std::memset(pieces.back().get(), 1, kPiece);
  }
  const std::unique_ptr<char[]> last = std::move(pieces.back());
  pieces.clear();
  const long held = ResidentKb();

  Memory::ReturnFreeAside();
  long now = held;
  // However slow the machine, the room goes back; the wait only ends a test that fails.
  for (int wait = 0; wait < 6000 && held - now < 32 << 10; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    now = ResidentKb();
  }
  EXPECT_GE(held - now, 32 << 10) << "resident " << held << " kB before, " << now << " kB after";
  EXPECT_EQ(last[kPiece - 1], 1);
}
#endif

// A test counts its own thread's allocations: a thread beside it, such as a font's glyphs made
// ahead, may allocate at any moment without moving the count.
TEST(AllocationCount, CountsTheCallingThreadAlone) {
  ASSERT_TRUE(test::CountsAllocations());
  // Making a thread allocates on the caller, so the count starts once it runs.
  std::atomic<bool> go = false;
  std::thread beside([&go] {
    while (!go.load()) std::this_thread::yield();
    std::vector<std::unique_ptr<int>> made;
    for (int i = 0; i < 100; ++i) made.push_back(std::make_unique<int>(i));
  });
  const long before = test::AllocationCount();
  go.store(true);
  beside.join();
  const long afterBeside = test::AllocationCount();
  const auto own = std::make_unique<int>(1);
  EXPECT_EQ(afterBeside - before, 0);
  EXPECT_GE(test::AllocationCount() - afterBeside, 1);
  EXPECT_EQ(*own, 1);
}

}  // namespace
}  // namespace engine
