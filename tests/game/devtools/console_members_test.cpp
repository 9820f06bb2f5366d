#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "engine/core/scene_object.h"
#include "game/devtools/console/dev_console.h"
#include "game/devtools/debug_settings.h"
#include "game/gameflow/village/wallet.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using namespace engine;
using testing::Contains;

class ConsoleMembers : public test::EngineTest {
 protected:
  void SetUp() override { DevConsole::Reset(); }
};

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
  EXPECT_EQ(DevConsole::Run("wallet.BALANCE 3"), "");
  EXPECT_EQ(first->Balance(), 3);
  EXPECT_EQ(second->Balance(), 3);
  EXPECT_EQ(away->Balance(), 0);  // switched off, so not in play
}

TEST_F(ConsoleMembers, EveryDeveloperSettingHasItsLabelPlaceAndCommand) {
  using enum DebugSettingLocation;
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
  for (const std::string command :
       {"Debug.WinLevel", "Debug.LoseLevel", "Debug.ExitLevel", "Debug.RestartLevel",
        "Debug.5RingstoInventory", "Debug.ModifyRaidMultiplier"})
    EXPECT_THAT(names, Contains(command));
  // Without a level or a campaign in play they do nothing, and say nothing.
  EXPECT_EQ(DevConsole::Run("Debug.WinLevel"), "");
  EXPECT_EQ(DevConsole::Run("Debug.UnlockAllLevels"), "");
}

}  // namespace
}  // namespace skerwind
