/*
 * Checks raid plans on two levels: the plain plan data, from ship loads through ships, groups and
 * waves up to a raid, and the board of scene tokens that is exported into that data. The fixtures
 * build small scenes from YAML, and the raider handles they keep stay empty until a bench has been
 * spawned. Bounty, head count and validity are followed upwards from one load to the whole raid.
 * On the board, a token's place stands for plan values: depth gives the launch time, and closeness
 * across the wave gives the grouping. The last test loads a whole scene and checks that its waves
 * export as valid plans.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>

#include "engine/content/assets.h"
#include "engine/content/scenes.h"
#include "engine/gfx/gizmos.h"
#include "game/devtools/raid_board_editor.h"
#include "game/squads/core/squad.h"
#include "game/squads/planning/raid_def.h"
#include "game/squads/planning/raid_planning_board.h"
#include "game/units/agent.h"
#include "game/world/ships/longship.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using namespace engine;

/// Raider kinds as the board's scene has them, never switched on: a swordsman worth 10 and a
/// militiaman who is no raider.
constexpr std::string_view kKinds = R"(
  - name: Kinds
    active: false
    children:
      - name: Sword
        extends: Sword
        components:
          VikingReference: {bounty: 10, type: Sword, viking: .}
          VikingAgent: {vikingReference: .}
      - {name: Farmer, extends: Militia}
)";

// Fixture for the plan data. Call `Bench` before using `sword` or `farmer`, since `Load` takes the
// handle as it is at that moment.
class RaidPlan : public test::EngineTest {
 protected:
  /// A bench holding the kinds and, below them, `board`, written as the children of a template.
  Ref<SceneObject> Bench(std::string_view board = "") {
    // `kKinds` and `board` are spliced in one after the other as items of the same `children`
    // list, so a `board` must start with a newline and indent its items by two spaces, as `kKinds`
    // does.
    bench = Spawn(fmt::format("name: Bench\nchildren:{}{}", kKinds, board));
    sword = bench->transform->Find("Kinds/Sword")->GetComponent<Agent>();
    farmer = bench->transform->Find("Kinds/Farmer")->GetComponent<Agent>();
    return bench;
  }

  // The kind is passed through unchecked, so an agent without a bounty, or an empty handle, can be
  // loaded too.
  ShipLoadDef Load(Ref<Agent> kind, int count) const {
    return {.squadPrefab = Assets::Template<Squad>("VikingSquad"),
            .agentPrefab = kind,
            .numAgents = count};
  }
  // `delay` is in seconds from the start of the wave; it is stored as given, negative values
  // included.
  ShipDef Ship(float delay, std::vector<ShipLoadDef> load) const {
    return {.delayTime = delay,
            .shipPrefab = Assets::Template<Longship>("LongshipMedium"),
            .load = std::move(load)};
  }

  Ref<SceneObject> bench;
  // Point at the agents inside the current bench, not at templates, and are replaced by each call
  // of `Bench`.
  Ref<Agent> sword, farmer;
};

// The figures fit a padding of launch span + 20 + a tenth of the bounty. Five swordsmen at 10 make
// 50, so a wave takes 8 + 20 + 5 = 33 seconds, and the two waves together 66.
TEST_F(RaidPlan, TwoWavesOfFiftyLaunchedOverEightSecondsLast66Seconds) {
  Bench();
  // Makes a new `WaveDef` on every call, so the raid's two waves are separate objects with equal
  // contents.
  const auto wave = [&] {
    auto made = std::make_shared<WaveDef>();
    made->shipGroups = {{{Ship(0, {Load(sword, 3)})}}, {{Ship(8, {Load(sword, 2)})}}};
    return made;
  };
  RaidDef raid;
  raid.waves = {wave(), wave()};
  EXPECT_EQ(raid.waves[0]->GetBounty(), 50);
  EXPECT_FLOAT_EQ(raid.waves[0]->duration(), 8);
  EXPECT_FLOAT_EQ(raid.waves[0]->timePadding(), 33);
  EXPECT_EQ(raid.GetBounty(), 100);
  EXPECT_FLOAT_EQ(raid.GetDuration(), 66);
  EXPECT_TRUE(raid.IsValid());
  EXPECT_FLOAT_EQ(raid.maxTimeToCallNext, 15);
  // An empty wave has no launch span; an empty raid is valid and takes no time.
  EXPECT_FLOAT_EQ(WaveDef{}.duration(), 0);
  // With no launch span and no bounty, just the constant 20 of the padding is left.
  EXPECT_FLOAT_EQ(WaveDef{}.timePadding(), 20);
  EXPECT_TRUE(RaidDef{}.IsValid());
  EXPECT_FLOAT_EQ(RaidDef{}.GetDuration(), 0);
}

// Each case changes one thing in a sound ship and expects the same verdict from the ship, its
// group, its wave and the raid. An empty list of loads is accepted, while a load that is present
// must have a squad, a raider and a head count above zero.
TEST_F(RaidPlan, AMissingShipANegativeDelayOrAnEmptyLoadSpoilsTheWholeRaid) {
  Bench();
  const struct {
    std::string_view what;
    std::function<void(ShipDef&)> spoil;
    bool valid;
  } cases[] = {
      {"as planned", [](ShipDef&) {}, true},
      {"no longship", [](ShipDef& ship) { ship.shipPrefab = {}; }, false},
      {"launched before its wave", [](ShipDef& ship) { ship.delayTime = -1; }, false},
      {"launched with its wave", [](ShipDef& ship) { ship.delayTime = 0; }, true},
      {"nobody aboard", [](ShipDef& ship) { ship.load[0].numAgents = 0; }, false},
      {"no squad", [](ShipDef& ship) { ship.load[0].squadPrefab = {}; }, false},
      {"no raider", [](ShipDef& ship) { ship.load[0].agentPrefab = {}; }, false},
      {"no load at all", [](ShipDef& ship) { ship.load.clear(); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for every case, so that one case's damage does not carry over into the next.
    ShipDef ship = Ship(4, {Load(sword, 2)});
    c.spoil(ship);
    EXPECT_EQ(ship.IsValid(), c.valid);
    auto wave = std::make_shared<WaveDef>();
    // The group takes a copy of `ship`, so the change has to be made before this line. The sound
    // ship in front of it shows that one good ship does not make up for a bad one.
    wave->shipGroups = {{{Ship(0, {Load(sword, 1)}), ship}}};
    RaidDef raid;
    // The empty wave at the front must not spoil the raid, or the cases expected to be valid would
    // fail.
    raid.waves = {std::make_shared<WaveDef>(), wave};
    EXPECT_EQ(wave->shipGroups[0].IsValid(), c.valid);
    EXPECT_EQ(wave->IsValid(), c.valid);
    EXPECT_EQ(raid.IsValid(), c.valid);
  }
}

// Bounty and head count are summed separately: three farmers add 0 and two swordsmen 20, yet all 5
// are counted. The second ship's four farmers raise the group to 9 agents and leave its bounty at
// 20.
TEST_F(RaidPlan, RaidersWhoAreNoRaidersBringNoBountyButStillSail) {
  Bench();
  const ShipDef ship = Ship(0, {Load(farmer, 3), Load(sword, 2)});
  EXPECT_EQ(ship.load[0].GetBounty(), 0);
  EXPECT_EQ(ship.GetBounty(), 20);
  EXPECT_EQ(ship.GetAgentCount(), 5);
  EXPECT_TRUE(ship.IsValid());
  const ShipGroupDef group{{ship, Ship(2, {Load(farmer, 4)})}};
  EXPECT_EQ(group.GetAgentCount(), 9);
  EXPECT_EQ(group.GetBounty(), 20);
}

TEST_F(RaidPlan, APlanKeptAsDataReadsBackItsWaves) {
  // The names after `$` refer to templates, which the loaded plan holds as resolved objects. The
  // 30 differs from the 15 a new `RaidDef` starts with, so the check below shows that the value
  // was really read.
  AddContent("data", R"(
name: Plans/Test
class: SpecificRaidPlan
raidDef:
  maxTimeToCallNext: 30
  waves:
    - shipGroups:
        - ships:
            - {delayTime: 4, shipPrefab: $LongshipSmall, load: [{squadPrefab: $VikingSquad, agentPrefab: $Sword, numAgents: 5}]}
)");
  const Ref<SpecificRaidPlan> plan = Assets::Get<SpecificRaidPlan>("Plans/Test");
  ASSERT_TRUE(plan);
  EXPECT_FLOAT_EQ(plan->raidDef->maxTimeToCallNext, 30);
  ASSERT_EQ(plan->raidDef->waves.size(), 1u);
  const ShipDef& ship = plan->raidDef->waves[0]->shipGroups.at(0).ships.at(0);
  EXPECT_EQ(ship.shipPrefab->Name(), "LongshipSmall");
  EXPECT_EQ(ship.GetAgentCount(), 5);
  // The bounty of 10 belongs to the `VikingReference` that the bench adds to its own swordsman,
  // and this plan names the template directly.
  EXPECT_EQ(ship.GetBounty(), 0);  // the plain template is no raider
  EXPECT_TRUE(plan->raidDef->IsValid());
}

// The board.

void ExpectBox(const Bounds& box, Vec3 center, Vec3 size) {
  // Compares axis by axis with a tolerance, because the centres and sizes come from float sums
  // that need not match exactly.
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(box.center[axis], center[axis], 1e-6f) << "axis " << axis;
    EXPECT_NEAR(box.Size()[axis], size[axis], 1e-6f) << "axis " << axis;
  }
}

// Adds a planning board with a single wave to the bench, so the swordsman and farmer can be used
// as crews here as well.
class RaidBoard : public RaidPlan {
 protected:
  // `ships` is the text that follows `children:`, either nothing or what `Ships` returns. Doubled
  // braces come out as single ones here, and `Bench` inserts the result as an argument, so they
  // are not parsed a second time.
  Ref<RaidWaveToken> Wave(std::string_view ships) {
    Bench(fmt::format(R"(
  - name: Board
    components: {{RaidPlanningBoard: , RaidSquadDef: {{squadPrefab: $VikingSquad}}}}
    children:
      - name: Wave
        components: {{RaidWaveToken: }}
        children:{})",
                      ships));
    return bench->GetComponentInChildren<RaidWaveToken>();
  }

  /// Ships without a list of longships, at these local positions.
  static std::string Ships(std::initializer_list<Vec3> places) {
    if (places.size() == 0) return " []";
    std::string yaml;
    // The indentation has to match the wave's `children` in `Wave`. The height of each place is
    // dropped and written as 0.
    for (const Vec3& at : places)
      yaml += fmt::format(
          "\n          - {{name: Ship, position: [{}, 0, {}], components: "
          "{{RaidShipToken: }}}}",
          at.x, at.z);
    return yaml;
  }
};

// The gap is measured between hull sides, not centres: 1.2 apart leaves 0.6 and splits the ships,
// while 1.0 leaves 0.4 and keeps them together. The negative case shows that the order of the
// tokens does not matter, and the 0 case that overlapping hulls still group.
TEST_F(RaidBoard, ShipsCloseAcrossTheWaveSailAsOneGroup) {
  // No ship list: each hull has a radius of 0.3, so the gap between ships 1 apart is 0.4.
  const struct {
    float secondX;
    size_t groups;
  } cases[] = {{1.0f, 1}, {1.2f, 2}, {-1.2f, 2}, {0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.secondX);
    const Ref<RaidWaveToken> wave = Wave(Ships({{0, 0, 0}, {c.secondX, 0, 0}}));
    EXPECT_EQ(wave->GetGroupedShips().size(), c.groups);
    // The next `Wave` overwrites `bench`, so the old scene has to be destroyed through it first.
    Destroy(bench);
    RunFrames();
  }
  EXPECT_TRUE(Wave("")->GetGroupedShips().empty());
}

TEST_F(RaidBoard, AWaveExportsEachGroupFromItsCentreShipOutwards) {
  // Worked by hand: x -1, -0.5 and 0 lie 0.1 closer than their hulls and form a group whose mean
  // is -0.5; -1 and 0 are as far from it, so x order breaks the tie. x 3 is a group alone.
  // Launch times are local z × 4.
  const Ref<RaidWaveToken> wave = Wave(Ships({{0, 0, 0.5f}, {3, 0, 2}, {-0.5f, 0, 0}, {-1, 0, 1}}));
  const WaveDef def = wave->GetWaveDef();
  ASSERT_EQ(def.shipGroups.size(), 2u);
  std::vector<float> first, second;
  for (const ShipDef& ship : def.shipGroups[0].ships) first.push_back(ship.delayTime);
  for (const ShipDef& ship : def.shipGroups[1].ships) second.push_back(ship.delayTime);
  // The centre ship at x -0.5 has z 0 and launches at 0; then x -1 with z 1 gives 4, and x 0 with
  // z 0.5 gives 2. The order thus follows distance from the group's mean and not launch time.
  EXPECT_THAT(first, testing::ElementsAre(0, 4, 2));
  EXPECT_THAT(second, testing::ElementsAre(8));
  // The span runs across both groups, from the earliest launch at 0 to the lone ship's at 8.
  EXPECT_FLOAT_EQ(def.duration(), 8);
  EXPECT_FLOAT_EQ(wave->duration(), 8);
  // Without longships the export is no valid plan.
  EXPECT_FALSE(def.IsValid());
}

TEST_F(RaidBoard, DepthOnTheBoardIsLaunchTimeInWholeSeconds) {
  const Ref<RaidWaveToken> wave = Wave(Ships({{0, 0, 0.3f}}));
  const Ref<RaidShipToken> ship = wave->GetShipTokens().at(0);
  // A depth of 0.3 is 1.2 seconds, read as 1.
  EXPECT_EQ(ship->localTime(), 1);
  EXPECT_EQ(ship->localTimeString(), "1 s");
  // Writing a time sets the depth to a quarter of it, so 11 gives 2.75. A negative time is held at
  // 0, the wave's start.
  const struct {
    int written;
    float z;
  } cases[] = {{5, 1.25f}, {-2, 0}, {0, 0}, {11, 2.75f}};
  for (const auto& c : cases) {
    ship->localTime(c.written);
    EXPECT_FLOAT_EQ(ship->transform->LocalPosition().z, c.z) << c.written;
  }
  // Outside any wave a ship has no launch time to write.
  ship->transform->SetParent(bench->transform);
  // Set again after the change of parent, so that the check starts from a known depth. Had the
  // write taken effect, z would be 1.25.
  ship->transform->SetLocalPosition(Vec3(0, 0, 0.3f));
  ship->localTime(5);
  EXPECT_FLOAT_EQ(ship->transform->LocalPosition().z, 0.3f);
  EXPECT_FALSE(ship->wave());
}

TEST_F(RaidBoard, ACrewTakesRoughlyTwiceAsManyRowsAsColumns) {
  const Ref<RaidWaveToken> wave = Wave(Ships({{0, 0, 0}}));
  const Ref<RaidAgentToken> crew =
      wave->GetShipTokens().at(0)->sceneObject->AddComponent<RaidAgentToken>();
  // Without a template a raider is 0.24 across. A count of 0 or less needs no room at all.
  const struct {
    int count, columns, rows;
  } cases[] = {{10, 2, 5}, {1, 1, 1}, {4, 1, 4}, {9, 2, 5}, {17, 3, 6}, {0, 0, 0}, {-3, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    crew->count = c.count;
    EXPECT_EQ(crew->columns(), c.columns);
    EXPECT_EQ(crew->rows(), c.rows);
    const Vec3 size = crew->bounds().Size();
    EXPECT_FLOAT_EQ(size.x, 0.24f * c.columns);
    EXPECT_FLOAT_EQ(size.z, 0.24f * c.rows);
    // With no columns, a division by their number would give an infinite or undefined size, hence
    // the check on the counts of 0 and below.
    EXPECT_TRUE(std::isfinite(size.x) && std::isfinite(size.z));
  }
  crew->count = 10;
  // Ten raiders fill the 2 by 5 grid exactly, so the area is ten squares of 0.24, or 0.576.
  EXPECT_FLOAT_EQ(crew->area(), 0.24f * 10 * 0.24f);
  EXPECT_EQ(crew->agentName(), "No Agent");
  EXPECT_EQ(crew->agentColor(), kWhite);
}

TEST_F(RaidBoard, AShipWithoutLongshipsOrWithAnEmptyListReadsAsNoShip) {
  const Ref<RaidWaveToken> wave = Wave(Ships({{0, 0, 0}}));
  const Ref<RaidShipToken> ship = wave->GetShipTokens().at(0);
  // Run twice, without a list and with an empty one, since both must fall back to the same default
  // hull.
  const auto expectNoShip = [&] {
    EXPECT_FALSE(ship->ship());
    EXPECT_EQ(ship->shipName(), "No Ship");
    EXPECT_FLOAT_EQ(ship->radius(), 0.3f);
    EXPECT_FLOAT_EQ(ship->length(), 0.7f);
    // The hull starts 0.4 ahead of the token: 0.4 plus half the length of 0.7 puts its middle at
    // 0.75, and its width is twice the radius of 0.3.
    ExpectBox(ship->shipBounds(), Vec3(0, 0, 0.75f), Vec3(0.6f, 0, 0.7f));
    EXPECT_FALSE(ship->GetShipDef().shipPrefab);
  };
  expectNoShip();
  EXPECT_EQ(ship->agentSummary(), "EMPTY");
  // A list as it is made holds no ship yet.
  const Ref<RaidShipList> list = ship->sceneObject->AddComponent<RaidShipList>();
  expectNoShip();
  ship->SetName();
  EXPECT_EQ(ship->Name(), "No Ship, 0 s, EMPTY");
  // The first of the list, whatever the crew.
  list->longships = {Assets::Template<Longship>("LongshipLarge"),
                     Assets::Template<Longship>("LongshipSmall")};
  EXPECT_EQ(ship->shipName(), "LongshipLarge");
  EXPECT_FLOAT_EQ(ship->radius(), 0.35f);
  EXPECT_FLOAT_EQ(ship->length(), 1.9f);
  // The drop area reaches 0.1 past the hull on every side: 2 × 0.35 + 0.2 = 0.9 wide and 1.9 + 0.2
  // = 2.1 long, around a middle at 0.4 + 0.95.
  ExpectBox(ship->localDropBounds(), Vec3(0, 0, 1.35f), Vec3(0.9f, 0, 2.1f));
}

TEST_F(RaidBoard, EditingTidiesNamesSnapsWavesAndArrangingOrdersTheShips) {
  const Ref<RaidWaveToken> wave = Wave(Ships({{1.5f, 0, 1.5f}, {-1.5f, 0, 0.5f}}));
  // Keeps the tokens in their first order, so `ships[0]` still means the six-second ship after
  // arranging has reordered the wave.
  const std::vector<Ref<RaidShipToken>> ships = wave->GetShipTokens();
  const Ref<RaidAgentToken> swords = ships[0]->sceneObject->AddComponent<RaidAgentToken>();
  swords->agent = sword;
  swords->count = 3;
  ships[0]->sceneObject->AddComponent<RaidAgentToken>();  // one raider of no kind
  wave->transform->SetPosition(Vec3(13, 0.4f, 26));
  ships[1]->transform->SetLocalPosition(Vec3(-1.5f, 0.7f, 0.5f));

  // The editor tells the board's parts, depth first, that their values changed.
  RaidBoardEditor::ValuesChanged(bench);
  // Waves snap to the nearest ten on x and z and drop to height 0, so 13 becomes 10 and 26 becomes
  // 30.
  EXPECT_EQ(wave->transform->Position(), Vec3(10, 0, 30));
  EXPECT_FLOAT_EQ(ships[1]->transform->LocalPosition().y, 0);
  // This 30 is the bounty of three swordsmen, and equals the wave's z by coincidence.
  EXPECT_EQ(wave->Name(), "Wave 30");
  EXPECT_EQ(ships[0]->Name(), "No Ship, 6 s, 3 Sword, 1 No Agent");
  EXPECT_EQ(ships[1]->Name(), "No Ship, 2 s, EMPTY");
  EXPECT_EQ(wave->bounty(), 30);
  EXPECT_EQ(wave->agentCount(), 4);
  // Launches at 2 and 6 seconds span 4, and the bounty of 30 adds 3 to the constant 20.
  EXPECT_FLOAT_EQ(wave->timePadding(), 4 + 20 + 3);

  // Arranging puts the earlier ship first and spreads the crews along the hull, each at the
  // middle of its share: the hull runs from 0.4 to 1.1 ahead of the token.
  RaidBoardEditor::Arrange(bench->GetComponentInChildren<RaidPlanningBoard>());
  EXPECT_EQ(wave->GetShipTokens(), (std::vector{ships[1], ships[0]}));
  // Shares are equal per crew, whatever the head count: 0.7 split in two gives 0.35 each, with
  // middles at 0.4 + 0.175 and 0.4 + 0.525.
  EXPECT_FLOAT_EQ(swords->depth, 0.575f);
  EXPECT_FLOAT_EQ(ships[0]->agents()[1]->depth, 0.925f);
  EXPECT_EQ(wave->transform->LocalPosition(), Vec3(0, 0, 30));  // at the board's centre line
  // The crew's bounds are in world space, so the depths of wave, ship and crew add up.
  EXPECT_FLOAT_EQ(swords->bounds().center.z, 30 + 1.5f + 0.575f);
}

TEST_F(RaidBoard, AShipIsDrawnWhiteInAWaveRedOutsideAndYellowWhenSelected) {
  const Ref<RaidWaveToken> wave = Wave(Ships({{0, 0, 1}}));
  const Ref<RaidShipToken> ship = wave->GetShipTokens().at(0);
  // Gathers the distinct colours of the ship's nearly opaque lines; fainter ones are left out so
  // that they cannot pass for a state colour.
  const auto colours = [&](Ref<SceneObject> selected) {
    std::set<std::tuple<float, float, float>> seen;
    const LineBatch batch = Gizmos::Collect({}, ship->sceneObject, selected);
    const Geometry& lines = batch.Lines();
    for (const uint32_t index : lines.indices) {
      const Color c = lines.colors[index];
      if (c.a > 0.99f) seen.insert({c.r, c.g, c.b});
    }
    return seen;
  };
  // Lines keep their colours in bytes.
  const auto has = [](const auto& seen, Color c) {
    return std::ranges::any_of(seen, [&](const auto& rgb) {
      const auto [r, g, b] = rgb;
      // The tolerance is wider than one byte step, 1/255 or about 0.004, so a rounded colour still
      // matches.
      return std::abs(r - c.r) < 0.01f && std::abs(g - c.g) < 0.01f && std::abs(b - c.b) < 0.01f;
    });
  };
  EXPECT_TRUE(has(colours({}), kWhite));
  EXPECT_TRUE(has(colours(ship->sceneObject), kYellow));
  EXPECT_FALSE(has(colours(ship->sceneObject), kWhite));
  ship->transform->SetParent(bench->transform);
  EXPECT_TRUE(has(colours({}), kRed));
  // A wave drawn while selected snaps to the grid.
  wave->transform->SetPosition(Vec3(4, 0, 6));
  // Called for its effect on the wave, and the lines it returns are dropped. Here 4 snaps down to
  // 0 and 6 up to 10.
  Gizmos::Collect({}, wave->sceneObject, wave->sceneObject);
  EXPECT_EQ(wave->transform->Position(), Vec3(0, 0, 10));
  // Measured from the snapped position, so the wave reaches at least 3.9 sideways and 5.9 ahead,
  // but not 4.1 sideways.
  EXPECT_TRUE(wave->Contains(Vec3(3.9f, 0, 15.9f)));
  EXPECT_FALSE(wave->Contains(Vec3(4.1f, 0, 12)));
}

TEST_F(RaidBoard, TheDevelopersSceneHoldsThreeValidWaves) {
  Scenes::Load("RaidPlanningBoard");
  RunFrames(2);
  const Ref<RaidPlanningBoard> board = RaidPlanningBoard::Instance();
  ASSERT_TRUE(board);
  ASSERT_EQ(board->waves.size(), 3u);
  RaidDef raid;
  for (const Ref<RaidWaveToken>& wave : board->waves) {
    SCOPED_TRACE(wave->Name());
    const WaveDef def = wave->GetWaveDef();
    EXPECT_TRUE(def.IsValid());
    // The token's name and the exported plan must agree on the bounty, so a stale name fails here.
    EXPECT_EQ(wave->Name(), fmt::format("Wave {}", def.GetBounty()));
    EXPECT_GE(def.shipGroups.size(), 2u);
    // A raid holds its waves by shared pointer, while the export is a local value, so it is copied
    // into one that outlives the loop.
    raid.waves.push_back(std::make_shared<WaveDef>(def));
  }
  EXPECT_TRUE(raid.IsValid());
  EXPECT_GT(raid.GetBounty(), 0);
}

}  // namespace
}  // namespace skerwind
