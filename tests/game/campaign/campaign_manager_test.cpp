/*
 * Checks whom the campaign manager tells, and in what order, when a campaign is built, loaded or
 * cleared. A component below the manager and two handlers on its static events all write to one
 * shared list of words, which the tests compare. Building is a routine spread over frames, so the
 * fixture runs the engine until it ends.
 */
#include <gmock/gmock.h>

#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using testing::ElementsAre;

// Outlives each test, so the fixture empties it before anything can be heard.
std::vector<std::string> heard;

// Listens through the interfaces, and writes other words than the event handlers do, so the list
// shows which way each notice came.
struct CampaignEars : Component, CampaignManager::INewCampaign, CampaignManager::IExitCampaign {
  REFLECT(CampaignEars, Component);
  void OnNewCampaign(CampaignManager&, Campaign& campaign) override {
    heard.push_back(fmt::format("new {}", campaign.levels.size()));
  }
  void OnCampaignExit(CampaignManager&, Campaign&) override { heard.push_back("exit"); }
};
DECLARE(CampaignEars) {}

class CampaignManagerTest : public test::EngineTest {
 protected:
  CampaignManagerTest() {
    heard.clear();
    Instantiate(Assets::Template("LevelAssignment"));
    manager = Spawn(R"(
name: Manager
extends: CampaignManager
children:
  - {name: Ears, components: {CampaignEars: }}
)")
                  ->GetComponent<CampaignManager>();
    // The template's manager waits for its first islands; these campaigns are built without.
    EXPECT_TRUE(manager->islandGenerator);
    manager->islandGenerator = {};
    CampaignManager::onNewCampaign.Add(manager, [](CampaignManager&, Campaign& campaign) {
      heard.push_back(fmt::format("event {}", campaign.levels.size()));
    });
    CampaignManager::onExitCampaign.Add(
        manager, [](CampaignManager&, Campaign&) { heard.push_back("gone"); });
  }

  // The save is the same on every call, so a second call with false loads what the first one made.
  void Build(bool isNew) {
    const RoutineHandle building =
        manager->StartRoutine(CampaignManager::GenerateCampaign(save, isNew));
    // The bound on frames turns a build that never ends into a failure. The assertion after it
    // leaves only this function; the calling test goes on.
    for (int frame = 0; building.IsRunning() && frame < 2000; ++frame) RunFrames();
    ASSERT_FALSE(building.IsRunning());
  }

  Ref<CampaignManager> manager;
  std::shared_ptr<CampaignSave> save = [] {
    auto made = std::make_shared<CampaignSave>();
    // A fixed seed, so that each run starts from the same one.
    made->seed = 31;
    return made;
  }();
};

TEST_F(CampaignManagerTest, TellsItsListenersOnceTheCampaignIsBuiltAndWhenItGoes) {
  // With no campaign yet there is nothing to leave, so nobody is told.
  manager->ClearCampaign();
  EXPECT_TRUE(heard.empty());
  Build(true);
  // The build fills in the level records of the save, and the campaign holds one level for each,
  // so both notices carry this count.
  const size_t levels = save->levelStates.size();
  EXPECT_GT(levels, 13u);
  // Below the manager first, then the event; a new campaign's map waits for the campaign state.
  EXPECT_THAT(heard, ElementsAre(fmt::format("new {}", levels), fmt::format("event {}", levels)));
  EXPECT_FALSE(manager->campaignContainer->sceneObject->IsActiveSelf());

  // Build does not go through the profile, so the save is put there by hand to see that clearing
  // removes it.
  Profile::campaign = save;
  heard.clear();
  manager->ClearCampaign();
  EXPECT_THAT(heard, ElementsAre("exit", "gone"));
  EXPECT_FALSE(Profile::campaign);
  EXPECT_FALSE(manager->GetCampaign());
  // A second clearing adds nothing: the list still holds one "exit" and one "gone".
  manager->ClearCampaign();
  EXPECT_THAT(heard, ElementsAre("exit", "gone"));
}

TEST_F(CampaignManagerTest, ALoadBuildsTheMapWithoutMakingTheCampaignAgain) {
  Build(true);
  // Copied before the load, since the second build works on the same save and could change the
  // list.
  const std::vector<Shared<LevelState>> records = save->levelStates;
  heard.clear();
  Build(false);
  EXPECT_EQ(save->levelStates, records);
  EXPECT_EQ(manager->GetCampaign()->levels.size(), records.size());
  // Unlike a new campaign's map, which stays inactive after Build(true), a loaded one is active at
  // once.
  EXPECT_TRUE(manager->campaignContainer->sceneObject->IsActiveSelf());
}

}  // namespace
}  // namespace skerwind
