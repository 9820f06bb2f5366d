/*
 * Makes whole campaigns from seeds and difficulty settings and checks the result, from the graph
 * of levels down to single nodes on the map. Many tests go through the maker, which leaves its
 * campaign with the CampaignManager, and fetch it from there; those that need settings of their
 * own make one outside the manager. A level has two sides, its saved LevelState and its LevelNode,
 * and several tests write to the first and read the second. Creation runs as routines cut into
 * slices, so its outcome must depend neither on the frames nor on the shared random stream.
 */
#include <gmock/gmock.h>

#include <climits>
#include <limits>
#include <set>

#include "engine/canvas/rect_transform.h"
#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/serial/serializer.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/checkpoint_house.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/campaign/level_state_object_references.h"
#include "game/campaigngen/assignment/level_assigners.h"
#include "game/campaigngen/difficulty/campaign_difficulty_settings.h"
#include "game/campaigngen/graph/graph_generator.h"
#include "game/campaigngen/graph/proto_campaign.h"
#include "game/gameflow/level/end_of_level.h"
#include "game/gameflow/village/house.h"
#include "game/islandgen/forest/forest_def.h"
#include "game/islandgen/pipeline/island_proxy.h"
#include "game/profile/records/campaign_save.h"
#include "game/squads/raiders/viking_reference.h"
#include "game/world/ships/longship.h"
#include "lab/campaigns.h"
#include "support/engine_test.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

using testing::HasSubstr;

// Offers two ways to a campaign: the maker's, which the manager then holds, and Build's, which
// belongs to the calling test and has to be destroyed by it.
class CampaignTest : public test::EngineTest {
 protected:
  // One test gives the virtual clock a value of its own. Setting the clock again without one after
  // each test keeps that value from reaching the next.
  ~CampaignTest() override { Clock::UseVirtual(); }

  /// A new campaign from the campaign template with settings of its own, outside the manager.
  Ref<Campaign> Build(Ref<CampaignDifficultySettings> settings, int seed) {
    const Ref<Campaign> campaign = Instantiate(Assets::Template<Campaign>("Campaign"));
    // The save below asks for Normal, so this is the slot that gets read. It has to be filled
    // before Create runs.
    campaign->normalSettings = settings;
    auto save = std::make_shared<CampaignSave>();
    save->seed = seed;
    save->prefs.difficulty = Difficulty::Normal;
    // Finish drives a routine to its end in one go, so Setup starts only when Create is done. A
    // failure in Create leaves as an exception.
    campaign->Create(save).Finish();
    campaign->Setup(save).Finish();
    return campaign;
  }

  lab::CampaignMaker maker;
};

// Runs each difficulty against each seed, twenty campaigns in all, and looks at the report and at
// the saved levels rather than at the map.
TEST_F(CampaignTest, SeedsAtEachDifficultyGiveWinnableCampaigns) {
  for (const Difficulty difficulty :
       {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard, Difficulty::VeryHard}) {
    // Zero, both signs and both ends of the int range: arithmetic on a seed has to hold for all of
    // them, not just for small positive numbers.
    for (const int seed : {0, 1, -1, INT_MIN, INT_MAX}) {
      SCOPED_TRACE(fmt::format("{} {}", lab::DifficultyName(difficulty), seed));
      const lab::CampaignReport report = maker.Make(seed, difficulty);
      EXPECT_TRUE(report.endReachable);
      EXPECT_THAT(report.faults, testing::IsEmpty());
      // Twelve levels are refused as too few in the test of bad settings further down, so thirteen
      // is the smallest count that gets past that check.
      EXPECT_GE(report.levels, 13);
      const LevelState& start = *report.save->levelStates.front();
      EXPECT_TRUE(start.Unlocked());
      EXPECT_EQ(start.width, 6);
      EXPECT_EQ(start.height, 2);
      EXPECT_EQ(start.frontierDepth, 0);
      // Only the start is open; the fourth level always holds a hero, and heroes are numbered
      // from 2 in the order of the levels.
      const auto& levels = report.save->levelStates;
      EXPECT_GE(levels[3]->heroId, 0);
      int nextHero = 2;
      // Starts at 1 because level 0 is the start, which is open and was checked above.
      for (size_t i = 1; i < levels.size(); ++i) {
        EXPECT_FALSE(levels[i]->Unlocked());
        EXPECT_EQ(levels[i]->index, i);
        // A negative heroId means no hero, and the counter moves only when a hero is found. With
        // heroes on levels 1 and 3 alone, their ids have to be 2 and 3, with no gap for level 2.
        if (levels[i]->heroId >= 0) EXPECT_EQ(levels[i]->heroId, nextHero++);
      }
    }
  }
}

