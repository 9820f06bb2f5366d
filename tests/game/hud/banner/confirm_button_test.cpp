/*
 * Drives confirm buttons through their two-press cycle: the first press takes a hold, and the next
 * press on the same button confirms and lets it go. The hold is one static slot in ConfirmButton,
 * shared by every button and also open to other components, so a test reads it through
 * CurrentConfirmMono. Clicks are made by calling the callbacks of the button's receiver and of the
 * level's pointer directly, with no real input. MakeButton needs the manager from SetUp, and
 * TearDown empties the slot for the next test.
 */
#include <gmock/gmock.h>

#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/hud/confirm/confirm_button.h"
#include "game/input/level/pointer_rationalizer.h"
#include "game/input/menus/ui_pointer_receiver.h"
#include "support/engine_test.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Confirm buttons under a level manager whose pointer reports clicks on the world; each button
/// counts its confirmations and its gained and lost focus in content-set callbacks.
class BannerConfirmButtonTest : public ::test::EngineTest {
 protected:
  void SetUp() override {
    manager = Make<IslandGameplayManager>();
    manager->pointerRationalizer = Make<PointerRationalizer>(manager->transform);
  }
  // The slot is static and would outlive the fixture: the world-click test ends with a stranger
  // still holding it.
  void TearDown() override { ConfirmButton::SetCurrent({}); }

  // The callbacks capture this by reference, so it has to outlive the presses of its button.
  struct Counts {
    int confirmed = 0, gained = 0, lost = 0;
  };

  Ref<ConfirmButtonEvent> MakeButton(Counts& counts, bool withTooltip = true) {
    const Ref<SceneObject> object = SceneObject::Create("Button");
    // Off while it is put together: the receiver, tooltip, callbacks and OnAwake are all in place
    // before the object is switched on.
    object->SetActive(false);
    object->AddComponent<UIPointerReceiver>();
    const Ref<ConfirmButtonEvent> button = object->AddComponent<ConfirmButtonEvent>();
    if (withTooltip) button->toolTip = SceneObject::Create("Tip", object->transform);
    button->onConfirm.Add(button, [&counts] { ++counts.confirmed; });
    button->onGainedFocus.Add(button, [&counts] { ++counts.gained; });
    button->onLostFocus.Add(button, [&counts] { ++counts.lost; });
    button->OnAwake(manager);
    object->SetActive(true);
    return button;
  }

  static void Press(const Ref<ConfirmButton>& button) {
    button->GetComponent<UIPointerReceiver>()->onClick(PointerButton::Left, {});
  }
  void ClickWorld() { manager->pointerRationalizer->onClick(PointerButton::Left, {}); }

  Ref<IslandGameplayManager> manager;
};

TEST_F(BannerConfirmButtonTest, TheFirstPressAsksAndTheSecondConfirmsOnce) {
  ::test::PostedSounds sounds;
  Counts counts;
  const Ref<ConfirmButtonEvent> button = MakeButton(counts);
  EXPECT_FALSE(button->toolTip->IsActiveSelf());
  Press(button);
  EXPECT_TRUE(button->HasFocus());
  EXPECT_TRUE(button->toolTip->IsActiveSelf());
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/ConfirmButtonAsk"));
  Press(button);
  // Take hands over the sounds and empties the list, so this sees the second press alone.
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/ConfirmButtonConfirm"));
  EXPECT_EQ(counts.confirmed, 1);
  EXPECT_EQ(counts.gained, 1);
  // Confirming also releases the hold, so the button reports a loss although nothing took the hold
  // from it.
  EXPECT_EQ(counts.lost, 1);
  EXPECT_FALSE(ConfirmButton::CurrentConfirmMono());
  EXPECT_FALSE(button->toolTip->IsActiveSelf());
}

