/*
 * Drives the island's ambience by hand through its level hooks, then reads back the sound events
 * it posted and what it reports about waterfall volume, intro music and battle music. The first
 * fixture pairs a bare island with a lone ambience, so its tests call OnSetup themselves and step
 * the frames. The scene test instead loads the real level and switches its state objects on and
 * off. Take hands over the names posted since the previous Take, so the order of actions and Take
 * calls decides what an expectation sees.
 */
#include <algorithm>

#include "engine/content/scenes.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/end_of_level.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/states/state.h"
#include "game/input/menus/ui_manager.h"
#include "game/islandgen/modules/module.h"
#include "game/profile/profile.h"
#include "game/squads/core/faction.h"
#include "game/squads/raiders/viking_agent.h"
#include "game/squads/raiders/viking_reference.h"
#include "game/units/agent.h"
#include "game/world/ambience/island_ambiance.h"
#include "game/world/ambience/waterfall_splash.h"
#include "support/engine_test.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

class Ambiance : public test::EngineTest {
 protected:
  // The recorder in sounds is a member, so it already exists when this body spawns the ambience.
  Ambiance() {
    island = Make<Island>();
    ambiance = Spawn("{name: Ambiance, extends: IslandAmbiance}")->GetComponent<IslandAmbiance>();
  }

  // The splash is made under the island's transform, which ties it to the island given to OnSetup.
  // Without one there, set-up posts no waterfall sound.
  Ref<WaterfallSplash> AddSplash() { return Make<WaterfallSplash>(island->transform); }

  static bool Posted(const std::vector<std::string>& names, const std::string& name) {
    return std::ranges::find(names, name) != names.end();
  }

  test::PostedSounds sounds;
  Ref<Island> island;
  Ref<IslandAmbiance> ambiance;
};

TEST_F(Ambiance, PostsNoWaterfallOnAnIslandWithout) {
  ASSERT_TRUE(ambiance);
  EXPECT_TRUE(ambiance->paused && ambiance->unpaused);
  ambiance->OnSetup(island);
  // Several frames pass before the check, so a waterfall posted late by an update would be caught
  // as well as one posted during set-up.
  RunFrames(3);
  const std::vector<std::string> posted = sounds.Take();
  EXPECT_FALSE(Posted(posted, "Amb/Waterfall"));
  EXPECT_TRUE(Posted(posted, "Amb/Slow"));
  EXPECT_FALSE(ambiance->HasWaterfallTask() && ambiance->WaterfallVolume() >= 0);

  ambiance->OnWipe(island);
  EXPECT_TRUE(Posted(sounds.Take(), "Stop Amb/Slow"));
}

TEST_F(Ambiance, FollowsTheSplashesAndDucksUnderTheBattle) {
  std::vector<Ref<WaterfallSplash>> splashes{AddSplash(), AddSplash(), AddSplash()};
  ambiance->OnSetup(island);
  EXPECT_TRUE(Posted(sounds.Take(), "Amb/Waterfall"));
  // Without a level camera nothing re-tests them, so they stay as they are set.
  for (const Ref<WaterfallSplash>& splash : splashes) {
    EXPECT_EQ(splash->visibility, WaterfallSplash::Visibility::Hidden);
    splash->visibility = WaterfallSplash::Visibility::Visible;
  }
  // In full view a splash reaches its 0.2 from nothing in 0.08 seconds.
  RunFrames(3, 0.03f);
  EXPECT_FLOAT_EQ(splashes[0]->volume, 0.2f);
  RunFrames(2);
  // The reported volume is the sum over the splashes: 3 * 0.2 = 0.6.
  EXPECT_NEAR(ambiance->WaterfallVolume(), 0.6f, 1e-5f);

  // The first wave halves the sum to 0.3 and OnStopRunning brings it back to 0.6. Both changes
  // fade in over time, so each check waits five seconds for the fade to finish.
  ambiance->OnCallFirstWave();
  RunFor(5);
  EXPECT_NEAR(ambiance->WaterfallVolume(), 0.3f, 1e-5f);
  ambiance->OnStopRunning();
  RunFor(5);
  EXPECT_NEAR(ambiance->WaterfallVolume(), 0.6f, 1e-5f);

  // The splashes move to their own targets separately, giving 0.425 in all. A hidden one still
  // counts for 0.075 and does not fall silent.
  splashes[1]->visibility = WaterfallSplash::Visibility::Partial;
  splashes[2]->visibility = WaterfallSplash::Visibility::Hidden;
  RunFor(1);
  EXPECT_NEAR(ambiance->WaterfallVolume(), 0.2f + 0.15f + 0.075f, 1e-5f);
}

// The music itself is not in the sound banks, so these follow what the ambience means to play.
TEST_F(Ambiance, PlaysTheIntroUntilTheFirstWave) {
  ambiance->OnSetup(island);
  ambiance->introMusicRepeatTime = 10;
  // Disabling and enabling the component stops and restarts the wind, so both directions leave a
  // post to check. The first Take also clears what set-up posted.
  ambiance->SetEnabled(false);
  EXPECT_TRUE(Posted(sounds.Take(), "Stop Amb/Wind"));
  ambiance->SetEnabled(true);
  EXPECT_TRUE(Posted(sounds.Take(), "Amb/Wind"));
  RunFrames(1);
  // A level without a choice of its own has the meadows'.
  EXPECT_EQ(ambiance->IntroMusic(), "Mus/GreenMeadows");

  ambiance->OnCallFirstWave();
  EXPECT_TRUE(ambiance->IntroMusic().empty());
  EXPECT_TRUE(ambiance->waterfallDucked);
  // Twelve seconds outlast the repeat time of 10 set above, so a repeat timer that survived the
  // first wave would show up here.
  RunFor(12);
  EXPECT_TRUE(ambiance->IntroMusic().empty()) << "the intro came back after the first wave";
}