// Asks for no checkpoints and then for far more than fit, and checks that those made keep to the
// middle stretch of the campaign.
TEST_F(CampaignTest, CheckpointsComeOnlyAsFarAsTheirStretchOfTheCampaignHasRoom) {
  const auto settings = CreateAsset<CampaignDifficultySettings>("Checkpoints");
  for (const int wanted : {0, 100}) {
    // The same asset serves both rounds. This works because each round builds a new campaign after
    // the count is changed.
    settings->checkpointCount = wanted;
    const Ref<Campaign> campaign = Build(settings, 9);
    const CampaignSave& save = *campaign->CampaignSave();
    const int count = static_cast<int>(save.levelStates.size());
    int made = 0;
    for (const Shared<LevelState>& level : save.levelStates) {
      if (level->checkpointState == LevelState::CheckpointState::None) continue;
      made += 1;
      EXPECT_GE(level->index, count * 4 / 10);
      // The lower bound rounds down and the upper one takes off a share rounded up. For 48 levels,
      // 48 * 4 / 10 is 19 and (192 + 9) / 10 is 20, so the index runs from 19 to below 48 - 1 - 20
      // = 27, which leaves eight levels.
      EXPECT_LT(level->index, count - 1 - (count * 4 + 9) / 10);
    }
    // The flag in the save follows the wish for checkpoints. The count of those made is checked
    // apart from it, below.
    EXPECT_EQ(save.hasAnyCheckpoints, wanted > 0);
    // The free levels of the stretch each take one, and what is left of the count is dropped.
    if (wanted > 0) EXPECT_GT(made, 2);
    if (wanted == 0) EXPECT_EQ(made, 0);
    // The manager does not know this campaign, so nothing else here would remove it before the
    // next round builds another.
    DestroyNow(campaign->sceneObject);
  }
}

// Makes the same campaign twice under different conditions and compares digests. The callback
// handed to the maker runs between slices of the work, which makes it the place to count frames
// and to disturb the random stream.
TEST_F(CampaignTest, OneSeedGivesOneCampaignHoweverTheSlicesFallAndWhateverDrawsBetween) {
  int quickFrames = 0;
  const lab::CampaignReport quick = maker.Make(77, Difficulty::Hard, [&] { ++quickFrames; });
  // Changes how much work falls into one slice, so that the second run is cut at other places than
  // the first.
  Clock::UseVirtual(1e-3);
  int slowFrames = 0;
  // A loading screen picks its hints from the same stream between frames.
  const lab::CampaignReport slow = maker.Make(77, Difficulty::Hard, [&] {
    ++slowFrames;
    // Moves the shared stream on. If the generator went on drawing from wherever the stream stood
    // after a pause, the two digests would part here.
    Random::Value();
  });
  // Guards the test itself: with equal frame counts, equal digests would say nothing about
  // slicing.
  EXPECT_NE(quickFrames, slowFrames);
  EXPECT_EQ(quick.digest, slow.digest);
  // Another seed has to change the digest, or a digest that was the same for all campaigns would
  // pass the check above.
  EXPECT_NE(maker.Make(78, Difficulty::Hard).digest, quick.digest);
}

