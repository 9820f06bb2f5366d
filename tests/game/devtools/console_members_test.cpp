/*
 * Types lines into the developer console and checks both the text it answers and the game state it
 * changed. A name alone prints a value, a name with an argument sets or calls the member and
 * answers with an empty string, and a member without a live owner answers that none is in play.
 * Some commands need objects that the test makes first, while others reach static members. Those
 * statics outlive a test, which is why two of the tests write defaults back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "engine/core/scene_object.h"
#include "game/campaign/campaign_map_ui.h"
#include "game/devtools/console/dev_console.h"
#include "game/devtools/debug_settings.h"
#include "game/foundation/time/time_manager.h"
#include "game/gameflow/loading/loading_screen.h"
#include "game/gameflow/village/wallet.h"
#include "game/heroes/abilities/house_targetable_ability.h"
#include "game/menus/credits/credits_ui.h"
#include "game/navigation/mesh/nav_roads.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/squads/player/english_squad.h"
#include "game/world/camera/cinematic_camera.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using namespace engine;
using testing::Contains;

class ConsoleMembers : public test::EngineTest {
 protected:
  void SetUp() override { DevConsole::Reset(); }
};

// A line for an instance member is applied to the live instances of its type, here two wallets
// switched on and one switched off. The output has one line per instance, led by the name of its
// scene object.
TEST_F(ConsoleMembers, AMemberValueActsOnEveryLiveInstanceAndSaysSoWhenThereIsNone) {
  EXPECT_EQ(DevConsole::Run("Wallet.balance"), "No Wallet is in play");
  EXPECT_EQ(DevConsole::Run("Wallet.Add 5"), "No Wallet is in play");
  const Ref<Wallet> first = Make<Wallet>();
  const Ref<Wallet> second = Make<Wallet>();
  second->sceneObject->SetName("Purse");
  const Ref<Wallet> away = Make<Wallet>();
  away->sceneObject->SetActive(false);

  EXPECT_EQ(DevConsole::Run("Wallet.Add 7"), "");
  EXPECT_EQ(DevConsole::Run("Wallet.balance"), "Wallet: 7\nPurse: 7");
  // Names match in any letter case, and a value after a field replaces it where Add would raise
  // it: both balances go from 7 to 3.
  EXPECT_EQ(DevConsole::Run("wallet.BALANCE 3"), "");
  EXPECT_EQ(first->Balance(), 3);
  EXPECT_EQ(second->Balance(), 3);
  EXPECT_EQ(away->Balance(), 0);  // switched off, so not in play
}

TEST_F(ConsoleMembers, EveryDeveloperSettingHasItsLabelPlaceAndCommand) {
  using enum DebugSettingLocation;
  // The whole map is compared, so a setting that is added, removed, renamed or moved to another
  // location has to be changed here too.
  const std::map<std::string, DebugSettingLocation> expected = {
      {"Win Level", Level},
      {"Lose Level", Level},
      {"Exit Level", Level},
      {"Restart Level", Level},
      {"Cycle Rain", Level},
      {"Add All Items to Inventory", Campaign},
      {"5 Rings to Inventory", Campaign},
      {"Add 100 Coins", Campaign},
      {"Generate All Available Islands", Campaign},
      {"Generate All Islands", Campaign},
      {"Reseed All Levels", Campaign},
      {"Unlock All Levels", Campaign},
      {"Unlock 10 Levels", Campaign},
      {"Paint All Islands", Campaign},
      {"Recruit One", Campaign},
      {"Recruit All", Campaign},
      {"Modify Raid Multiplier", Campaign},
      {"Next Turn", Campaign},
  };
  std::map<std::string, DebugSettingLocation> registered;
  for (const DebugSettings::Setting& setting : DebugSettings::All()) {
    EXPECT_TRUE(setting.action) << setting.name;
    registered[setting.name] = setting.location;
  }
  EXPECT_EQ(registered, expected);

  DevConsole::Run("");  // takes the game's commands in
  std::vector<std::string> names;
  for (const DevConsole::Command& command : DevConsole::Commands()) names.push_back(command.name);
  // A command is named by its label with the spaces taken out and the letters kept, so "5 Rings to
  // Inventory" becomes "Debug.5RingstoInventory".
  for (const std::string command :
       {"Debug.WinLevel", "Debug.LoseLevel", "Debug.ExitLevel", "Debug.RestartLevel",
        "Debug.5RingstoInventory", "Debug.ModifyRaidMultiplier"})
    EXPECT_THAT(names, Contains(command));
  // Without a level or a campaign in play they do nothing, and say nothing.
  EXPECT_EQ(DevConsole::Run("Debug.WinLevel"), "");
  EXPECT_EQ(DevConsole::Run("Debug.UnlockAllLevels"), "");
}

TEST_F(ConsoleMembers, EachMarkedSwitchPrintsAndIsSetThroughItsCommand) {
  // The frontier command works on the current campaign, so a save must be in place before the
  // table runs; the check after the loop confirms that the 3 reached this save.
  const Shared<CampaignSave> campaign = std::make_shared<CampaignSave>();
  Profile::campaign = campaign;
  const struct {
    std::string command, before, set;
  } cases[] = {
      {"Profile.vikingFrontier", "-2", "3"},
      {"CampaignMapUI.alwaysAllowNextTurn", "False", "True"},
      {"NavigationMesh.gizmoMode", "None", "Weight"},
      {"NavRoads.show", "False", "True"},
      {"TimeManager.enableTimeScale", "False", "True"},
      {"TimeManager.debugTimeScale", "1", "0.5"},
      {"LoadingScreen.dbgInfiniteLoad", "False", "True"},
      {"ReplenishAbility.alwaysAvailable", "False", "True"},
      {"CreditsUI.scrollSpeed", "45", "60"},
  };
  // The first run reads the starting value, the second sets a new one without output, the third
  // reads it back. The two TimeManager rows also leave the developer's scale on at 0.5, which the
  // check of the applied scale below relies on.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(DevConsole::Run(c.command), c.before);
    EXPECT_EQ(DevConsole::Run(c.command + " " + c.set), "");
    EXPECT_EQ(DevConsole::Run(c.command), c.set);
  }
  EXPECT_EQ(campaign->vikingFrontierPosition, 3);
  // A pause still stops the level under the developer's scale.
  EXPECT_EQ(TimeManager::Applied(), 0.5f);
  // ... and it never runs the clock faster than real time.
  EXPECT_EQ(DevConsole::Run("TimeManager.debugTimeScale 3"), "");
  EXPECT_EQ(TimeManager::Applied(), 1);
  // A requested scale of 0 wins over the developer's 3, which had been applied as 1.
  TimeManager::RequestTimeScale(DelegateOwner(campaign.get()), 0);
  EXPECT_EQ(TimeManager::Applied(), 0);

  Profile::campaign = nullptr;
  EXPECT_EQ(DevConsole::Run("Profile.vikingFrontier 5"), "");  // nothing to move
  // The table above expects defaults as its starting values, so switches left changed would carry
  // over to later tests in the same process.
  CampaignMapUI::alwaysAllowNextTurn = false;
  NavigationMesh::gizmoMode = NavigationMesh::GizmoMode::None;
  NavRoads::show = false;
  LoadingScreen::dbgInfiniteLoad = false;
  HouseTargetableAbility::alwaysAvailable = false;
  CreditsUI::scrollSpeed = 45;
}

// Completion matches the last word in any letter case, writes the candidate in its own spelling
// and adds a space for the next argument. Without a match the line comes back unchanged, as for
// "x".
TEST_F(ConsoleMembers, EnumMembersAndSquadsInPlayCompleteAndReadInAnyCase) {
  Make<EnglishSquad>()->sceneObject->SetName("Harold");
  const struct {
    const char* typed;
    const char* completed;
  } cases[] = {
      {"NavigationMesh.gizmoMode w", "NavigationMesh.gizmoMode Weight "},
      {"NavigationMesh.gizmoMode x", "NavigationMesh.gizmoMode x"},
      {"SquadSelector.SelectSquad har", "SquadSelector.SelectSquad Harold "},
      {"SquadSelector.SelectSquad Harold T", "SquadSelector.SelectSquad Harold true "},
  };
  for (const auto& c : cases) EXPECT_EQ(DevConsole::Complete(c.typed), c.completed) << c.typed;
  EXPECT_EQ(DevConsole::Run("NavigationMesh.gizmoMode WEIGHT"), "");
  EXPECT_EQ(NavigationMesh::gizmoMode, NavigationMesh::GizmoMode::Weight);
  NavigationMesh::gizmoMode = NavigationMesh::GizmoMode::None;
  // The squad is found, so only the missing selector is reported.
  EXPECT_EQ(DevConsole::Run("SquadSelector.SelectSquad harold 1"), "No SquadSelector is in play");
}

TEST_F(ConsoleMembers, TheFilmingCameraIsSwitchedOnAndTunedThroughTheConsole) {
  EXPECT_EQ(DevConsole::Run("CinematicCamera.ZoomSpeed"),
            "No CinematicCameraController is in play");
  const Ref<CinematicCameraController> controller = Make<CinematicCameraController>();
  controller->OnGameAwake();
  // The rows share one controller and run in order. Pan speed starts at (2, 2, 2), becomes (2, 5,
  // 2) and then (2, 5, 3) through the single axes, and the whole-vector line makes it (1, 1, 1),
  // so the z axis then prints 1. An unknown squad is reported with the command's usage.
  const struct {
    std::string line, printed;
  } lines[] = {
      {"CinematicCamera.PanSpeed", "(2, 2, 2)"},
      {"CinematicCamera.YPanSpeed 5", ""},
      {"CinematicCamera.XPanSpeed", "2"},
      {"CinematicCamera.YPanSpeed", "5"},
      {"CinematicCamera.ZPanSpeed 3", ""},
      {"CinematicCamera.RotateSpeed 4", ""},
      {"CinematicCamera.ZoomSpeed 0.5", ""},
      {"CinematicCamera.ZoomSpeed", "0.5"},
      {"CinematicCamera.PanSpeed 1,1,1", ""},
      {"CinematicCamera.ZPanSpeed", "1"},
      {"SquadSelector.SelectSquad Nobody true",
       "'Nobody' is no squad (SquadSelector.SelectSquad <squad> <bool>)"},
      {"States.SetActive true", "No State is in play"},
  };
  for (const auto& l : lines) EXPECT_EQ(DevConsole::Run(l.line), l.printed) << l.line;
  EXPECT_EQ(controller->rotateSpeed, 4);
  EXPECT_EQ(controller->panSpeed, Vec3(1));
  EXPECT_THAT(DevConsole::Commands(),
              Contains(testing::Field(&DevConsole::Command::name, "CinematicCamera.Activate")));
}

}  // namespace
}  // namespace skerwind
