/*
 * Checks how the menu of saved campaigns words a save's age and play time, and how it lists,
 * selects and deletes saves. The formatting tests call static functions with fixed numbers and
 * need no canvas. The others share a fixture that builds the menu system and puts an empty profile
 * into the static Profile fields. A test fills slots in Profile::meta first and then opens the
 * menu, whose widgets show those headers. After that it acts through the widgets' handlers and
 * reads the result from the widgets, the menu stack, the dialog pool and the posted sounds.
 */
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/layout/layout.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/serial/date_time.h"
#include "game/input/menus/ui_action_listener.h"
#include "game/input/menus/ui_interactable.h"
#include "game/input/menus/ui_manager.h"
#include "game/menus/saveslots/save_game_management_menu.h"
#include "game/profile/meta_save.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save_meta.h"
#include "game/profile/records/user_settings.h"
#include "game/uikit/menus/modal_overlay.h"
#include "support/canvas_test.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

using testing::ElementsAre;

// A tick is 100 nanoseconds.
constexpr int64_t kTicksPerSecond = 10'000'000;

// Works on ticks, so fractions of a second or minute survive: 119.9 * 60 gives 7194 seconds before
// now.
DateTime Ago(const DateTime& now, double seconds) {
  return DateTime(now.Ticks() - static_cast<int64_t>(seconds * kTicksPerSecond),
                  DateTime::Kind::Utc);
}

