#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/gfx/mesh.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/raiders/raid/landing.h"
#include "game/units/agent.h"
#include "game/world/ships/longship.h"
#include "game/world/ships/squad_evacuation_location.h"
#include "support/engine_test.h"

namespace skerwind::test {
namespace {

/// A small longship sailing in along a straight way of `seconds`, without an island. The way is its
/// bow's: its hull, a unit long, lies with its middle half a unit further out to sea.
class LongshipTest : public ::test::EngineTest {
 protected:
  Ref<Longship> Sail(float seconds) {
    const Ref<Landing> landing = Make<Landing>();
    landing->shipTravel.startPos = Vec3(0, 0, 6);
    landing->shipTravel.endPos = Vec3(0);
    landing->shipTravel.distance = 6;
    landing->shipTravel.duration = seconds;
    landing->shipTravel.fleeDuration = seconds;
    landing->dir = Vec3(0, 0, 1);
    const Ref<Longship> ship =
        Instantiate(Assets::Template<Longship>("LongshipSmall"), landing->transform);
    ship->Setup(landing);
    ship->onShipArrival.Add(ship, [this] { ++arrivals; });
    return ship;
  }

  int arrivals = 0;
};

TEST_F(LongshipTest, ItAnnouncesItselfTwoSecondsBeforeItLands) {
  const Ref<Longship> ship = Sail(3);
  RunFor(0.9f);
  EXPECT_EQ(arrivals, 0);
  RunFor(0.2f);
  EXPECT_EQ(arrivals, 1);
  RunFor(3);
  EXPECT_EQ(arrivals, 1);
  EXPECT_GE(ship->interpolator, 1);
  EXPECT_LT(Distance(ship->transform->Position(), Vec3(0, 0, 0.5f)), 1e-4f);
}

TEST_F(LongshipTest, AShortWayInIsNeverAnnounced) {
  Sail(2);
  RunFor(3);
  EXPECT_EQ(arrivals, 0);
}

TEST_F(LongshipTest, ALongFrameBringsItToTheBeachAndLandsIt) {
  // Frames are at most a third of a second long.
  const Ref<Longship> ship = Sail(0.5f);
  RunFrames(2, 0.3f);
  EXPECT_GT(ship->interpolator, 1);
  EXPECT_LT(Distance(ship->transform->Position(), Vec3(0, 0, 0.5f)), 1e-4f);
  // The landing plays out to its end, and only then is the ship beached.
  EXPECT_FALSE(ship->landed);
  RunFor(1.2f);
  EXPECT_TRUE(ship->landed);
}

TEST_F(LongshipTest, ItsDeckIsCentredWithItsBowAhead) {
  const Ref<Longship> ship = Sail(3);
  EXPECT_NEAR(ship->bounds.center.x, 0, 1e-3f);
  EXPECT_NEAR(ship->bounds.center.z, 0, 1e-3f);
  EXPECT_FALSE(ship->navigationMesh->OnIsland());
  EXPECT_GT(ship->navigationMesh->tris.size(), 0u);
  EXPECT_TRUE(ship->haveAllSpawned() || !ship->hasAnyVikings());
  EXPECT_EQ(ship->lookDir(), Vec3(0, 0, -1));
}

TEST_F(LongshipTest, OnlyABeachedEmptyShipWithRoomToSpareTakesAFleeingSquad) {
  const Ref<Longship> ship = Sail(0.5f);
  const Ref<SquadEvacuationLocation> evacuation = ship->evacuationLocation;
  evacuation->Setup();
  const float area = evacuation->area();
  ASSERT_GT(area, 0);
  EXPECT_FALSE(evacuation->IsAvailable(0)) << "still at sea";
  RunFor(2);
  ASSERT_TRUE(ship->landed);
  const struct {
    float required;
    bool raiderAboard, squadAssigned, available;
  } cases[] = {{area * 0.5f, false, false, true},
               {area, false, false, false},
               {area * 0.5f, true, false, false},
               {area * 0.5f, false, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{} {} {}", c.required, c.raiderAboard, c.squadAssigned));
    const Ref<Agent> raider = Make<Agent>();
    if (c.raiderAboard) ship->AddAgent(raider);
    const Ref<EnglishSquad> squad = Make<EnglishSquad>();
    evacuation->AssignSquad(c.squadAssigned ? squad : Ref<EnglishSquad>());
    EXPECT_EQ(evacuation->IsAvailable(c.required), c.available);
    ship->RemoveAgent(raider);
    evacuation->AssignSquad({});
  }
}

TEST_F(LongshipTest, AnAgentOnTheDeckIsAlreadyAboard) {
  const Ref<Longship> ship = Sail(0.5f);
  const Ref<SquadEvacuationLocation> evacuation = ship->evacuationLocation;
  evacuation->Setup();
  EXPECT_EQ(evacuation->GetDistanceFrom(ship->navPos), 0);
  Vec3 dir(1);
  float dist = 1;
  evacuation->SampleDistanceDir(ship->navPos, dir, dist);
  EXPECT_EQ(dir, Vec3(0));
  EXPECT_EQ(dist, 0);
}

TEST_F(LongshipTest, LaunchedItSailsBackOutAlongItsWayAndIsGone) {
  const Ref<Longship> ship = Sail(0.5f);
  RunFor(2);
  ASSERT_TRUE(ship->landed);
  std::vector<float> leaving;
  int exits = 0;
  ship->shipLeavingUpdate.Add(ship, [&](float ratio) { leaving.push_back(ratio); });
  ship->onShipExit.Add(ship, [&] { ++exits; });
  ship->Launch();
  EXPECT_FALSE(ship->landed);
  EXPECT_TRUE(ship->outgoing);
  // It goes once the launch has played, over its flight's time, further out on every frame.
  RunFor(3);
  ASSERT_FALSE(leaving.empty());
  EXPECT_TRUE(std::ranges::is_sorted(leaving));
  EXPECT_GE(leaving.back(), 1);
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(ship->sceneObject->IsActiveSelf());
  EXPECT_LT(Distance(ship->transform->Position(), Vec3(0, 0, 6.5f)), 1e-3f);
}

TEST_F(LongshipTest, ABeachedShipRestsOnceTheLastOfItsCrewHasSteppedOff) {
  const Ref<Longship> ship = Sail(3);
  RunFor(0.5f);
  ASSERT_TRUE(ship->haveAllSpawned());
  const Ref<Agent> first = Make<Agent>(), last = Make<Agent>();
  ship->AddAgent(first);
  ship->AddAgent(last);
  RunFor(4);
  ASSERT_TRUE(ship->landed);
  EXPECT_TRUE(ship->IsEnabled()) << "raiders aboard still feed the fields";
  ship->RemoveAgent(first);
  ship->RemoveAgent(first);
  EXPECT_TRUE(ship->IsEnabled());
  ship->RemoveAgent(last);
  EXPECT_FALSE(ship->IsEnabled());
  EXPECT_FALSE(ship->hasAnyVikings());
}

// The curls of the stem and stern and the dragon's neck are timbers turned along their curve, and
// not stacks of upright boxes that climbed the prow like stairs. Out at either end of the hull,
// beyond four fifths of its reach from the middle, many faces lean between the upright and the
// flat; the stacked boxes had none there.
TEST(LongshipLook, ItsPostsCurlAsTimbersAndNotAsStairs) {
  for (const char* name : {"Ships/Small", "Ships/Medium", "Ships/Large"}) {
    SCOPED_TRACE(name);
    const Ref<Mesh> hull = Assets::Get<Mesh>(name);
    const std::vector<Vec3>& at = hull->Vertices();
    const std::vector<Vec3>& facing = hull->Normals();
    ASSERT_EQ(at.size(), facing.size());
    float reach = 0, top = 0;
    for (const Vec3& p : at) {
      reach = std::max(reach, std::abs(p.z));
      top = std::max(top, p.y);
    }
    int ends = 0, leaning = 0;
    for (size_t i = 0; i < at.size(); ++i) {
      if (std::abs(at[i].z) < reach * 0.8f || at[i].y < top * 0.1f) continue;
      ++ends;
      const Vec3 n = facing[i];
      leaning += std::abs(n.x) < 0.2f && std::abs(n.y) > 0.2f && std::abs(n.z) > 0.2f;
    }
    ASSERT_GT(ends, 100) << "the posts stand out at the ends";
    EXPECT_GT(leaning * 10, ends);
  }
}

TEST(LongshipShove, FullWithinTheHullFadingToNothingAndMilderFromAnEmptyShip) {
  const float radius = 0.3f, force = 0.5f;
  const struct {
    float distance;
    bool crew;
    float knockback, stun;
  } cases[] = {{0, true, 5, 4},
               {0.3f, true, 5, 4},
               {0.65f, true, 2.5f, 2},
               {1.0f, true, 0, 0},
               {2, true, 0, 0},
               {0.2f, false, 1.75f, 1.4f},
               {0.65f, false, 0.875f, 0.7f},
               {1.0f, false, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{} {}", c.distance, c.crew));
    const Longship::ShoveForce shove = Longship::Shove(c.distance, radius, c.crew, force);
    EXPECT_NEAR(shove.knockback, c.knockback, 1e-4f);
    EXPECT_NEAR(shove.stun, c.stun, 1e-4f);
  }
}

}  // namespace
}  // namespace skerwind::test
