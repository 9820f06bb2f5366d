/*
 * Checks the first level's tutorial from its title, through the camera lessons, to the start of
 * play, and the pictures its icons give. The fixture puts together states, camera, notices and hub
 * by hand, and the tutorial receives them through the hub in OnAwake. Begin sets the skip
 * preference, runs the set-up and switches the tutorial on; the tests then advance time or turn
 * the camera and read the states, notices and sounds.
 */
#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "engine/gfx/sprite.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/level/island_ui_notification.h"
#include "game/gameflow/states/state.h"
#include "game/hud/island/island_ui_manager.h"
#include "game/hud/tutorial/start_level_tutorial.h"
#include "game/input/menus/gamepad_icon_collection.h"
#include "game/input/menus/ui_manager.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/user_settings.h"
#include "game/world/camera/level_camera.h"
#include "support/engine_test.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

using ID = TutorialIcons::ID;
using testing::ElementsAre;

/// The first level's tutorial with the level's states, notices and camera, and no squads.
struct TutorialTest : test::EngineTest {
  TutorialTest() {
    Profile::userSettings = std::make_shared<UserSettings>();
    Spawn("extends: MenuSystem");
    manager = Make<IslandGameplayManager>();
    manager->states = Spawn("extends: LevelStates")->GetComponent<IslandStateTree>();
    manager->levelCamera = Spawn("extends: LevelCamera")->GetComponentInChildren<LevelCamera>();
    notices = Spawn("extends: NotificationStack")->GetComponent<IslandUINotificationManager>();
    notices->OnAwake(manager);
    hub = Make<IslandUIManager>();
    hub->gameplay = manager;
    hub->notifications = notices;
    const Ref<SceneObject> object = Spawn("extends: FirstLevelTutorial");
    // Kept off until Begin, because switching the object on is what sets the title going.
    object->SetActive(false);
    tutorial = object->GetComponent<StartLevelTutorial>();
    // Found by its name under the states' root, so renaming that child breaks the fixture.
    tutorial->titleState =
        manager->states->root->transform->Find("Tutorial Title")->GetComponent<State>();
    tutorial->OnAwake(hub);
  }

  ~TutorialTest() override {
    Profile::campaign = nullptr;
    Profile::userSettings = nullptr;
  }

  /// With no level, the preference comes from the campaign being played.
  void Begin(bool skip) {
    // The order matters: the preference is in place before the set-up routine runs, and the object
    // goes on last.
    Profile::campaign = std::make_shared<CampaignSave>();
    Profile::campaign->prefs.skipTutorial = skip;
    tutorial->OnSetupRoutine({}).Finish();
    tutorial->sceneObject->SetActive(true);
  }

  std::vector<std::string> Shown() const {
    std::vector<std::string> terms;
    // A notice can still be in the list after it has closed, so each is asked as well.
    for (const Ref<IslandUINotification>& notice : notices->Open())
      if (notice->IsOpen()) terms.push_back(notice->messageTerm());
    return terms;
  }

  Ref<IslandGameplayManager> manager;
  Ref<IslandUINotificationManager> notices;
  Ref<IslandUIManager> hub;
  Ref<StartLevelTutorial> tutorial;
  test::PostedSounds sounds;
};