// Sends a finished save through bytes and back, then builds the map from the copy. An equal digest
// means that nothing the digest covers was lost on the way.
TEST_F(CampaignTest, ACampaignIsTheSameAfterItIsSavedAndLoaded) {
  const lab::CampaignReport made = maker.Make(2024, Difficulty::Normal);
  const Bytes bytes = Serialize(*made.save);
  const std::shared_ptr<CampaignSave> loaded = Deserialize<CampaignSave>(bytes);
  // Load also makes the loaded campaign the manager's current one, so the lines below look at the
  // copy and not at the campaign made first.
  EXPECT_EQ(maker.Load(loaded), made.digest);
  const Ref<Campaign> campaign = CampaignManager::Instance()->GetCampaign();
  // Stops the test on a mismatch, since the nodes and the saved levels are meant to pair up one to
  // one.
  ASSERT_EQ(campaign->levels.size(), loaded->levelStates.size());
  EXPECT_EQ(campaign->EndLevel()->Width(), 11);
  // The map's measure, which always takes in the origin, sizes the campaign's own rectangle.
  EXPECT_LT(campaign->rect.XMin(), 0);
  EXPECT_GT(campaign->rect.XMax(), 0);
  const Ref<RectTransform> area = campaign->transform.As<RectTransform>();
  ASSERT_TRUE(area);
  // The rectangle on the canvas has to take the same size as the measured one, or the map's layout
  // and its contents would disagree.
  EXPECT_EQ(area->SizeDelta(), Vec2(campaign->rect.width, campaign->rect.height));
}

// Checks that levels added late are still joined to the graph, and that adding them does not push
// the end out of the last place in the list.
TEST_F(CampaignTest, LevelsBeyondTheWalksStillTouchTheMapAndTheEndStaysLast) {
  // So many levels that the last ones come from the final fill.
  const auto crowded = CreateAsset<CampaignDifficultySettings>("Crowded");
  crowded->levelCount = 88;
  for (const int seed : {3, 4, 5}) {
    const Ref<Campaign> campaign = Build(crowded, seed);
    const auto& levels = campaign->CampaignSave()->levelStates;
    for (const Shared<LevelState>& level : levels) {
      // A level that no path from the start leads to would keep the value kUnreached, so this
      // proves that each one is connected.
      EXPECT_NE(level->stepsFromStart, Node::kUnreached) << "seed " << seed;
    }
    // Zero steps from the end means that the last level is the end itself. Its size is fixed as
    // well, at 11 by 3.
    EXPECT_EQ(levels.back()->stepsFromEnd, 0);
    EXPECT_EQ(levels.back()->width, 11);
    EXPECT_EQ(levels.back()->height, 3);
    DestroyNow(campaign->sceneObject);
  }
}

