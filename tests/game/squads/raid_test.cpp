/*
 * Checks a raid from three sides: its clock, on hand-built waves stepped frame by frame; its plan,
 * on islands generated from fixed seeds; and its ships, on an island played up to the moment its
 * crews are aboard. Hand-made raids come from MakeRaid and are timed by BeginTimes, while PlayRaid
 * generates and plays an island that EndRaid must then wipe and free. Sounds and notices are
 * collected as they are posted and compared with what a driver should cue. The last two tests need
 * no engine scene and work out the landing boxes and sailing times by plain arithmetic.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <tuple>

#include "engine/content/assets.h"
#include "engine/content/scenes.h"
#include "engine/core/clone.h"
#include "engine/core/time.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "game/foundation/geometry/intersections.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/level/island_ui_notification.h"
#include "game/gameflow/states/state.h"
#include "game/islandgen/modules/constants.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/render/corpses/corpse_manager.h"
#include "game/squads/core/faction.h"
#include "game/squads/core/squad.h"
#include "game/squads/raiders/pirate.h"
#include "game/squads/raiders/raid/landing.h"
#include "game/squads/raiders/raid/raid.h"
#include "game/squads/raiders/raid/raid_driver.h"
#include "game/squads/raiders/raid/raid_records.h"
#include "game/squads/raiders/viking_reference.h"
#include "game/units/agent.h"
#include "game/units/brain.h"
#include "game/units/melee/arsonist.h"
#include "game/units/melee/disembark_attack.h"
#include "game/world/ships/longship.h"
#include "lab/island_trial.h"
#include "support/engine_test.h"
#include "support/posted_sounds.h"

namespace skerwind::test {
namespace {

/// A raid of hand-made waves, each a group whose landings start at the given offsets.
class RaidTest : public ::test::EngineTest {
 protected:
  /// Swordsmen's ships on a small island, spawned and hidden as a level's start leaves them.
  Ref<SceneObject> PlayRaid() {
    return PlayRaid({.seed = 7,
                     .size = {9, 2, 9},
                     .minimumBeach = 6,
                     .coinTarget = 9,
                     .waves = 2,
                     .bountyPerWave = 45,
                     .enemies = {"Sword"}});
  }

  // Generates the island, takes the first two factions of a fresh unit loop as its English and
  // Vikings, then steps the raid's play routine to its end. The caller owes the returned loop to
  // EndRaid, since the island keeps pointing at factions inside it.
  Ref<SceneObject> PlayRaid(const lab::IslandTrial::Level& level) {
    // Loaded before the trial runs, as in the other tests here that generate an island.
    Scenes::Load("Modules");
    trial.emplace(level);
    trial->Run();
    const Ref<Island> island = trial->island();
    const Ref<SceneObject> loop = Instantiate(Assets::Template<SceneObject>("UnitLoop"));
    const auto sides = loop->GetComponentsInChildren<Faction>();
    island->english = sides.at(0);
    island->vikings = sides.at(1);
    // Stepping the routine by hand finishes it here without running a frame, so the ships are
    // still as spawning left them when the test looks at them.
    for (Routine<GenInfo> play = island->raid->OnIslandPlay(island); play.Step();) {
    }
    return loop;
  }

  // Undoes PlayRaid in reverse: the raid is wiped while both factions are still linked, then the
  // factions, and the loop and the trial go last. The island is owned by the trial, so it must not
  // be used after this.
  void EndRaid(const Ref<SceneObject>& loop) {
    const Ref<Island> island = trial->island();
    for (Routine<GenInfo> wipe = island->raid->OnIslandWipe(island); wipe.Step();) {
    }
    island->english->OnIslandWipe({}).Finish();
    island->vikings->OnIslandWipe({}).Finish();
    // The links are cleared before the loop that holds both factions is destroyed, so the island
    // is not left pointing into it.
    island->english = island->vikings = {};
    Destroy(loop);
    trial.reset();
  }

  // Filled by PlayRaid and emptied by EndRaid; tests on hand-made raids leave it empty.
  std::optional<lab::IslandTrial> trial;

  // Each pair is a wave's start in seconds from the raid's start and its ships' offsets from that
  // wave's start. {0, {0, 30}} is thus a wave at once whose second ship leaves 30 s later.
  Ref<Raid> MakeRaid(const std::vector<std::pair<float, std::vector<float>>>& waves) {
    const Ref<Raid> raid = Make<Raid>();
    for (const auto& [start, offsets] : waves) {
      const Ref<Wave> wave = Make<Wave>(raid->transform);
      wave->raid = raid;
      wave->waveStartTime = start;
      // With no spread between groups and a ship spread of one, the offsets given to MakeRaid
      // count as plain seconds.
      wave->timeSpreadGroup = 0;
      wave->timeSpreadShip = 1;
      const Ref<ShipGroup> group = Make<ShipGroup>(wave->transform);
      wave->AddShipGroup(group);
      for (float offset : offsets) {
        const Ref<Landing> landing = Make<Landing>(group->transform);
        group->AddLanding(landing);
        landing->timeOffset = offset;
      }
      // Called once the group, its landings and their offsets are all in place; the replay after a
      // wipe below calls it again for the same waves.
      wave->RefreshLandings();
      raid->waves.push_back(wave);
    }
    return raid;
  }

  /// Runs the raid's clock frame by frame as its driver would; the seconds at which each wave
  /// began.
  static std::vector<float> BeginTimes(const Ref<Raid>& raid, float seconds) {
    std::vector<float> begun;
    // The handler writes to a local vector by reference, so it has to be removed before this
    // function returns, or a later wave would write to a vector that is gone.
    const auto handler =
        raid->OnBeginWave.Add(raid, [&begun](int) { begun.push_back(Time::Now()); });
    const float start = Time::Now();
    while (Time::Now() - start < seconds) {
      // The frame runs before the raid is asked, so a wave set for second 0 is recorded at kFrame
      // and not at 0.
      RunFrames(1);
      raid->MaybeLaunchWaves();
    }
    raid->OnBeginWave.Remove(handler);
    for (float& t : begun) t -= start;
    return begun;
  }
};

TEST_F(RaidTest, AWaveWaitsUntilThePreviousHasLaunchedEveryShip) {
  // The first wave's last ship sets out 30 s in, after the second wave's start time.
  const Ref<Raid> raid = MakeRaid({{0, {0, 30}}, {25, {0}}, {48, {0}}});
  // Before any wave has begun the index is -1, which keeps it apart from 0, the first wave.
  EXPECT_EQ(raid->GetCurrentWaveIdx(), -1);
  const std::vector<float> begun = BeginTimes(raid, 60);
  ASSERT_EQ(begun.size(), 3u);
  EXPECT_NEAR(begun[0], kFrame, 1e-3);
  // The call that finds the first wave all launched only moves on; the next one begins.
  EXPECT_GT(begun[1], 30);
  // The few frames of slack cover the launch of the late ship, the call that moves on and the call
  // that begins the next wave.
  EXPECT_LT(begun[1], 30 + 4 * kFrame);
  // The delay is not passed on: start times count from the raid's start, so the third wave comes
  // at 48 and not 23 s after the late second one, at about 53.
  EXPECT_NEAR(begun[2], 48, 2 * kFrame);
  EXPECT_EQ(raid->GetCurrentWaveIdx(), 2);
  // With no wave left, the time to the next is the largest float, so a comparison with any
  // countdown treats it as far off.
  EXPECT_EQ(raid->GetTimeToNextWave(), std::numeric_limits<float>::max());
}

TEST_F(RaidTest, TheCurrentWaveIsTheOneJustBegun) {
  const Ref<Raid> raid = MakeRaid({{0, {0}}, {10, {0}}});
  RunFrames(1);
  // The call returns true here, where it begins a wave; the raid without waves below gets false.
  ASSERT_TRUE(raid->MaybeLaunchWaves());
  EXPECT_EQ(raid->GetCurrentWaveIdx(), 0);
  // One frame has gone by on the raid's clock, so 10 - kFrame seconds are left of the second
  // wave's 10.
  EXPECT_NEAR(raid->GetTimeToNextWave(), 10 - kFrame, 1e-3);
  EXPECT_EQ(raid->GetWaveStartTime(1), 10);
  // An index past the last wave gives 0 instead of reading outside the list.
  EXPECT_EQ(raid->GetWaveStartTime(7), 0);
}

// With nothing to launch, spawn or defeat, all three questions are answered yes, and the first
// landing is empty, so callers must test it before use.
TEST_F(RaidTest, ARaidWithoutWavesIsOverFromTheStart) {
  const Ref<Raid> raid = Make<Raid>();
  EXPECT_TRUE(raid->AllWavesLaunched());
  EXPECT_TRUE(raid->AllWavesSpawned());
  EXPECT_TRUE(raid->AllEnemiesDefeated());
  EXPECT_FALSE(raid->GetFirstLanding());
  EXPECT_EQ(raid->GetCurrentWaveIdx(), -1);
  EXPECT_EQ(raid->GetTimeToNextWave(), std::numeric_limits<float>::max());
  RunFrames(1);
  EXPECT_FALSE(raid->MaybeLaunchWaves());
  // The clock stands still without waves, even though a frame has passed.
  EXPECT_EQ(raid->timer, 0);
}

TEST_F(RaidTest, AWipeStopsTheMusicOfAWaveStillApproachingAndStartsAgain) {
  ::test::PostedSounds sounds;
  const Ref<Raid> raid = MakeRaid({{0, {0, 5}}, {8, {0}}});
  // Two seconds launch the first ship but not the one due at 5 s, so the wipe catches the first
  // wave half launched and the second untouched.
  BeginTimes(raid, 2);
  EXPECT_THAT(sounds.Take(), testing::Contains("Mus/VikingSwordWave"));
  // Set by hand so that the wave surely counts as under way; the wipe stops the music for such a
  // wave alone.
  raid->waves[0]->hasArrived = false;
  // The routine is stepped to its end with no island given, as this raid belongs to none.
  for (Routine<GenInfo> wipe = raid->OnIslandWipe({}); wipe.Step();) {
  }
  EXPECT_THAT(sounds.Take(), testing::Contains("Stop Mus/VikingSwordWave"));
  EXPECT_EQ(raid->waveIndex, 0);
  EXPECT_EQ(raid->timer, 0);
  EXPECT_FALSE(raid->waves[0]->triggered);
  // An arrived wave is quiet already: its wipe posts nothing.
  raid->waves[1]->triggered = raid->waves[1]->hasArrived = true;
  // Reset is called on the one wave directly, so what is posted next can come from it alone.
  raid->waves[1]->Reset();
  // Take hands over what was posted since the last Take. The stop from the wipe was collected
  // above and cannot show up again here.
  EXPECT_THAT(sounds.Take(), testing::Not(testing::Contains("Stop Mus/VikingSwordWave")));
  // Replayed, the same waves begin at the same times.
  for (Wave* wave : {raid->waves[0].Get(), raid->waves[1].Get()}) wave->RefreshLandings();
  // Twelve seconds are enough for both waves: the first has sent its last ship by 5 s, so nothing
  // holds the second back from its start at 8.
  const std::vector<float> again = BeginTimes(raid, 12);
  ASSERT_EQ(again.size(), 2u);
  EXPECT_NEAR(again[1], 8, 2 * kFrame);
}

TEST_F(RaidTest, TheDriverCuesTheFirstWaveAFrameLateAndAnnouncesTheLast) {
  struct Case {
    int waves;
    std::vector<std::string> cues;
    size_t notices;
  };
  // A lone wave is both first and last but gets the start cue only. With three waves the last one
  // adds its own cue and one notice.
  const Case cases[] = {{1, {"Mus/StartWave"}, 0}, {3, {"Mus/StartWave", "Mus/LastWave"}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.waves);
    ::test::PostedSounds sounds;
    std::vector<std::pair<float, std::vector<float>>> plan;
    // Waves start three seconds apart, so three waves start at 0, 3 and 6 s.
    for (int w = 0; w < c.waves; ++w) plan.push_back({w * 3.0f, {0}});
    const Ref<Raid> raid = MakeRaid(plan);
    const Ref<RaidDriver> driver = Make<RaidDriver>();
    const Ref<IslandUINotificationManager> notices = Make<IslandUINotificationManager>();
    // Each notice as it was posted: its term, priority and seconds.
    std::vector<Ref<IslandUINotification>> seen;
    std::vector<std::tuple<std::string, IslandUINotification::Priority, float>> posted;
    // Given directly because this driver is bound to its raid without OnAwake, which would
    // otherwise fetch the notifications from the level's manager.
    driver->notifications = notices;
    driver->Bind(raid);
    RunFrames(1);
    // The first wave has begun but its cue is still owed: the flag carries it over to a later
    // frame.
    EXPECT_TRUE(driver->wantFirstWaveSound);
    std::vector<std::string> cues;
    // At thirty frames a second this is 16 s, which outlasts the third wave's start at 6 s and the
    // 6 s its notice stays open.
    for (int frame = 0; frame < 16 * 30; ++frame) {
      for (const std::string& name : sounds.Take()) {
        // The waves' own music is posted as well, so only names with these two beginnings are
        // kept, in the order they came.
        if (name.starts_with("Mus/StartWave") || name.starts_with("Mus/LastWave"))
          cues.push_back(name);
      }
      for (const Ref<IslandUINotification>& notice : notices->Open()) {
        // A notice stays open for many frames; remembering it by reference records it once, while
        // two separate notices with the same text would still count as two.
        if (std::ranges::find(seen, notice) != seen.end()) continue;
        seen.push_back(notice);
        posted.emplace_back(notice->messageTerm(), notice->priority, notice->duration);
      }
      RunFrames(1);
    }
    EXPECT_EQ(cues, c.cues);
    ASSERT_EQ(posted.size(), c.notices);
    if (c.notices > 0) {
      EXPECT_EQ(posted[0], std::make_tuple(std::string("UI/GAMEPLAY/WAVES/FINAL"),
                                           IslandUINotification::Priority::WaveIncoming, 6.0f));
    }
    // The notice goes by itself when its time is up.
    EXPECT_TRUE(notices->Open().empty());
    // Each case clears away its objects and runs a frame for the destruction to take effect, so
    // that an old driver cannot post into the next case's sounds.
    Destroy(notices->sceneObject);
    Destroy(driver->sceneObject);
    Destroy(raid->sceneObject);
    RunFrames(1);
  }
}

TEST_F(RaidTest, AWipeRightAfterTheFirstWaveDropsItsCue) {
  ::test::PostedSounds sounds;
  const Ref<Raid> raid = MakeRaid({{0, {0}}});
  const Ref<RaidDriver> driver = Make<RaidDriver>();
  driver->Bind(raid);
  RunFrames(1);
  ASSERT_TRUE(driver->wantFirstWaveSound);
  // The wipe falls into the gap between the wave's beginning and its cue, while the flag is set.
  driver->OnWipe({});
  // More frames than the cue needs, so a cue that survived the wipe would have been heard by now.
  RunFrames(3);
  EXPECT_THAT(sounds.Take(), testing::Not(testing::Contains("Mus/StartWave")));
}

TEST_F(RaidTest, LeavingTheSelectableStateStopsTheStartOfWaveCueAndNothingElse) {
  ::test::PostedSounds sounds;
  const Ref<IslandGameplayManager> manager = Make<IslandGameplayManager>();
  // The state tree, the selectable state and the notification manager are wired before OnAwake,
  // which reads them from the manager.
  manager->states = manager->sceneObject->AddComponent<IslandStateTree>();
  const Ref<State> selectable = Make<State>(manager->transform);
  selectable->OnGameAwake();
  manager->states->Selectable = selectable;
  manager->notificationManager = Make<IslandUINotificationManager>(manager->transform);
  const Ref<RaidDriver> driver = Make<RaidDriver>(manager->transform);
  driver->OnAwake(manager);
  EXPECT_EQ(driver->notifications, manager->notificationManager);
  selectable->SetActive(true);
  // Entering the state must not post the stop; taking the sounds here also empties the list for
  // the exact checks that follow.
  EXPECT_THAT(sounds.Take(), testing::Not(testing::Contains("Stop Mus/StartWave")));
  // Every time the level leaves it: the end of the level, and a replay that starts it again.
  for (int time = 0; time < 2; ++time) {
    selectable->SetActive(false);
    // ElementsAre demands exactly this one sound, so both a second stop and a stop of some other
    // cue would fail.
    EXPECT_THAT(sounds.Take(), testing::ElementsAre("Stop Mus/StartWave"));
    selectable->SetActive(true);
  }
  // A driver gone no longer listens.
  Destroy(driver->sceneObject);
  // Destruction takes effect with the frame; without it the driver would still be listening when
  // the state is left.
  RunFrames(1);
  selectable->SetActive(false);
  EXPECT_THAT(sounds.Take(), testing::IsEmpty());
  Destroy(manager->sceneObject);
}

// A load's count is held between 1 and what the biggest ship can carry, worked out from deck area
// over the area of one raider.
TEST_F(RaidTest, ALoadNeverOutgrowsTheBiggestShipNorFallsBelowOne) {
  const Ref<Raid> raid = Make<Raid>();
  raid->defaultShips = {Assets::Template<Longship>("LongshipSmall"),
                        Assets::Template<Longship>("LongshipLarge")};
  const Ref<ShipLoad> load = Make<ShipLoad>();
  load->vikingRef = Make<VikingReference>();
  load->vikingRef->viking = Assets::Template<Agent>("Sword");
  // The cap uses the larger of the two ships. The case of 5 stays 5 only as long as this comes to
  // at least 5.
  const int fits = RoundToInt(raid->defaultShips[1]->area() / load->vikingRef->viking->Area());
  const struct {
    int wanted, count;
  } cases[] = {{0, 1}, {-3, 1}, {5, 5}, {fits, fits}, {1000, fits}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wanted);
    Raid::RaidModifier::SetLoadCount(*raid, *load, c.wanted);
    EXPECT_EQ(load->count, c.count);
  }
}

// The multiplier goes up by one per call and wraps from 5 to 1, so the six calls, starting at 1,
// give 2, 3, 4, 5, 1, 2.
TEST_F(RaidTest, TheBountyMultiplierStepsFromOneToFiveAndBack) {
  std::vector<float> seen;
  for (int i = 0; i < 6; ++i) {
    Raid::RaidModifier::ModRaidMultiplier();
    seen.push_back(Raid::bountyMultiplier);
  }
  EXPECT_EQ(seen, (std::vector<float>{2, 3, 4, 5, 1, 2}));
  // The multiplier is static and outlives the test. Left at 2, it would carry over into whatever
  // runs next in the same process.
  Raid::bountyMultiplier = 1;
}

TEST_F(RaidTest, TheShipsHoldTwoNineAndNineteenSwordsmenSmallestFirst) {
  const float swordsman = Assets::Template<Agent>("Sword")->Area();
  // Reads the raid template itself, so changing its ship list, the ships' areas or the swordsman's
  // area changes these numbers.
  const Ref<Raid> raid = Assets::Template<Raid>("Raid");
  std::vector<int> crews;
  for (const Ref<Longship>& ship : raid->defaultShips)
    crews.push_back(RoundToInt(ship->area() / swordsman));
  // Comparing whole vectors checks the order too: the list must run from the smallest ship to the
  // largest.
  EXPECT_EQ(crews, (std::vector<int>{2, 9, 19}));
}

TEST_F(RaidTest, AnIslandsRaidIsPlacedOnItsBeachesTheSameWayEveryTime) {
  Scenes::Load("Modules");
  // Each call builds and runs its own trial, so the second plan owes nothing to the first. Checks
  // inside must stay EXPECT, because a failing ASSERT returns nothing and this lambda has to
  // return a plan.
  const auto generate = [] {
    lab::IslandTrial trial({.seed = 4,
                            .size = {9, 2, 9},
                            .minimumBeach = 6,
                            .coinTarget = 9,
                            .waves = 3,
                            .bountyPerWave = 21,
                            .enemies = {"Sword", "SwordShield"}});
    trial.Run();
    const Ref<Raid> raid = trial.island()->raid;
    std::vector<float> plan;
    // Negative until a wave has been seen, so the first wave is not measured against a start that
    // does not exist.
    float lastStart = -1;
    for (const Ref<Wave>& wave : raid->waves) {
      // Each wave starts at least the least spacing after the one before.
      if (lastStart >= 0) EXPECT_GE(wave->waveStartTime - lastStart, 20);
      lastStart = wave->waveStartTime;
      plan.push_back(wave->waveStartTime);
      for (const Ref<ShipGroup>& group : wave->shipGroups) {
        for (const Ref<Landing>& landing : group->landings) {
          EXPECT_TRUE(landing->placed);
          // The ship chosen must have room for its whole crew; the small margin allows for
          // rounding in the two areas.
          EXPECT_GE(landing->shipPrefab->area(), landing->agentArea() - 1e-4f);
          plan.push_back(landing->pos().x);
          plan.push_back(landing->pos().z);
        }
      }
    }
    EXPECT_EQ(raid->numWaves(), 3);
    // Three waves at 21 each make 63, which the raid may exceed but not fall short of.
    EXPECT_GE(raid->bounty(), 3 * 21);
    return plan;
  };
  // The floats are compared exactly: the same seed must give the same starts and positions to the
  // last bit.
  EXPECT_EQ(generate(), generate());
}

/// Where a placed landing's hull lies once beached, seen from above: the ship's hull box, its bow
/// on the landing point and its middle half a ship out along the landing's way out to sea.
Mat4 BeachedHull(const Landing& landing) {
  // Inactive objects are searched too, so the hull is found even if its object is switched off in
  // the prefab.
  const Ref<BoxCollider> hull =
      landing.shipPrefab->GetComponentInChildren<BoxCollider>(Inactive::Include);
  const Vec3 size = hull->Size();
  const Vec3 middle = landing.pos() + landing.dir * (0.5f * landing.shipPrefab->length());
  // The matrix turns a unit cube into the hull's footprint. Its height is fixed at 1 whatever the
  // hull's own, since only the view from above matters.
  return Trs(middle, LookRotation(landing.dir, kUp), Vec3(size.x, 1, size.z));
}

// Many waves of big crews on small islands crowd their beaches; still no ship may come to rest
// in another, however late its wave comes.
TEST_F(RaidTest, NoTwoBeachedHullsOverlap) {
  Scenes::Load("Modules");
  const struct {
    int seed;
    Vec3Int size;
    int waves, bounty;
  } cases[] = {{3, {7, 2, 7}, 8, 60}, {11, {9, 2, 9}, 12, 90}, {15, {8, 3, 8}, 10, 120}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    lab::IslandTrial trial({.seed = c.seed,
                            .size = c.size,
                            .minimumBeach = 6,
                            .coinTarget = 9,
                            .waves = c.waves,
                            .bountyPerWave = c.bounty,
                            .enemies = {"Sword", "Tank"}});
    trial.Run();
    // Ships of all waves go into one list, so a late ship is also compared with those that beached
    // long before it.
    std::vector<Ref<Landing>> placed;
    for (const Ref<Wave>& wave : trial.island()->raid->waves)
      for (const Ref<ShipGroup>& group : wave->shipGroups)
        for (const Ref<Landing>& landing : group->landings) placed.push_back(landing);
    // Guards against a pass by default: with too few ships there would be hardly a pair to
    // compare.
    ASSERT_GT(placed.size(), 4u);
    for (size_t a = 0; a < placed.size(); ++a) {
      // Starting at a + 1 takes each pair once and never a ship with itself; five ships give ten
      // pairs.
      for (size_t b = a + 1; b < placed.size(); ++b) {
        EXPECT_FALSE(
            Intersections::OrientedBoxBox(BeachedHull(*placed[a]), BeachedHull(*placed[b])))
            << "ships " << a << " and " << b << " of " << placed.size();
      }
    }
  }
}

/// The height of the island's drawn ground under a point, its turf, sand and rock, which runs on
/// past the walkable mesh down into the water; none where there is only sea.
std::optional<float> DrawnGround(const std::vector<Ref<MeshCollider>>& land, Vec3 at) {
  std::optional<float> top;
  for (const Ref<MeshCollider>& collider : land) {
    // The ray starts at height 5 and reaches down to -5, so ground outside that range is not
    // found.
    if (const RaycastHit hit = collider->Raycast(Ray(Vec3(at.x, 5, at.z), -kUp), 10))
      top = std::max(top.value_or(hit.point.y), hit.point.y);
  }
  // The highest hit wins: turf at 0.5 over rock at 0.2 gives 0.5. With no hit at all the result
  // stays empty.
  return top;
}

// A ship that has sailed in lies off the shore: its bow on the beach and the rest of its hull, its
// middle and its stern, out on the water, whatever the ship's size and wherever the raid put it.
TEST_F(RaidTest, ABeachedHullLiesInTheWaterWithItsBowOnTheShore) {
  const struct {
    int seed;
    Vec3Int size;
  } cases[] = {{7, {9, 2, 9}}, {3, {7, 2, 7}}, {15, {8, 3, 8}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    const Ref<SceneObject> loop = PlayRaid({.seed = c.seed,
                                            .size = c.size,
                                            .minimumBeach = 6,
                                            .coinTarget = 9,
                                            .waves = 3,
                                            .bountyPerWave = 60,
                                            .enemies = {"Sword", "Tank"}});
    const Ref<Island> island = trial->island();
    std::vector<Ref<Longship>> ships;
    for (const Ref<Wave>& wave : island->raid->waves)
      for (const Ref<ShipGroup>& group : wave->shipGroups)
        for (const Ref<Landing>& landing : group->landings) {
          // Ships are launched straight from their landings, without waiting for the raid's clock
          // to reach their waves.
          ships.push_back(landing->Launch());
          // Just short of 1, the end of the way in, so the next frames bring the ship ashore by
          // its own movement rather than by setting it there.
          ships.back()->interpolator = 0.999f;
        }
    RunFrames(2);
    // The drawn land, as a player sees where the water begins.
    std::vector<Ref<MeshCollider>> land;
    for (const Ref<MeshRenderer>& renderer : island->GetComponentsInChildren<MeshRenderer>()) {
      const std::string& name = renderer->sceneObject->Name();
      if (name != "Grass" && name != "Cliffs") continue;
      // The drawn mesh goes on a separate object with its own collider, which leaves the island's
      // objects as they were. World scale is copied into local scale, which agree only while the
      // copy has no parent.
      const Ref<SceneObject> copy = SceneObject::Create("Drawn " + name);
      copy->transform->SetPosition(renderer->transform->Position());
      copy->transform->SetRotation(renderer->transform->Rotation());
      copy->transform->SetLocalScale(renderer->transform->WorldScale());
      land.push_back(copy->AddComponent<MeshCollider>());
      land.back()->SetSharedMesh(renderer->GetComponent<MeshFilter>()->mesh);
    }
    // One mesh of turf and one of cliffs; if either were missing, the sea checks below could pass
    // for want of ground.
    ASSERT_EQ(land.size(), 2u);
    ASSERT_GT(ships.size(), 2u);
    for (const Ref<Longship>& ship : ships) {
      ASSERT_GE(ship->interpolator, 1);
      const Ref<BoxCollider> hull = ship->GetComponentInChildren<BoxCollider>(Inactive::Include);
      const Vec3 middle = hull->transform->TransformPoint(hull->Center());
      // Half the hull along its own z axis, in world space: added to the middle it gives the bow,
      // subtracted the stern.
      const Vec3 half = hull->transform->TransformVector(Vec3(0, 0, 0.5f * hull->Size().z));
      const Vec3 bow = middle + half, stern = middle - half;
      const auto under = [&](Vec3 at) {
        // Open sea has no ground, which counts as infinitely deep and so always below the water
        // level.
        return DrawnGround(land, at).value_or(-std::numeric_limits<float>::infinity());
      };
      EXPECT_LT(under(middle), Constants::waterLevel)
          << fmt::format("the middle of the hull at {}", middle);
      EXPECT_LT(under(stern), Constants::waterLevel) << fmt::format("the stern at {}", stern);
      // Dry ground within a tenth of a hull's length of the bow.
      bool ashore = false;
      // Since half is half a hull, 2 * t * half is t hull lengths. The loop feels from a tenth of
      // a hull behind the bow to a tenth ahead, and one dry point is enough.
      for (float t = -0.1f; t <= 0.1f; t += 0.02f)
        ashore |= under(bow + 2.0f * t * half) > Constants::waterLevel;
      EXPECT_TRUE(ashore) << fmt::format("the bow at {}", bow);
      // The beach that the raid kept for the hull when it placed the ship is where the hull lies:
      // kept up the beach instead, it would turn away later ships that had room beside it.
      const Landing::ColCube& kept = ship->landing()->standCube;
      // Tells whether a point lies within the kept box seen from above. The point is first moved
      // to the height of the box's centre, because height in these boxes stands for time; in the
      // box's own space its sides are then at -0.5 and 0.5.
      const auto keeps = [&kept](Vec3 at) {
        const Vec3 in =
            MultiplyPoint(Inverse(kept.mat), Vec3(at.x, MultiplyPoint(kept.mat, Vec3(0)).y, at.z));
        return std::abs(in.x) <= 0.5f && std::abs(in.z) <= 0.5f;
      };
      // Checked a tenth of a hull inside each end, which leaves a little play in where the ship
      // comes to rest.
      EXPECT_TRUE(keeps(bow - 0.2f * half)) << fmt::format("behind the bow at {}", bow);
      EXPECT_TRUE(keeps(stern + 0.2f * half)) << fmt::format("before the stern at {}", stern);
      // 0.6 of half a hull is three tenths of its length past the bow, and that must already lie
      // outside the kept box.
      EXPECT_FALSE(keeps(bow + 0.6f * half)) << fmt::format("up the beach from {}", bow);
    }
    // The copies belong to neither the loop nor the trial, so EndRaid would leave them in the
    // scene for the next case.
    for (const Ref<MeshCollider>& collider : land) Destroy(collider->sceneObject);
    EndRaid(loop);
  }
}

TEST_F(RaidTest, PlayingSpawnsEveryShipHiddenWithItsCrewSpreadBowward) {
  const Ref<SceneObject> loop = PlayRaid();
  const Ref<Island> island = trial->island();
  int ships = 0;
  for (const Ref<Wave>& wave : island->raid->waves) {
    for (const Ref<ShipGroup>& group : wave->shipGroups) {
      for (const Ref<Landing>& landing : group->landings) {
        const Ref<Longship> ship = landing->spawnedShip;
        ASSERT_TRUE(ship);
        ++ships;
        EXPECT_FALSE(ship->sceneObject->IsActiveInHierarchy());
        EXPECT_EQ(ship->numVikings(), landing->agentCount());
        const Vec3 e = ship->navigationMesh->bounds.extents;
        const float n = static_cast<float>(ship->numVikings());
        for (int k = 0; k < ship->numVikings(); ++k) {
          // The 1.5 moves everyone towards the bow, and the clamp keeps the last on deck. With n =
          // 4 and e.z = 1 the crew stand at -0.25, 0.25, 0.75 and 1.
          const float z = -e.z + 2 * e.z * Clamp01((static_cast<float>(k) + 1.5f) / n);
          const Ref<Agent> raider = ship->agents.at(k);
          EXPECT_NEAR(raider->navPos.Pos().z, z, 0.02f);
          EXPECT_FALSE(raider->navPos.OnMain());
          EXPECT_EQ(raider->squad, group->squad());
        }
      }
    }
  }
  EXPECT_GT(ships, 1);
  // Only the raid is wiped here, not the whole island, so its waves and landings are still there
  // to be looked at.
  for (Routine<GenInfo> wipe = island->raid->OnIslandWipe(island); wipe.Step();) {
  }
  // The ships are gone only after a frame has run.
  RunFrames(1);
  for (const Ref<Wave>& wave : island->raid->waves) {
    for (const Ref<ShipGroup>& group : wave->shipGroups) {
      for (const Ref<Landing>& landing : group->landings) EXPECT_FALSE(landing->spawnedShip);
    }
  }
  // This wipes the raid a second time, which therefore has to work on landings that have no ship
  // left.
  EndRaid(loop);
}

// The leap from the bow is asked first, then the step off the ship, then the torches; and the
// deck has its corpses ready for the crew before the ship sails.
TEST_F(RaidTest, ACrewLeapsBeforeItStepsOffAndBurnsAfterwardsOnADeckReadyForItsDead) {
  const Ref<SceneObject> loop = PlayRaid();
  const Ref<Island> island = trial->island();
  int crews = 0;
  for (const Ref<Wave>& wave : island->raid->waves) {
    for (const Ref<ShipGroup>& group : wave->shipGroups) {
      for (const Ref<Landing>& landing : group->landings) {
        const Ref<Longship> ship = landing->spawnedShip;
        ASSERT_TRUE(ship);
        const Ref<CorpseManager> corpses = ship->navigationMesh->GetComponent<CorpseManager>();
        ASSERT_TRUE(corpses);
        EXPECT_EQ(corpses->corpseCount, ship->numVikings());
        // Ten laid by, besides the one the crew's kind took up when it was made.
        int laidBy = 0;
        for (const Ref<CorpseObject>& object :
             corpses->sceneObject->GetComponentsInChildren<CorpseObject>(Inactive::Include))
          laidBy += object->sceneObject->IsActiveSelf() ? 0 : 1;
        // Counted by the objects' own active flag: those laid by are switched off, and the one
        // already in use is left out.
        EXPECT_EQ(laidBy, CorpseManager::kPrecacheBatch);
        for (const Ref<Agent>& raider : ship->agents) {
          const std::vector<IBrainAction*>& actions = raider->brain->actions;
          const auto at = [&](IBrainAction* action) {
            // The place in the list is the order of asking. An action that is missing gives the
            // list's length.
            return std::find(actions.begin(), actions.end(), action) - actions.begin();
          };
          // Taken as IBrainAction pointers because the list holds those; a class with several
          // bases can have a different address for each, so comparing must happen on the same
          // base.
          IBrainAction* leap = raider->GetComponent<DisembarkAttack>().Get();
          IBrainAction* pirate = raider->GetComponent<Pirate>().Get();
          IBrainAction* arsonist = raider->GetComponent<Arsonist>().Get();
          ASSERT_TRUE(leap && pirate && arsonist);
          EXPECT_EQ(at(leap), 0);
          EXPECT_EQ(at(pirate), 1);
          EXPECT_EQ(at(arsonist), 2);
          // The pirate component serves twice, as the second action and as the brain's standing
          // order, here compared through its other base.
          EXPECT_EQ(raider->brain->order,
                    static_cast<IAgentOrder*>(raider->GetComponent<Pirate>().Get()));
          ++crews;
        }
      }
    }
  }
  EXPECT_GT(crews, 1);
  EndRaid(loop);
}

TEST_F(RaidTest, ALoadStandsInABlockTwiceAsDeepAsWideAndAWaveTakesItsHueFromItsMinute) {
  const Ref<ShipLoad> load = Make<ShipLoad>();
  const struct {
    int count;
    Vec3 size;
  } cases[] = {{1, {1, 0, 1}}, {10, {2, 0, 5}}, {3, {1, 0, 3}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    load->count = c.count;
    // Extents are half sizes, hence the doubling. The ratio is met as nearly as whole men allow:
    // ten stand 2 wide and 5 deep, three stand 1 wide and 3 deep.
    const Vec3 size = load->bounds().extents * 2.0f;
    EXPECT_LT(Distance(size, c.size * load->agentDiameter()), 1e-5f);
  }
  EXPECT_EQ(load->agentName(), "No Agent");
  EXPECT_EQ(load->bounty(), 0);
  const Ref<Wave> wave = Make<Wave>();
  wave->waveStartTime = 30;
  const Color half = wave->color();
  wave->waveStartTime = 90;
  // The hue repeats every 60 s: 30 and 90 are both half past a minute, while 45 is three quarters
  // and differs.
  EXPECT_EQ(wave->color(), half);
  wave->waveStartTime = 45;
  EXPECT_NE(wave->color(), half);
}

/// The ship's way in and beached hull as boxes in space and time.
TEST(LandingBoxes, HullsOnOneSpotAlwaysMeetWaysInAtOtherTimesDoNot) {
  using ColCube = Landing::ColCube;
  const Vec3 out(0, 0, 1);
  // Two ships beached at the same point meet however far apart they arrive.
  const ColCube early(out, Vec3(0), 1, 0.3f, 0.1f * 10, Landing::kStandTop);
  // Time is the height, a tenth of a unit to the second, so these hulls begin at heights 1 and 30.
  // Both reach up to the same top, which makes the early one still lie there when the late one
  // arrives.
  const ColCube late(out, Vec3(0), 1, 0.3f, 0.1f * 300, Landing::kStandTop);
  EXPECT_TRUE(early.CheckBox(late));
  // Two ways in that cross in space, a minute apart in time, do not.
  const ColCube first(Vec3(-5, 0.1f * 0, 0), Vec3(5, 0.1f * 30, 0), 0.3f, 1);
  // The paths cross over the origin, where the first is at height 1.5 and this one at 7.5.
  const ColCube second(Vec3(0, 0.1f * 60, -5), Vec3(0, 0.1f * 90, 5), 0.3f, 1);
  EXPECT_FALSE(first.CheckBox(second));
  // Passes the origin at height 1.5, just when the first way in does, so the two boxes meet.
  const ColCube same(Vec3(0, 0.1f * 10, -5), Vec3(0, 0.1f * 20, 5), 0.3f, 1);
  EXPECT_TRUE(first.CheckBox(same));
}

TEST(LandingTravel, WithoutTheHazeAShipStartsSixOutAndFleesAtItsOwnSpeed) {
  // The direction points to the shore, so the start lies 6 back along it: z = 2 + 6 = 8. At speed
  // 0.6 that takes 10 s, and fleeing at 0.3 takes 20, twice as long.
  const Landing::ShipTravel travel(Vec3(1, 0, 2), Vec3(0, 0, -1), 0.6f, 0.3f, {});
  EXPECT_FLOAT_EQ(travel.startPos.z, 8);
  EXPECT_FLOAT_EQ(travel.distance, 6);
  EXPECT_FLOAT_EQ(travel.duration, 10);
  EXPECT_FLOAT_EQ(travel.fleeDuration, 2 * travel.duration);
}

}  // namespace
}  // namespace skerwind::test