// Three presses: the first gives A the hold, the second moves it to B, the third confirms B. A is
// asked once and loses the hold without confirming.
TEST_F(BannerConfirmButtonTest, APressOnAnotherButtonMovesTheHoldAndTheFirstNeverConfirms) {
  Counts a, b;
  const Ref<ConfirmButtonEvent> first = MakeButton(a);
  const Ref<ConfirmButtonEvent> second = MakeButton(b);
  // The old holder hears of its loss before the new one hears of its gain.
  std::vector<std::string> order;
  first->onLostFocus.Add(first, [&order] { order.push_back("A lost"); });
  second->onGainedFocus.Add(second, [&order] { order.push_back("B gained"); });
  Press(first);
  Press(second);
  Press(second);
  EXPECT_THAT(order, ElementsAre("A lost", "B gained"));
  EXPECT_EQ(a.gained, 1);
  EXPECT_EQ(a.lost, 1);
  EXPECT_EQ(a.confirmed, 0);
  EXPECT_EQ(b.confirmed, 1);
  EXPECT_FALSE(ConfirmButton::CurrentConfirmMono());
}

TEST_F(BannerConfirmButtonTest, ANonInteractableButtonIgnoresAFirstPressButStillConfirmsAHold) {
  Counts counts;
  const Ref<ConfirmButtonEvent> button = MakeButton(counts);
  button->interactable = false;
  Press(button);
  EXPECT_FALSE(ConfirmButton::CurrentConfirmMono());
  EXPECT_EQ(counts.gained, 0);
  button->interactable = true;
  Press(button);
  // The flag is tested when a hold is taken, not when it is confirmed, so switching it off between
  // the two presses does not block the confirmation.
  button->interactable = false;
  Press(button);
  EXPECT_EQ(counts.confirmed, 1);
  EXPECT_FALSE(ConfirmButton::CurrentConfirmMono());
}

TEST_F(BannerConfirmButtonTest, AWorldClickDropsOnlyAButtonsOwnHold) {
  Counts counts;
  const Ref<ConfirmButtonEvent> button = MakeButton(counts);
  Press(button);
  ClickWorld();
  EXPECT_FALSE(ConfirmButton::CurrentConfirmMono());
  EXPECT_EQ(counts.lost, 1);
  EXPECT_EQ(counts.confirmed, 0);

  // Another holder, such as the touch move confirmer, keeps it.
  const Ref<Component> stranger = Make<UIPointerReceiver>();
  // The slot takes any Component. A button that answered a world click by clearing the slot
  // without checking whose hold it is would drop this one too.
  ConfirmButton::SetCurrent(stranger);
  ClickWorld();
  EXPECT_EQ(ConfirmButton::CurrentConfirmMono(), stranger);
}

TEST_F(BannerConfirmButtonTest, SwitchingTheHolderOffOrDestroyingItDropsTheHold) {
  Counts counts;
  const Ref<ConfirmButtonEvent> button = MakeButton(counts);
  Press(button);
  button->sceneObject->SetActive(false);
  EXPECT_FALSE(ConfirmButton::CurrentConfirmMono());
  EXPECT_EQ(counts.lost, 1);

  Counts other;
  const Ref<ConfirmButtonEvent> doomed = MakeButton(other);
  Press(doomed);
  // Switching off must drop the hold at once, whereas destruction is checked after a frame has
  // run.
  Destroy(doomed->sceneObject);
  RunFrames(1);
  EXPECT_FALSE(ConfirmButton::CurrentConfirmMono());
  EXPECT_EQ(other.lost, 1);
}

// The component goes onto an object that is already active, and the warning is there without a
// call to OnAwake.
TEST_F(BannerConfirmButtonTest, AButtonWithoutAPointerReceiverOnlyWarns) {
  const Ref<SceneObject> object = SceneObject::Create("Bare");
  object->AddComponent<ConfirmButton>();
  EXPECT_THAT(TakeWarnings(), ElementsAre(testing::HasSubstr("Bare needs a pointer receiver")));
  EXPECT_THAT(TakeErrors(), IsEmpty());
}

}  // namespace
}  // namespace skerwind