TEST_F(Ambiance, PlaysBattleMusicWhileAHeavyRaiderIsAshore) {
  island->vikings = Make<Faction>();
  // Each raider gets a VikingReference of its own, so changing the type of one later leaves the
  // others as they were.
  const auto raider = [&](VikingType type) {
    const Ref<Agent> agent = Make<Agent>();
    const Ref<VikingReference> kind = Make<VikingReference>();
    kind->type = type;
    agent->sceneObject->AddComponent<VikingAgent>()->vikingReference = kind;
    island->vikings->agents.push_back(agent);
    return agent;
  };
  ambiance->OnSetup(island);
  const Ref<Agent> sword = raider(VikingType::Sword);
  raider(VikingType::TankArcher);
  RunFrames(2);
  EXPECT_TRUE(ambiance->BattleMusic().empty()) << "only the heavy kind calls for it";
  const Ref<Agent> heavy = raider(VikingType::Tank);
  RunFrames(2);
  EXPECT_EQ(ambiance->BattleMusic(), "Mus/WhileFighting");
  // Leaving the faction's list is enough to end the battle music. The agent itself still exists,
  // held by the local reference.
  std::erase(island->vikings->agents, heavy);
  RunFrames(1);
  EXPECT_TRUE(ambiance->BattleMusic().empty());
  // The same raiders, one of whom is now of the heavy kind.
  sword->GetComponent<VikingAgent>()->vikingReference->type = VikingType::Tank;
  RunFrames(1);
  EXPECT_EQ(ambiance->BattleMusic(), "Mus/WhileFighting");
}

TEST_F(Ambiance, TellsSplashesByHowMuchOfThemShows) {
  EXPECT_FLOAT_EQ(WaterfallSplash::TargetOf(WaterfallSplash::Visibility::Hidden), 0.075f);
  EXPECT_FLOAT_EQ(WaterfallSplash::TargetOf(WaterfallSplash::Visibility::Partial), 0.15f);
  EXPECT_FLOAT_EQ(WaterfallSplash::TargetOf(WaterfallSplash::Visibility::Visible), 0.2f);
  // A value outside the enumeration is refused with an exception and gets no default volume.
  EXPECT_THROW(WaterfallSplash::TargetOf(static_cast<WaterfallSplash::Visibility>(7)),
               std::logic_error);
}

using LevelAmbiance = test::EngineTest;

TEST_F(LevelAmbiance, FollowsTheLevelsStatesAndHearsTheKitsFalls) {
  Profile::GameInit();
  // The level's end screen opens on the menu system that the main scene brings.
  Make<UIManager>();
  Scenes::Load("IslandGameplay");
  RunFrames();
  const Ref<IslandGameplayManager> manager = FindFirst<IslandGameplayManager>(Inactive::Include);
  ASSERT_TRUE(manager && manager->states && manager->endOfLevel);
  const Ref<IslandAmbiance> ambiance = FindFirst<IslandAmbiance>(Inactive::Include);
  ASSERT_TRUE(ambiance);
  EXPECT_FALSE(ambiance->IsActiveAndEnabled()) << "off with the level's root state";

  // The state objects drive the ambience here: switching running on has the effect of
  // OnCallFirstWave, and switching it off has that of OnStopRunning.
  manager->states->running->SetActive(true);
  EXPECT_TRUE(ambiance->waterfallDucked) << "the first wave is called";
  EXPECT_TRUE(ambiance->IntroMusic().empty());
  manager->states->running->SetActive(false);
  EXPECT_FALSE(ambiance->waterfallDucked);

  // The reason is set before the state is switched on, because the ambience decides about the
  // result music at that moment. The state goes off between the two cases so that the second one
  // is a fresh activation.
  manager->endOfLevel->reason = EndOfLevel::Reason::Fled;
  manager->states->EndOfLevel->SetActive(true);
  EXPECT_FALSE(ambiance->PlaysResultMusic()) << "only a won level has it";
  manager->states->EndOfLevel->SetActive(false);
  manager->endOfLevel->reason = EndOfLevel::Reason::Won;
  manager->states->EndOfLevel->SetActive(true);
  EXPECT_TRUE(ambiance->PlaysResultMusic());
  manager->states->EndOfLevel->SetActive(false);
  EXPECT_FALSE(ambiance->PlaysResultMusic());

  // Every piece of the kit with falling water brings a splash to listen to.
  Scenes::Load("Modules");
  // The count keeps the loop from passing by finding nothing: if no module name contained
  // "Waterfall", none of the checks inside would run.
  int falls = 0;
  for (const Ref<Module>& module : FindAll<Module>(Inactive::Include)) {
    if (module->Name().find("Waterfall") == std::string::npos) continue;
    ++falls;
    ASSERT_TRUE(module->objectToCopy) << module->Name();
    EXPECT_TRUE(module->objectToCopy->GetComponentInChildren<WaterfallSplash>(Inactive::Include))
        << module->Name();
  }
  EXPECT_GE(falls, 4);
}

}  // namespace
}  // namespace skerwind