TEST_F(TutorialTest, ShowsTheTitleThenTeachesTurningBothWaysAndZooming) {
  Begin(false);
  EXPECT_TRUE(tutorial->titleState->IsActive());
  // Together the two waits bracket the title's end: still on at 2.9 seconds, gone by 3.2.
  RunFor(2.9f);
  EXPECT_TRUE(tutorial->titleState->IsActive());
  RunFor(0.3f);
  EXPECT_FALSE(tutorial->titleState->IsActive());
  EXPECT_THAT(Shown(), ElementsAre("TUTORIAL/MOUSE/CAMERA_MOVE"));
  // Half a turn's worth one way and back again counts as the whole.
  const Ref<LevelCamera> camera = manager->levelCamera;
  // Three steps take the yaw out by 45 and three bring it back, 90 of turning for a net change of
  // zero. The frames after each step let the tutorial see it; set all at once, the steps would
  // cancel out.
  for (const float step : {15.0f, 15.0f, 15.0f, -15.0f, -15.0f, -15.0f}) {
    camera->SetYaw(camera->Yaw() + step);
    RunFrames();
  }
  // Leaves time for the learnt lesson's notice to go and the next one to come.
  RunFor(0.7f);
  EXPECT_THAT(Shown(), ElementsAre("TUTORIAL/MOUSE/CAMERA_ZOOM"));
  EXPECT_THAT(sounds.Take(), testing::Contains("UI/InGame/TutorialCorrect"));
  EXPECT_FALSE(manager->states->running->IsActive());
}

// The level ends half way through a lesson, as when every defender falls: the end's state puts
// out the tutorial's, and the lesson's notice and title must not stand over the end screens.
TEST_F(TutorialTest, TheLessonsNoticeAndTitleGoWhenTheLevelEndsBeforeItIsLearnt) {
  Begin(false);
  // No time has passed since Begin, so this cuts the tutorial off during its title; the second
  // half cuts it off during a lesson.
  tutorial->sceneObject->SetActive(false);
  EXPECT_FALSE(tutorial->titleState->IsActive());

  // Switched on again without a second set-up, it must still reach the first lesson, and 3.2
  // seconds is past the title's end.
  tutorial->sceneObject->SetActive(true);
  RunFor(3.2f);
  ASSERT_THAT(Shown(), ElementsAre("TUTORIAL/MOUSE/CAMERA_MOVE"));
  tutorial->sceneObject->SetActive(false);
  RunFor(1);
  EXPECT_THAT(Shown(), testing::IsEmpty());
}

TEST_F(TutorialTest, WithTheSkipPreferenceOnlyTheTitleComesBeforeTheFirstWave) {
  Begin(true);
  RunFor(2.9f);
  EXPECT_FALSE(manager->states->running->IsActive());
  RunFor(0.3f);
  EXPECT_FALSE(tutorial->titleState->IsActive());
  EXPECT_TRUE(manager->states->running->IsActive());
  // Reads the whole list and not Shown(), so that even a closing notice would fail the test.
  EXPECT_TRUE(notices->Open().empty());
  // Nothing was taken earlier, so this covers every sound since the fixture was built.
  EXPECT_THAT(sounds.Take(), testing::Not(testing::Contains("UI/InGame/NotificationOn")));
}

TEST_F(TutorialTest, IconsGiveTheirPictureAndNoneOutsideTheTable) {
  UIManager::Instance()->OnGameAwake();
  const Ref<GamepadIconCollection> pad = UIManager::Instance()->GetIconCollection();
  ASSERT_TRUE(pad);
  const Ref<TutorialIcons> icons = tutorial->icons;
  // The expected pictures come from the assets, the pad's collection and the menu's action icons.
  // The last row casts 99, a value outside the table, and expects null just as None does.
  const struct {
    ID id;
    Ref<Sprite> sprite;
  } cases[] = {
      {ID::None, nullptr},
      {ID::Mouse2, Assets::Find<Sprite>("ui/tutorial/mouse_right")},
      {ID::TouchDrag, Assets::Find<Sprite>("ui/tutorial/drag")},
      {ID::JoystickDPadRight, pad->dPadRight},
      {ID::JoystickTriggerLeft, pad->triggerLeft},
      {ID::JoystickSubmit, UIManager::Instance()->GetActionIcon(EUIPadAction::Submit)},
      {static_cast<ID>(99), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    EXPECT_EQ(icons->GetSprite(c.id), c.sprite);
  }
  // Two nulls would compare equal above, so this makes sure the row for the right of the pad
  // compared a real sprite.
  EXPECT_TRUE(pad->dPadRight);
}

}  // namespace
}  // namespace skerwind