// Each set of settings has to stop Create with an error that names its own cause, so a case that
// fails for another reason does not pass.
TEST_F(CampaignTest, SettingsThatCannotMakeACampaignSaySo) {
  // One set of settings and a part of the message expected for it. Where sizes is true, the
  // generator keeps the size table of the template.
  struct Bad {
    int levelCount;
    int eldoradoCount;
    int totalGold;
    const char* says;
    bool sizes = true;
  };
  // Too few levels for the walks, or for the coin base beside the Eldorados; a strip on which no
  // walk that short reaches the end; too few coins for the levels to share out; a size table that
  // covers no progress, and so gives no length of map.
  int made = 0;
  for (const Bad& bad : {Bad{12, 0, 400, "12 levels"}, Bad{24, 4, 400, "24 levels with 4"},
                         Bad{13, 0, 400, "No walk of at most 2 islands"},
                         Bad{48, 3, 10, "cannot share out only 10 coins"},
                         Bad{48, 3, 400, "size table of the campaign gives no map", false}}) {
    SCOPED_TRACE(bad.says);
    // The counter gives each asset a name of its own, from Bad1 to Bad5.
    const auto settings = CreateAsset<CampaignDifficultySettings>(fmt::format("Bad{}", ++made));
    settings->levelCount = bad.levelCount;
    settings->totalGold = bad.totalGold;
    const Ref<Campaign> campaign = Instantiate(Assets::Template<Campaign>("Campaign"));
    campaign->normalSettings = settings;
    const Ref<GraphGenerator> generator = campaign->GetComponentInChildren<GraphGenerator>();
    // The number of Eldorados belongs to the generator inside the campaign, not to the settings
    // asset, so it is changed on this instance and before Create.
    generator->eldoradoCount = bad.eldoradoCount;
    if (!bad.sizes) generator->islandSizeField = IslandSizeField(6, 11, 1, 4);
    auto save = std::make_shared<CampaignSave>();
    save->prefs.difficulty = Difficulty::Normal;
    // The message matters as well as the throw, so the exception is caught by hand. Reaching the
    // line after Finish is the failure.
    try {
      campaign->Create(save).Finish();
      ADD_FAILURE() << "a campaign was made";
    } catch (const std::exception& error) {
      EXPECT_THAT(error.what(), HasSubstr(bad.says));
    }
    // Runs after a failed Create too, so that no half-made campaign stays in the scene for the
    // next case.
    DestroyNow(campaign->sceneObject);
  }
}

// Difficulty::None has no settings to go with it. The campaign reads the difficulty from its save,
// so the save has to be set before the question is asked.
TEST_F(CampaignTest, AnUnknownDifficultyIsRefused) {
  const Ref<Campaign> campaign = Make<Campaign>();
  auto save = std::make_shared<CampaignSave>();
  save->prefs.difficulty = Difficulty::None;
  campaign->SetCampaignSave(save);
  try {
    campaign->GetDifficultySettings();
    ADD_FAILURE();
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "unknown diffiuclty None");
  }
}

// A routine that seeds the shared stream for its own draws has to put the caller's state back
// whenever it hands over control, here after its first step.
TEST_F(CampaignTest, PipelinesLeaveTheCallersStreamAsTheyFoundIt) {
  const Ref<Campaign> campaign = Make<Campaign>();
  auto save = std::make_shared<CampaignSave>();
  save->seed = 5;
  // Puts the stream in a state that has nothing to do with the save's seed of 5, so that a stream
  // left seeded by the campaign would show.
  Random::Seed(99);
  const Random::State before = Random::GetState();
  Routine<GenInfo> create = campaign->Create(save);
  // False means that the routine has ended. On this bare campaign, made without the template, one
  // step is enough.
  EXPECT_FALSE(create.Step());
  EXPECT_EQ(Random::GetState(), before);
  EXPECT_TRUE(campaign->TestAllDeadGameOver());
}

// Checks the distance to the nearest unlocked level, first with only the start open and then with
// a second level opened far away.
TEST_F(CampaignTest, NodesKnowTheirStepsToTheNearestUnlockedLevel) {
  maker.Make(11, Difficulty::Easy);
  const Ref<Campaign> campaign = CampaignManager::Instance()->GetCampaign();
  const Ref<LevelNode> start = campaign->StartLevel();
  EXPECT_EQ(start->StepsFromUnlock(), 0);
  EXPECT_TRUE(start->IsStart());
  EXPECT_TRUE(start->WantsTutorial());
  for (const Ref<LevelNode>& level : campaign->levels) {
    // While the start is the only open level, the nearest unlocked level is the start, so both
    // distances have to agree.
    EXPECT_EQ(level->StepsFromUnlock(), level->LevelStateRecord()->stepsFromStart);
  }
  // Unlocking a far level brings its neighbours nearer.
  const Ref<LevelNode> far = campaign->levels.at(campaign->levels.size() / 2);
  far->LevelStateRecord()->SetUnlocked(true);
  EXPECT_EQ(far->StepsFromUnlock(), 0);
  // At most 1 rather than exactly 1, because a neighbour that is itself unlocked has a distance of
  // 0.
  for (const Ref<LevelNode>& next : far->ConnectedLevels()) EXPECT_LE(next->StepsFromUnlock(), 1);
  EXPECT_EQ(campaign->GetGenerationDepth(), 4);
}