TEST(SaveSlotAge, SaysHowLongAgoInTheLargestUnitThatFitsRoundedDown) {
  const DateTime now(638'000'000'000'000'000, DateTime::Kind::Utc);
  // Each unit starts at two of itself, and the cases stand on both sides of those borders. 119
  // seconds is still "just now" and 120 is 2 minutes; 119.9 minutes stays 119 minutes, while 2
  // hours changes the unit. 47.9 hours gives 47, and 48 hours gives 2 days.
  const struct {
    double seconds;
    std::string term;
    int number;
  } cases[] = {
      {0, "UI/SAVE_LOAD/JUST_NOW", 0},         {119, "UI/SAVE_LOAD/JUST_NOW", 0},
      {120, "UI/SAVE_LOAD/MINUTES_AGO", 2},    {119.9 * 60, "UI/SAVE_LOAD/MINUTES_AGO", 119},
      {2 * 3600, "UI/SAVE_LOAD/HOURS_AGO", 2}, {47.9 * 3600, "UI/SAVE_LOAD/HOURS_AGO", 47},
      {48 * 3600, "UI/SAVE_LOAD/DAYS_AGO", 2}, {400 * 86400, "UI/SAVE_LOAD/DAYS_AGO", 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    const SaveGameWidget::TimeSince since =
        SaveGameWidget::GetDisplayTimeSince(Ago(now, c.seconds), now);
    EXPECT_EQ(since.term, c.term);
    EXPECT_EQ(since.number, c.number);
  }
}

TEST(SaveSlotAge, CountsRealHoursAcrossAChangeToSummerTime) {
  // Clocks in Berlin go from 02:00 to 03:00 at 01:00 UTC on 29 March 2026: three hours pass
  // between 00:30 and 03:30 UTC, though the local clock moves four.
  const char* const oldZone = std::getenv("TZ");
  // The value is copied before setenv, which may invalidate the pointer that getenv returned.
  const std::string restore = oldZone ? oldZone : "";
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  const DateTime saved(639'103'410'000'000'000, DateTime::Kind::Utc);
  const DateTime now(saved.Ticks() + 3LL * 3600 * kTicksPerSecond, DateTime::Kind::Utc);
  // Proves that the zone rule took effect. In local time the save is at 01:30 and now is 05:30, so
  // an age taken from local clocks would be 4 hours and not 3.
  ASSERT_EQ(now.ToLocal().Ticks() - saved.ToLocal().Ticks(), 4LL * 3600 * kTicksPerSecond)
      << "the zone has no summer time";
  const SaveGameWidget::TimeSince since = SaveGameWidget::GetDisplayTimeSince(saved, now);
  if (oldZone) {
    setenv("TZ", restore.c_str(), 1);
  } else {
    // A variable that was not set is removed again, since an empty TZ selects UTC and not the
    // system's own zone.
    unsetenv("TZ");
  }
  tzset();
  EXPECT_EQ(since.term, "UI/SAVE_LOAD/HOURS_AGO");
  EXPECT_EQ(since.number, 3);
}

// Whole hours count, so that a long campaign does not wrap back to nought after a day.
TEST(SaveSlotPlayTime, ShowsEveryWholeHourAndTheMinutes) {
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the seconds are dropped, not rounded. A
  // negative time shows as nought.
  EXPECT_EQ(SaveGameWidget::FormatPlayTime(3725), "1:02");
  EXPECT_EQ(SaveGameWidget::FormatPlayTime(90'000), "25:00");
  EXPECT_EQ(SaveGameWidget::FormatPlayTime(59), "0:00");
  EXPECT_EQ(SaveGameWidget::FormatPlayTime(-5), "0:00");
}

TEST(SeedDisplay, ShowsTheSeedAsEightHexDigits) {
  // 43981 is 0xABCD, padded with zeros to eight digits. A negative seed shows its 32-bit two's
  // complement, so -1 is all F.
  EXPECT_EQ(SeedDisplay::Format(43981), "[0x0000ABCD]");
  EXPECT_EQ(SeedDisplay::Format(-1), "[0xFFFFFFFF]");
}

// Builds the menu under the real menu hierarchy. The profile and the dialog pool are static, so
// the destructor clears them to keep one test's saves and dialogs out of the next.
struct SaveSlotsTest : test::CanvasTest {
  SaveSlotsTest() {
    canvas = Spawn("extends: MenuSystem");
    canvas->GetComponentInChildren<ModalOverlayPool>(Inactive::Include)->OnGameAwake();
    const Ref<Transform> menus = canvas->transform->Find("MenuCanvas/SafeZone/Menus");
    menu = Instantiate(Assets::Template("SaveSlotsMenu"), menus)
               ->GetComponent<SaveGameManagementMenu>();
    menu->OnGameAwake();
    Profile::meta = std::make_shared<MetaSave>();
    // The slots exist from the start as null entries, so Slot can fill one by index, and a null
    // entry means an empty slot.
    Profile::meta->campaigns.assign(MetaSave::maxCampaignSlots, nullptr);
    Profile::userSettings = std::make_shared<UserSettings>();
    RunFrames(2);
  }
  ~SaveSlotsTest() override {
    ModalOverlayPool::pool = {};
    Profile::meta = nullptr;
    Profile::userSettings = nullptr;
  }

  // Stores a header at that index of the profile and returns the same object, so a test can
  // compare it by identity with what a widget holds. The index is the place in the profile, the
  // number is what the title shows, and a fraction of -1 stands for a header without one. Call it
  // before Open.
  Shared<CampaignSaveMeta> Slot(int index, int number, double secondsAgo, float fraction) {
    auto meta = std::make_shared<CampaignSaveMeta>();
    meta->campaignNumber = number;
    meta->savedTime = Ago(DateTime::UtcNow(), secondsAgo);
    meta->campaignFraction = fraction;
    meta->prefs.difficulty = Difficulty::Normal;
    Profile::meta->campaigns.at(index) = meta;
    return meta;
  }
  void Open() {
    SaveGameManagementMenu::Open();
    RunFor(0.5f);
  }
  /// The slots of a touch screen, with one save, whose slot it gives.
  Ref<SaveGameWidget> OpenOneSaveByTouch() {
    Profile::userSettings->SetCursorBehaviour(UserSettings::CursorBehaviour::Touch);
    // The change is announced by hand, and before the menu opens, so that listeners already know
    // of touch when the slots are built.
    UserSettings::onUpdated(*Profile::userSettings);
    Slot(0, 1, 60, 0.5f);
    Open();
    return menu->Widgets()[0];
  }

  Ref<SaveGameManagementMenu> menu;
  test::PostedSounds sounds;
};

TEST_F(SaveSlotsTest, ListsTheSavesNewestFirstAndThenTheEmptySlots) {
  // The older save has the lower index, so a list in the profile's order would put it first and
  // fail.
  const Shared<CampaignSaveMeta> older = Slot(1, 1, 7200, 0.456f);
  const Shared<CampaignSaveMeta> newer = Slot(3, 2, 60, -1);
  Open();
  const std::vector<Ref<SaveGameWidget>>& widgets = menu->Widgets();
  ASSERT_EQ(widgets.size(), 5u);
  EXPECT_EQ(widgets[0]->CampaignMeta(), newer);
  EXPECT_EQ(widgets[1]->CampaignMeta(), older);
  for (size_t i = 2; i < widgets.size(); ++i) EXPECT_FALSE(widgets[i]->CampaignMeta());
  // The order on screen comes from the order of siblings, so it must agree with the order of the
  // vector.
  for (size_t i = 0; i < widgets.size(); ++i)
    EXPECT_EQ(widgets[i]->transform->Parent()->Child(static_cast<int>(i)), widgets[i]->transform);
  // 0.456 is rounded to the nearest whole percent, not cut to 45.
  EXPECT_EQ(widgets[1]->percentComplete->GetText(), "46%");
  EXPECT_TRUE(widgets[1]->progressDivider->IsActiveSelf());
  EXPECT_FALSE(widgets[0]->progressDivider->IsActiveSelf()) << "an old header has no fraction";
  EXPECT_EQ(widgets[1]->slotIdText->GetText(), "Campaign 1");
}

TEST_F(SaveSlotsTest, AHeaderThatCouldNotBeReadStillShows) {
  // A header with default values is still not null, so it counts as a save and comes before the
  // empty slots.
  Profile::meta->campaigns.at(2) = std::make_shared<CampaignSaveMeta>();
  Open();
  ASSERT_TRUE(menu->Widgets()[0]->CampaignMeta());
  EXPECT_EQ(menu->Widgets()[0]->slotIdText->GetText(), "Campaign 0");
  EXPECT_FALSE(menu->Widgets()[0]->progressDivider->IsActiveSelf());
}

TEST_F(SaveSlotsTest, OnATouchScreenTheFirstTapSelectsAndTheSecondLoads) {
  const Ref<SaveGameWidget> slot = OpenOneSaveByTouch();
  sounds.Take();
  slot->HandleGenericButton();
  EXPECT_EQ(menu->selected(), slot->Clickable());
  EXPECT_TRUE(slot->Clickable()->Selected());
  // One step of the slot's growth, outside a frame, so that the frame's own rebuild cannot take
  // the marks first.
  Layout::RebuildDirty();
  slot->Update();
  EXPECT_GT(Layout::RebuildDirty(), 0) << "the growing slot has the menu laid out again";
  RunFor(0.5f);
  EXPECT_TRUE(slot->Expanded());
  // Taken once into a variable, because Take empties the list and both expectations need the same
  // sounds.
  const std::vector<std::string> heard = sounds.Take();
  EXPECT_THAT(heard, testing::Contains("UI/ButtonClick"));
  EXPECT_THAT(heard, testing::Not(testing::Contains("UI/Menu/LoadSelect"))) << "not loaded yet";

  menu->HandleClickOff();
  EXPECT_FALSE(menu->selected()) << "a tap beside the slots only clears the selection";
  EXPECT_TRUE(UIManager::Instance()->StackContains(*menu));
  menu->HandleClickOff();
  EXPECT_FALSE(UIManager::Instance()->StackContains(*menu));
  EXPECT_THAT(sounds.Take(), testing::Contains("UI/Menu/Back"));
}

// The facts of a save end before the delete cross, and before the larger one of touch when a tap
// has slid them over; a cross over the completion would hide it.
TEST_F(SaveSlotsTest, TheFactsOfASaveStandClearOfItsDeleteButtons) {
  const Ref<SaveGameWidget> slot = OpenOneSaveByTouch();
  const auto right = [](const Ref<Text>& text) {
    return text->GetComponent<RectTransform>()->BoundsIn(nullptr).XMax();
  };
  const auto left = [](const Ref<SceneObject>& button) {
    return button->GetComponent<RectTransform>()->BoundsIn(nullptr).XMin();
  };
  // The canvases are brought up to date before measuring, so the bounds belong to the current
  // layout. The same is done again after the slot has grown.
  Canvas::UpdateAll();
  EXPECT_LT(right(slot->percentComplete), left(slot->deleteIcon));
  slot->HandleGenericButton();
  RunFor(0.5f);
  ASSERT_TRUE(slot->Expanded());
  Canvas::UpdateAll();
  EXPECT_LT(right(slot->percentComplete), left(slot->touchDeleteButton->sceneObject));
}

// The pad's delete comes through the slot's Tertiary listener. A clickable takes a listener that
// stands beside it as its own, so the same press would also have loaded the save.
TEST_F(SaveSlotsTest, ThePadsDeleteOnlyAsks) {
  Slot(0, 1, 60, 0.5f);
  Open();
  const Ref<SaveGameWidget> slot = menu->Widgets()[0];
  ASSERT_TRUE(slot->deleteActionListener);
  EXPECT_EQ(slot->deleteActionListener->action, EUIPadAction::Tertiary);
  sounds.Take();
  // The listener is enabled and fired by hand in place of a pad press. ElementsAre below demands
  // exactly one sound, so an extra one from loading would fail the test.
  slot->deleteActionListener->SetEnabled(true);
  slot->deleteActionListener->ReceiveAction();
  RunFrames(2);
  EXPECT_EQ(ModalOverlayPool::pool.InUse().size(), 1u);
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/Menu/DeleteSaveSelect")) << "and no load";
  EXPECT_TRUE(slot->CampaignMeta());
}

TEST_F(SaveSlotsTest, DeletingAsksFirstAndEmptiesTheSlotAtOnce) {
  Slot(0, 1, 60, 0.5f);
  Open();
  const Ref<SaveGameWidget> slot = menu->Widgets()[0];
  sounds.Take();
  slot->HandleDeleteButton();
  RunFrames(2);
  const Ref<ModalOverlay> dialog = ModalOverlayPool::pool.InUse().at(0);
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/Menu/DeleteSaveSelect"));
  const std::vector<Ref<ButtonWidget>> buttons =
      dialog->widgetParent->GetComponentsInChildren<ButtonWidget>();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[1]->label->GetText(), "Delete");
  buttons[1]->GetComponent<UIClickable>()->onClick();
  // Checked before another frame runs: both the widget and the profile's entry must be empty as
  // soon as the button's handler returns.
  EXPECT_FALSE(slot->CampaignMeta());
  EXPECT_FALSE(Profile::meta->campaigns[0]);
  EXPECT_THAT(sounds.Take(), testing::Contains("UI/Menu/DeleteSave"));
  RunFor(1);
  TakeErrors();  // Without storage the deletion can only fail; the slot stays empty.
}

}  // namespace
}  // namespace skerwind
