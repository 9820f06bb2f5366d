/*
 * Checks a scrolling list whose items sit on a row of slots and are moved by an integer offset.
 * Item i stands at slot i + offset; the target offset is clamped so that the list covers the focus
 * window, and the current offset and the items glide towards it. Shelf builds the scene and brings
 * it to rest, after which the tests drive the grid by calls or by pointer events made with At.
 * Later tests cover the parts it relies on: the repeated fields that yield the slots, single
 * items, layout switching and the hit box.
 */
#include "game/uikit/scrollgrid/scroll_grid.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/time.h"
#include "game/uikit/scrollgrid/scroll_grid_item.h"
#include "game/uikit/scrollgrid/scroll_grid_switcher.h"
#include "support/canvas_test.h"
#include "support/near.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// Seven slots of 100 units in a row from the canvas's left edge, their centres at x = 50 + 100 k
// and y = 50; the focus window covers slots 2 to 4. The grid's space is the canvas's.
constexpr auto kShelf = R"([
  {name: Grid, rect: {anchor: BottomLeft, size: [710, 200]},
   components: {ScrollGrid: {gridSetup: {center: Grid/Row/Window, fields: [Grid/Row/Slot]},
                             itemContainer: Grid/Items, trashcan: Trash},
                ScrollGridSwitcher: {grid: Grid,
                                     def0: {center: Grid/Row/Window, fields: [Grid/Row/Slot]},
                                     def1: {center: Grid/Pairs/Window, fields: [Grid/Pairs/Top, Grid/Pairs/Bottom]}}},
   children: [
     {name: Row, rect: {anchor: Fill, pivot: [0, 0]}, children: [
       {name: Slot, rect: {anchor: BottomLeft, size: [100, 100]}, components: {ScrollGridField: {right: true}}},
       {name: Window, rect: {anchor: BottomLeft, size: [300, 100], pos: [200, 0]}}]},
     {name: Pairs, rect: {anchor: Fill, pivot: [0, 0]}, children: [
       {name: Top, rect: {anchor: TopLeft, size: [100, 100]}, components: {ScrollGridField: {right: true}}},
       {name: Bottom, rect: {anchor: BottomLeft, size: [100, 100]}, components: {ScrollGridField: {right: true}}},
       {name: Window, rect: {anchor: BottomLeft, size: [200, 200], pos: [200, 0]}}]},
     {name: Items, rect: {anchor: Fill, pivot: [0, 0]}}]},
  {name: Trash, rect: Fill, active: false},
  {name: Spares, rect: Fill}])";

struct ScrollGridTest : test::CanvasTest {
  /// A grid holding `count` items, at rest.
  Ref<ScrollGrid> Shelf(int count) {
    Show(kShelf);
    grid = Find<ScrollGrid>("Grid");
    // A test may call Shelf once per case, so the items of the case before must go.
    items.clear();
    for (int i = 0; i < count; ++i) {
      const Ref<SceneObject> object =
          SceneObject::Create(fmt::format("Item {}", i), Find<RectTransform>("Spares")->transform);
      object->AddComponent<RectTransform>();
      object->AddComponent<CanvasGroup>();
      items.push_back(object->AddComponent<ScrollGridItem>());
      // The keys fall as the index rises, so sorting by them turns the list round.
      items.back()->sortOrder = static_cast<float>(count - i);
      grid->AddItem(items.back());
    }
    RunFrames(2);
    // Ends any glide still under way, so that positions read next are final.
    grid->ForceAllToTarget();
    return grid;
  }

  // The height of 50 is the centre line of the row; delta is the pointer's movement in the event,
  // from which a release takes its speed.
  PointerEvent At(float x, Vec2 delta = {}) {
    PointerEvent event;
    event.position = {x, 50};
    event.delta = delta;
    return event;
  }

  Ref<ScrollGrid> grid;
  std::vector<Ref<ScrollGridItem>> items;
  test::PostedSounds sounds;
};