// Moves the frontier and the checkpoint by hand and watches the answers of the start node change.
// The record is held by reference, so each write counts at once for the node.
TEST_F(CampaignTest, ALevelWhoseCheckpointWasTakenLastIsAvailableButNotPlayable) {
  maker.Make(12, Difficulty::Normal);
  const Ref<Campaign> campaign = CampaignManager::Instance()->GetCampaign();
  const Ref<LevelNode> start = campaign->StartLevel();
  LevelState& record = *start->LevelStateRecord();
  EXPECT_TRUE(start->IsPlayable());
  // A frontier that stands at the level's own depth already counts as past it: the comparison
  // takes in equality.
  campaign->CampaignSave()->vikingFrontierPosition = record.frontierDepth;
  EXPECT_TRUE(start->IsBehindFrontier());
  EXPECT_FALSE(start->IsAvailable());
  // Being the current checkpoint lifts the level out from behind the frontier although the
  // frontier has not moved. That makes it available, but still not playable.
  record.checkpointState = LevelState::CheckpointState::Current;
  EXPECT_FALSE(start->IsBehindFrontier());
  EXPECT_TRUE(start->IsAvailable());
  EXPECT_FALSE(start->IsPlayable());
  // One short of the level's depth, so that the next advance of the frontier would reach it.
  campaign->CampaignSave()->vikingFrontierPosition = record.frontierDepth - 1;
  EXPECT_TRUE(start->IsBehindNextFrontier());
}

// Drives the console's commands through the manager and checks that they change both the records
// and the states of the nodes.
TEST_F(CampaignTest, TheConsoleUnlocksTheEarliestLockedNeighbourFirst) {
  maker.Make(13, Difficulty::Normal);
  const Ref<Campaign> campaign = CampaignManager::Instance()->GetCampaign();
  const Ref<LevelNode> first = campaign->StartLevel()->ConnectedLevels().front();
  CampaignManager::UnlockLevels(1);
  int unlocked = 0;
  for (const Ref<LevelNode>& level : campaign->levels) unlocked += level->IsUnlocked();
  // The start, open from the beginning, and the one level asked for.
  EXPECT_EQ(unlocked, 2);
  EXPECT_TRUE(first->IsUnlocked());
  EXPECT_TRUE(first->unlocked->IsActive());
  EXPECT_EQ(first->StepsFromUnlock(), 0);
  const int seed = campaign->levels.back()->LevelStateRecord()->seed;
  CampaignManager::ReseedAllLevels();
  // Reseeding moves the seed on by one instead of drawing a new one, so the result can be
  // foretold. The last level stands for the others.
  EXPECT_EQ(campaign->levels.back()->LevelStateRecord()->seed, seed + 1);
}

// The island is not a child of the campaign, so destroying the campaign's own objects would leave
// it behind. The proxy of its level is the link by which it is found.
TEST_F(CampaignTest, ClearingACampaignTakesItsIslandsWithIt) {
  maker.Make(14, Difficulty::Normal);
  const Ref<CampaignManager> manager = CampaignManager::Instance();
  const Ref<Campaign> campaign = manager->GetCampaign();
  EXPECT_TRUE(campaign->paintAtlas);
  // Built outside the campaign, as the island generator builds them.
  const Ref<SceneObject> island = Spawn("{name: Built Island}");
  campaign->levels.at(1)->islandProxy->island = island;
  manager->ClearCampaign();
  // Gives the destruction frames in which to finish. A Ref to a destroyed object then reads as
  // false, which is what the last two checks use.
  RunFrames();
  EXPECT_FALSE(island);
  EXPECT_FALSE(campaign);
}

