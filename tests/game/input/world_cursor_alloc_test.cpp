#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/input/level/world_space_cursor_icon.h"
#include "game/input/level/world_space_cursor_mover.h"
#include "game/input/level/world_space_nav_spot_cursor.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/squads/player/english_squad.h"
#include "support/engine_test.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKERWIND_UNDER_SANITIZER 1
#endif
#endif

#ifdef SKERWIND_UNDER_SANITIZER
#include <sanitizer/allocator_interface.h>
#endif

namespace {
std::atomic<long> allocations = 0;
}  // namespace

#ifdef SKERWIND_UNDER_SANITIZER
namespace {
void CountAllocation(const volatile void*, size_t) {
  allocations.fetch_add(1, std::memory_order_relaxed);
}
void IgnoreFree(const volatile void*) {}
const int countingHooks = __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree);
}  // namespace
#else
void* operator new(size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
#endif

namespace skerwind {
namespace {

// A rolling ball, its cursor tracking the spots and its marker gliding: the frame's own work of
// the three makes no allocation.
class PadCursorFrame : public test::EngineTest {};

TEST_F(PadCursorFrame, AllocatesNothingWhileTheBallRolls) {
#ifdef SKERWIND_UNDER_SANITIZER
  ASSERT_GT(countingHooks, 0) << "the sanitizer's allocator took no counting hook";
#endif
  const Ref<Island> island = Make<Island>();
  island->size = {10, 4, 10};
  const Ref<BoxCollider> floor = SceneObject::Create("Floor")->AddComponent<BoxCollider>();
  floor->sceneObject->layer = Layers::Index("Vavuvo");
  floor->transform->SetPosition({0, -0.5f, 0});
  floor->SetSize({40, 1, 40});
  const Ref<IslandGameplayManager> manager = Make<IslandGameplayManager>();
  manager->worldSpaceCursorIconPool =
      Spawn("{extends: CursorIcons}")->GetComponent<WorldSpaceCursorIconPool>();
  manager->worldSpaceCursorIconPool->OnAwake({});
  std::vector<Ref<NavSpot>> spots;
  for (int i = 0; i < 8; ++i) {
    const Ref<NavSpot> spot = Make<NavSpot>();
    spot->transform->SetPosition({static_cast<float>(i), 0, 0});
    spot->bounds = Bounds(spot->transform->Position(), {NavSpot::kBoundsSize, 1, 1});
    spots.push_back(spot);
  }
  const Ref<SceneObject> ball = Spawn("{extends: NavSpotCursor, active: true}");
  const Ref<WorldSpaceNavSpotCursor> cursor = ball->GetComponent<WorldSpaceNavSpotCursor>();
  const Ref<WorldSpaceCursorMover> mover = ball->GetComponent<WorldSpaceCursorMover>();
  cursor->Init(Make<EnglishSquad>(), island, {}, {});
  cursor->SetCandidates(spots);
  cursor->SetActive(true);
  cursor->navSpot(spots[0]);
  const Ref<WorldSpaceCursorIcon> icon = cursor->Icon();
  ASSERT_TRUE(icon);
  cursor->SetWorldInput({0.5f, 0, 0});
  RunFrames(3);

  const long before = allocations.load();
  for (int frame = 0; frame < 20; ++frame) {
    cursor->SetWorldInput({0.5f, 0, 0});
    mover->Update();
    cursor->Update();
    icon->LateUpdate();
  }
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_GT(mover->floorPosition().x, 1) << "the ball did roll";
  DestroyNow(manager->sceneObject);
}

}  // namespace
}  // namespace skerwind