TEST_F(ScrollGridTest, TheListMustCoverTheWindowSoTheTargetIsClamped) {
  Shelf(10);
  // The grid is 710 wide because a copy must end strictly inside its parent: the seventh ends at
  // 700, and a width of exactly 700 would give only six.
  EXPECT_EQ(grid->Slots().size(), 7u);
  EXPECT_EQ(grid->WindowMin(), 2);
  EXPECT_EQ(grid->WindowMax(), 4);
  // Ten items must cover slots 2 to 4. Item 0 may stand no further right than slot 2, so the
  // offset is at most 2; item 9 no further left than slot 4, so it is at least 4 - 9 = -5.
  const struct {
    int wanted, clamped;
  } cases[] = {{100, 2}, {2, 2}, {0, 0}, {-5, -5}, {-100, -5}};
  for (const auto& c : cases) {
    grid->SetOffsetTarget(c.wanted);
    EXPECT_EQ(grid->OffsetTarget(), c.clamped) << c.wanted;
  }
  grid->SetOffsetTarget(2);
  // Empties the record, so that the next check sees only the sound of the refused shift.
  sounds.Take();
  EXPECT_FALSE(grid->ShiftOffsetTarget(1));
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/InGame/Error"));
  // Tabbing right moves on through the list, which lowers the offset.
  grid->TabRight();
  EXPECT_EQ(grid->OffsetTarget(), 1);
}

TEST_F(ScrollGridTest, AListThatFitsTheWindowNeitherMovesNorDrags) {
  Shelf(3);
  // Three items over three window slots leave one offset: the lower limit 4 - 2 and the upper
  // limit 2 meet.
  for (const int wanted : {-4, 0, 5}) {
    grid->SetOffsetTarget(wanted);
    EXPECT_EQ(grid->OffsetTarget(), 2);
  }
  PointerEvent begin = At(300);
  grid->OnBeginDrag(begin);
  EXPECT_FALSE(grid->IsDragging());
}

TEST_F(ScrollGridTest, ItemsBeyondTheEndsPileUpWithin32UnitsAndFadeOverOneSlot) {
  Shelf(10);
  // Between slots the position is linear. Past an end by d slots it moves 32 (1 - 2^-d) units
  // further while visibility falls as 1 - d, down to 0. So 6.5 is half a slot past slot 6 and half
  // visible, and -1 is 16 units before the first centre and hidden.
  const struct {
    float p;
    Vec2 position;
    float visibility;
  } cases[] = {
      {3, {350, 50}, 1},
      {3.25f, {375, 50}, 1},
      {9, {650 + 28, 50}, 0},  // 32 (1 - 2^-3) past the last slot
      {6.5f, {650 + 32 * (1 - 0.70710678f), 50}, 0.5f},
      {-1, {50 - 16, 50}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.p);
    EXPECT_TRUE(test::Near(grid->SamplePos(c.p), c.position));
    EXPECT_NEAR(grid->SampleVisibility(c.p), c.visibility, 1e-6f);
  }
}

TEST_F(ScrollGridTest, AReleaseSnapsToTheNearestSlotThrownOnByAFifthOfASecond) {
  // The span from the first slot's centre to the last is 600 units over n = 7 slots: a release
  // moving v units a second carries the list on by v 0.2 7 / 600 slots. Halves go to even.
  const struct {
    // The drag is in slots of 100 units, the release delta in units for one frame. A delta of 30
    // adds 2.1 slots: 0.2 + 2.1 = 2.3 rounds to 2, while -4.9 - 2.1 = -7 is clamped to -5. The
    // halves 1.5 and -2.5 round to 2 and -2.
    float dragged, releaseDelta;
    int target;
  } cases[] = {
      {1.5f, 0, 2},     {-2.5f, 0, -2},   {-1.3f, -15, -2},  // -1.3 - 1.05
      {-1.3f, -30, -3},                                      // -1.3 - 2.1
      {0.2f, 30, 2},    {-4.9f, -30, -5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("dragged {} released at {}", c.dragged, c.releaseDelta));
    // A fresh shelf starts each case at offset 0, so the current offset equals the distance
    // dragged.
    Shelf(10);
    PointerEvent begin = At(300);
    grid->OnBeginDrag(begin);
    PointerEvent drag = At(300 + c.dragged * 100);
    grid->OnDrag(drag);
    EXPECT_NEAR(grid->OffsetCurrent(), c.dragged, 1e-4f);
    PointerEvent end = At(300 + c.dragged * 100, {c.releaseDelta, 0});
    grid->OnEndDrag(end);
    EXPECT_EQ(grid->OffsetTarget(), c.target);
    EXPECT_FALSE(grid->IsDragging());
  }
}