// Plays the start once for each way a visit can end and compares the sounds posted and the events
// raised with a table.
TEST_F(CampaignTest, APlayedLevelSoundsAndTellsHowItsVisitEnded) {
  maker.Make(15, Difficulty::Normal);
  const Ref<LevelNode> level = CampaignManager::Instance()->GetCampaign()->StartLevel();
  std::vector<std::string> raised;
  level->onWon.Add(level, [&] { raised.push_back("won"); });
  level->onWiped.Add(level, [&] { raised.push_back("wiped"); });
  level->onFled.Add(level, [&] { raised.push_back("fled"); });
  using Reason = EndOfLevel::Reason;
  const struct {
    Reason reason;
    std::vector<std::string> sounds, events;
  } cases[] = {{Reason::None, {}, {}},
               {Reason::Won, {"UI/Map/Won"}, {"won"}},
               {Reason::Wiped, {"UI/Map/Lost"}, {"wiped"}},
               {Reason::Fled, {"UI/Map/Fled"}, {"fled"}}};
  test::PostedSounds sounds;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.reason));
    // Each round starts clean: the state is switched off so that Played has to switch it on, and
    // Take empties what was posted before.
    level->played->SetActive(false);
    raised.clear();
    sounds.Take();
    level->lastReason = static_cast<int>(c.reason);
    level->Played();
    EXPECT_TRUE(level->played->IsActive());
    EXPECT_EQ(sounds.Take(), c.sounds);
    EXPECT_EQ(raised, c.events);
  }
}

// Steps through the entry routine by hand: it yields once, with a text to show, and the override
// is in place once it has ended.
TEST_F(CampaignTest, AChurchFallsWithItsOwnSoundOnceItsIslandIsEntered) {
  const Ref<SceneObject> church = Spawn("components: {House: , CheckpointHouse: }");
  const Ref<CheckpointHouse> marker = church->GetComponent<CheckpointHouse>();
  // The two components do not find each other here, so the link is set before the routine uses it.
  marker->house = church->GetComponent<House>();
  EXPECT_TRUE(marker->house->destroyAudioOverride.Name().empty());
  Routine<GenInfo> entering = marker->OnIslandFirstEnter({});
  // Has to stop the test on failure, because Current is read next and needs a step that yielded.
  ASSERT_TRUE(entering.Step());
  EXPECT_EQ(entering.Current().Text(), "Checkpoint House");
  EXPECT_FALSE(entering.Step());
  EXPECT_EQ(marker->house->destroyAudioOverride.Name(), "Sfx/House/DestroyedChurch");
}

// Checks the names that levels carry for plants and tiles against the registered objects.
// Registration comes first, since a name nobody has registered is passed over in silence.
TEST_F(CampaignTest, ALevelsPlantsAreForestsOfItsTileSet) {
  // The names become known as in the game: the assigners' objects at set-up, then the styles of
  // the island's play scene.
  for (const Ref<LevelObjectsAssigner>& assigner :
       Assets::Template("LevelAssignment")
           ->GetComponentsInChildren<LevelObjectsAssigner>(Inactive::Include)) {
    assigner->OnGameAwake();
  }
  ASSERT_TRUE(Instantiate(Assets::FindTemplate("IslandStyles")));
  maker.Make(3, Difficulty::Normal);
  const Ref<Campaign> campaign = CampaignManager::Instance()->GetCampaign();
  std::set<std::string> tileSets;
  for (const Ref<LevelNode>& node : campaign->levels) {
    const LevelState& level = *node->LevelStateRecord();
    SCOPED_TRACE(fmt::format("level {}", node->Index()));
    using Key = LevelObjectReference::Key;
    // Every plant the level names is a forest, and its tile set's name is not taken by one, or
    // the names would lead the planter and the style to each other's objects.
    for (const Key key : {Key::Forest, Key::Grass}) {
      std::vector<Ref<ForestDef>> forests;
      LevelStateObjectReferences::GetReferencedObjects(level, key, forests);
      // The lookup drops names that lead to no ForestDef, so equal counts mean that each name was
      // found as one.
      EXPECT_EQ(forests.size(),
                LevelStateObjectReferences::GetReferencedStrings(level, key).size());
    }
    const std::string tiles = LevelStateObjectReferences::GetReferencedString(level, Key::Tiles);
    ASSERT_FALSE(tiles.empty());
    tileSets.insert(tiles);
    std::vector<Ref<ForestDef>> namedLikeTiles;
    LevelStateObjectReferences::GetReferencedObjects(level, Key::Tiles, namedLikeTiles);
    EXPECT_TRUE(namedLikeTiles.empty()) << tiles;
    // Besides the campaign's woods and turf, the tile set's own plants.
    EXPECT_GE(LevelStateObjectReferences::GetReferencedStrings(level, Key::Forest).size(), 2u);
    EXPECT_GE(LevelStateObjectReferences::GetReferencedStrings(level, Key::Grass).size(), 4u);
  }
  // One campaign visits every style of island.
  EXPECT_EQ(tileSets, (std::set<std::string>{"Cliffs", "Heath", "Meadow", "Skerry"}));
}

