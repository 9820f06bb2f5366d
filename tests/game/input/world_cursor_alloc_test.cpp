/*
 * Checks that rolling the pad cursor across a row of spots makes no heap allocation once it is
 * running. The test builds a floor, an island and eight spots by hand, lets a few frames pass,
 * then calls the three per-frame updates itself between two readings of the allocation counter.
 * Proof that the counter works and that the ball moved keeps a zero from being empty.
 */
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/input/level/world_space_cursor_icon.h"
#include "game/input/level/world_space_cursor_mover.h"
#include "game/input/level/world_space_nav_spot_cursor.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/squads/player/english_squad.h"
#include "support/allocation_count.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

// A rolling ball, its cursor tracking the spots and its marker gliding: the frame's own work of
// the three makes no allocation.
class PadCursorFrame : public test::EngineTest {};

TEST_F(PadCursorFrame, AllocatesNothingWhileTheBallRolls) {
  ASSERT_TRUE(test::CountsAllocations()) << "the sanitizer's allocator took no counting hook";
  const Ref<Island> island = Make<Island>();
  island->size = {10, 4, 10};
  const Ref<BoxCollider> floor = SceneObject::Create("Floor")->AddComponent<BoxCollider>();
  floor->sceneObject->layer = Layers::Index("Vavuvo");
  // A box 1 high centred at -0.5 has its top at height 0, level with the spots.
  floor->transform->SetPosition({0, -0.5f, 0});
  floor->SetSize({40, 1, 40});
  const Ref<IslandGameplayManager> manager = Make<IslandGameplayManager>();
  manager->worldSpaceCursorIconPool =
      Spawn("{extends: CursorIcons}")->GetComponent<WorldSpaceCursorIconPool>();
  // The pool is woken by hand, before the cursor that takes an icon is spawned.
  manager->worldSpaceCursorIconPool->OnAwake({});
  std::vector<Ref<NavSpot>> spots;
  // The spots lie one unit apart along x, from 0 to 7, so a ball rolling that way passes them in
  // turn.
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
  // First-time allocations can happen here, ahead of the count.
  RunFrames(3);

  const long counted = test::AllocationCount();
  int* volatile probe = new int(1);  // it escapes, so it cannot be left out
  delete probe;
  ASSERT_GT(test::AllocationCount(), counted) << "allocations are counted";
  const long before = test::AllocationCount();
  for (int frame = 0; frame < 20; ++frame) {
    // The updates are called directly instead of running whole frames, so work done elsewhere in
    // the engine stays out of the count.
    cursor->SetWorldInput({0.5f, 0, 0});
    mover->Update();
    cursor->Update();
    icon->LateUpdate();
  }
  EXPECT_EQ(test::AllocationCount() - before, 0);
  // A ball at rest could also allocate nothing, so the result counts only if it got past x = 1.
  EXPECT_GT(mover->floorPosition().x, 1) << "the ball did roll";
  DestroyNow(manager->sceneObject);
}

}  // namespace
}  // namespace skerwind