TEST_F(ScrollGridTest, AReleaseInAFrameWithoutScaledTimeThrowsNothing) {
  Shelf(10);
  Time::SetScale(0);
  // The frame takes up the zero scale. Speed is distance over scaled time, so the release must not
  // divide by it; the drag of 1.2 slots alone decides, and rounds to 1.
  RunFrames(1);
  PointerEvent begin = At(300);
  grid->OnBeginDrag(begin);
  PointerEvent drag = At(420);
  grid->OnDrag(drag);
  PointerEvent end = At(420, {30, 0});
  grid->OnEndDrag(end);
  // The scale is shared state, so it is put back before the test ends.
  Time::SetScale(1);
  EXPECT_EQ(grid->OffsetTarget(), 1);
}

TEST_F(ScrollGridTest, ALayoutOfOneSlotIsNeverDragged) {
  Shelf(0);
  // Without a direction to repeat in, the field yields only its own rectangle. First and last
  // centre then coincide, and a span of 0 cannot turn pointer units into slots, so dragging is
  // refused while stepping still works.
  grid->gridSetup.fields.front()->right = false;
  grid->SetupOffline();
  ASSERT_EQ(grid->Slots().size(), 1u);
  for (int i = 0; i < 3; ++i) {
    const Ref<SceneObject> object =
        SceneObject::Create("Item", Find<RectTransform>("Spares")->transform);
    object->AddComponent<RectTransform>();
    grid->AddItem(object->AddComponent<ScrollGridItem>());
  }
  RunFrames(2);
  PointerEvent begin = At(300);
  grid->OnBeginDrag(begin);
  EXPECT_FALSE(grid->IsDragging());
  EXPECT_TRUE(grid->ShiftOffsetTarget(-1));
  EXPECT_EQ(grid->OffsetTarget(), -1);
  EXPECT_TRUE(std::isfinite(grid->OffsetCurrent()));
}

TEST_F(ScrollGridTest, TheWindowIsDrawnInFrontOfWhatLiesBeforeAndAfterIt) {
  // At offset 0 the items after the window (5 to 9) go to the back one by one, and then those
  // before it (1, then 0) go behind them.
  Shelf(10);
  grid->SetOffsetCurrent(0);
  std::vector<int> order;
  // Children are listed from back to front. Sending 5 to 9 to the back in turn gives 9 8 7 6 5 0 1
  // 2 3 4; sending 1 and then 0 gives the order expected below.
  for (const Ref<Transform>& child : Find<RectTransform>("Items")->transform->Children()) {
    order.push_back(static_cast<int>(
        std::ranges::find(items, child->GetComponent<ScrollGridItem>()) - items.begin()));
  }
  EXPECT_THAT(order, ElementsAre(0, 1, 9, 8, 7, 6, 5, 2, 3, 4));
}