// Works out each level's smallest beach again from its ships, its raiders and its bounty, and
// compares that with what the node stored.
TEST_F(CampaignTest, ALevelsBeachGrowsWithItsRaidAndStaysWithinItsIsland) {
  const std::vector<Ref<VikingReference>> allKinds =
      Assets::Template("LevelAssignment")
          ->GetComponentsInChildren<VikingReference>(Inactive::Include);
  ASSERT_FALSE(allKinds.empty());
  for (const Difficulty difficulty :
       {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard, Difficulty::VeryHard}) {
    maker.Make(5, difficulty);
    const Ref<Campaign> campaign = CampaignManager::Instance()->GetCampaign();
    float first = 0;
    float last = 0;
    for (const Ref<LevelNode>& node : campaign->levels) {
      SCOPED_TRACE(fmt::format("{} {}", lab::DifficultyName(difficulty), node->Index()));
      ASSERT_FALSE(node->possibleShips.empty());
      // Strictly rising areas: the ships are sorted from small to large, with no two of one size.
      for (size_t i = 1; i < node->possibleShips.size(); ++i)
        EXPECT_LT(node->possibleShips[i - 1]->area(), node->possibleShips[i]->area());
      // The kinds that the level's raids bring, as the running game finds them.
      std::vector<Ref<VikingReference>> kinds;
      for (const LevelObjectReference& reference : node->LevelStateRecord()->objectReferences) {
        // A level refers to objects of several sorts by name. Only those under the Enemy key are
        // raiders.
        if (reference.key != LevelObjectReference::Key::Enemy) continue;
        for (const Ref<VikingReference>& kind : allKinds)
          if (kind->sceneObject->Name() == reference.name) kinds.push_back(kind);
      }
      ASSERT_FALSE(kinds.empty());
      const float beach = LevelNode::MinimumBeach(node->possibleShips, kinds,
                                                  node->LevelStateRecord()->TotalBounty());
      EXPECT_GT(beach, 1);
      EXPECT_LE(beach, node->Width());
      // The node asks its island for that beach, from the kinds it found by name itself.
      EXPECT_FLOAT_EQ(node->minimumBeach, beach);
      if (node->Index() == 0) first = beach;
      // Overwritten on each round, so after the loop it holds the beach of the end, the last level
      // in the list.
      last = beach;
    }
    // The end sends far more raiders ashore than the start.
    EXPECT_LT(first, last);
  }
  // With no ships to land the answer is 1, even for all the kinds and a bounty of 100. This is why
  // the levels above have to come out greater than 1.
  EXPECT_EQ(LevelNode::MinimumBeach({}, allKinds, 100), 1);
}

}  // namespace
}  // namespace skerwind