TEST_F(ScrollGridTest, AfterARemovalTheOffsetJumpsAndTheOthersGlide) {
  Shelf(10);
  // Item 6 rests at slot 6. With item 5 gone it belongs at slot 5, 100 units to the left, and
  // after one frame it must be on the way there.
  const Vec2 before = Vec2(items[6]->transform->LocalPosition());
  grid->RemoveItem(items[5]);
  EXPECT_EQ(items[5]->Grid(), nullptr);
  EXPECT_TRUE(items[5]->transform->IsChildOf(Find<RectTransform>("Trash")->transform));
  RunFrames(1);
  const Vec2 after = Vec2(items[6]->transform->LocalPosition());
  EXPECT_TRUE(items[6]->MoveAnim()->IsRunning());
  EXPECT_LT(after.x, before.x);
  EXPECT_GT(after.x, before.x - 100);
  RunFrames(30);
  EXPECT_TRUE(test::Near(Vec2(items[6]->transform->LocalPosition()), before - Vec2(100, 0)));
}

TEST_F(ScrollGridTest, FocusWaitsOutADragAndTheCentreItemStaysInTheList) {
  Shelf(10);
  PointerEvent begin = At(300);
  grid->OnBeginDrag(begin);
  grid->SetFocus(items[9]);
  // A focus request made during a drag is dropped, not kept for later: it has to be made again
  // after the release.
  EXPECT_EQ(grid->OffsetTarget(), 0);
  PointerEvent end = At(300);
  grid->OnEndDrag(end);
  grid->SetFocus(items[9]);
  // Item 9 ends at slot 4, the last of the window, since -5 is the lowest offset allowed. Item 0
  // is then at slot -5, off the grid.
  EXPECT_EQ(grid->OffsetTarget(), -5);
  EXPECT_TRUE(items[9]->InFocusWindow()->IsActive());
  EXPECT_FALSE(items[0]->OnGrid()->IsActive());
  // An argument far beyond either end yields the last or the first item, never null.
  EXPECT_EQ(grid->GetCenterItem(-50), items[9]);
  EXPECT_EQ(grid->GetCenterItem(50), items[0]);
  EXPECT_EQ(grid->GetCenterItem(0), items[2]);
}

TEST_F(ScrollGridTest, SwitchingLayoutsAlternatesAndKeepsThePlaceInTheList) {
  Shelf(10);
  grid->SetOffsetTarget(-2);
  const Ref<ScrollGridSwitcher> switcher = Find<ScrollGridSwitcher>("Grid");
  // The grid starts on the same layout as def0, so the first switch goes to def1.
  switcher->DoSwitch();
  // Two rows of seven: the cells of one column share their t, and keep their fields' order.
  ASSERT_EQ(grid->Slots().size(), 14u);
  EXPECT_EQ(grid->Slots()[0].rt, Find<RectTransform>("Top"));
  EXPECT_EQ(grid->Slots()[1].rt, Find<RectTransform>("Bottom"));
  // The window spans x 200 to 400, which is columns 2 and 3; with two cells a column these are
  // slots 4 to 7.
  EXPECT_EQ(grid->WindowMin(), 4);
  EXPECT_EQ(grid->WindowMax(), 7);
  // Relative to the window's centre, -2 - 3 over 10 items is -0.5: -5 + 5.5 gives R(0.5) = 0.
  EXPECT_EQ(grid->OffsetTarget(), 0);
  switcher->DoSwitch();
  EXPECT_EQ(grid->Slots().size(), 7u);
  // The way back is 0 - 5.5 + 3 = -2.5, which rounds to the even -2, so the round trip loses
  // nothing here.
  EXPECT_EQ(grid->OffsetTarget(), -2);
  switcher->DoSwitch();
  EXPECT_EQ(grid->Slots().size(), 14u);
}

TEST_F(ScrollGridTest, SortingOnASwitchOrdersByTheItemsKeys) {
  Shelf(4);
  // The same setup is passed again, so only the sorting and the focus change. Item 0 has the
  // highest key, 4, and becomes the last of the list; the offset must be 1 to bring it to slot 4,
  // inside the window.
  grid->ChangeSetup(grid->gridSetup, true, items[0]);
  EXPECT_EQ(grid->Items().front(), items[3]);
  EXPECT_EQ(grid->Items().back(), items[0]);
  EXPECT_TRUE(items[0]->InFocusWindow()->IsActive());
}

TEST_F(ScrollGridTest, AFieldRepeatsStrictlyInsideItsParentAndStopsInTime) {
  Show(R"([{name: Parent, rect: {anchor: BottomLeft, size: [400, 100]}, children: [
             {name: Alone, rect: {anchor: BottomLeft, size: [100, 100]}, components: {ScrollGridField: }},
             {name: Right, rect: {anchor: BottomLeft, size: [100, 100]}, components: {ScrollGridField: {right: true}}},
             {name: Across, rect: {anchor: BottomLeft, size: [100, 40]}, components: {ScrollGridField: {right: true, up: true}}},
             {name: Thin, rect: {anchor: BottomLeft, size: [0, 100]}, components: {ScrollGridField: {right: true, left: true}}}]}])");
  EXPECT_THAT(Find<ScrollGridField>("Alone")->GetRects(), ElementsAre(Rect(0, 0, 100, 100)));
  // The fourth copy would end exactly at the parent's edge.
  EXPECT_THAT(Find<ScrollGridField>("Right")->GetRects(),
              ElementsAre(Rect(0, 0, 100, 100), Rect(100, 0, 100, 100), Rect(200, 0, 100, 100)));
  // Copies go up before they go right. The second row ends at 80 of 100 and a third would end at
  // 120, so each column has two.
  EXPECT_THAT(Find<ScrollGridField>("Across")->GetRects(),
              ElementsAre(Rect(0, 0, 100, 40), Rect(0, 40, 100, 40), Rect(100, 0, 100, 40),
                          Rect(100, 40, 100, 40), Rect(200, 0, 100, 40), Rect(200, 40, 100, 40)));
  // With no width the copies never reach the parent's edge, so only a limit on their number ends
  // the repetition.
  EXPECT_EQ(Find<ScrollGridField>("Thin")->GetRects().size(), 101u);
}

TEST_F(ScrollGridTest, AnItemJumpsAtRestGlidesOnceUprootedAndTakesThePointerAboveHalf) {
  Show(R"([{name: Item, components: {CanvasGroup: , ScrollGridItem: }}])");
  const Ref<ScrollGridItem> item = Find<ScrollGridItem>("Item");
  const Ref<CanvasGroup> group = Find<CanvasGroup>("Item");
  // The item belongs to no grid, so there is nothing to focus it in.
  EXPECT_FALSE(item->MaybeSetFocus());
  item->SetVisibility(0.6f);
  EXPECT_EQ(item->visibility, 0.6f);
  EXPECT_TRUE(group->blocksRaycasts);
  item->Uproot();
  item->SetVisibility(0.2f);
  // Once uprooted, the item only takes a target; the value moves when frames run and ends exactly
  // on it.
  EXPECT_EQ(item->visibility, 0.6f);
  RunFrames(1);
  EXPECT_LT(item->visibility, 0.6f);
  EXPECT_GT(item->visibility, 0.2f);
  RunFrames(40);
  EXPECT_EQ(item->visibility, 0.2f);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_FALSE(group->interactable);
}

// The box adds 200 to the span of the item centres on both axes. The width is 678 - 50 + 200 =
// 828; the centres share one height, so that side is 0 + 200.
TEST_F(ScrollGridTest, TheHitBoxCoversTheItemsWithAMarginAndOnlyWithContent) {
  Shelf(10);
  const Ref<RectTransform> box = grid->Graphic()->GetComponent<RectTransform>();
  EXPECT_EQ(box->transform->SiblingIndex(), 0);
  grid->SetOffsetTarget(0);
  // Items 0 to 9 at slots 0 to 9: from the first centre (50) to 32 (1 - 2^-3) past the last.
  EXPECT_TRUE(test::Near(box->Size(), Vec2(678 - 50 + 200, 200)));
  EXPECT_TRUE(grid->Graphic()->takesHits);
  // An empty grid must stop taking hits, or the box would still catch the pointer.
  grid->Clear();
  EXPECT_FALSE(grid->Graphic()->takesHits);
}

}  // namespace
}  // namespace skerwind
