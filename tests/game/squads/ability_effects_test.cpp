#include <gmock/gmock.h>

#include "engine/core/transform.h"
#include "game/heroes/abilities/archery_focus_ability.h"
#include "game/heroes/abilities/cliff_drop_targeter.h"
#include "game/heroes/abilities/philosophers_stone_ability.h"
#include "game/heroes/abilities/pike_charge_ability.h"
#include "game/heroes/abilities/plunge_attack_ability.h"
#include "game/navigation/spots/nav_spot.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using Error = CliffDropTargeter::Error;

// Worked by hand: columns lie 0.05 + 0.75 / C apart across the line to the target, rows
// 0.05 + 0.75 / A apart along it, the grid centred on the target and handed out left to right.
TEST(ArcheryVolley, ArrowsCoverAGridCentredOnTheTarget) {
  const Vec3 target(2, 0.5f, 3);
  const Vec3 along(0, 0, 1), across(1, 0, 0);
  const struct {
    int archers, arrows;
    std::vector<std::vector<Vec3>> aims;  // offsets from the target, archer by archer
  } cases[] = {
      // Three archers of four arrows: columns 0.3 apart, rows 0.2375 apart.
      {3,
       4,
       {{{-0.3f, 0, -0.35625f}, {-0.3f, 0, -0.11875f}, {-0.3f, 0, 0.11875f}, {-0.3f, 0, 0.35625f}},
        {{0, 0, -0.35625f}, {0, 0, -0.11875f}, {0, 0, 0.11875f}, {0, 0, 0.35625f}},
        {{0.3f, 0, -0.35625f}, {0.3f, 0, -0.11875f}, {0.3f, 0, 0.11875f}, {0.3f, 0, 0.35625f}}}},
      // One archer of five: his column is the target line, rows 0.2 apart.
      {1, 5, {{{0, 0, -0.4f}, {0, 0, -0.2f}, {0, 0, 0}, {0, 0, 0.2f}, {0, 0, 0.4f}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.archers << " archers of " << c.arrows);
    const auto grid = ArcheryFocusAbility::AimGrid(target, along, across, c.archers, c.arrows);
    ASSERT_EQ(grid.size(), c.aims.size());
    for (size_t i = 0; i < grid.size(); ++i) {
      ASSERT_EQ(grid[i].size(), c.aims[i].size());
      for (size_t k = 0; k < grid[i].size(); ++k)
        EXPECT_LT(Distance(grid[i][k], target + c.aims[i][k]), 1e-5f) << i << "," << k;
    }
  }
}

// Worked by hand: the hit sphere is sqrt(n) men wide and a little more; a squad of n needs more
// than n / 3 + 1 (whole division) in formation to charge.
TEST(PikeCharge, HitRadiusAndFormationNeedGrowWithTheSquad) {
  const struct {
    int count;
    float agentRadius, radius;
  } radii[] = {{9, 0.12f, 0.732f}, {4, 0.12f, 0.588f}, {1, 0.15f, 0.48f}};
  for (const auto& c : radii)
    EXPECT_NEAR(PikeChargeAbility::HitRadius(c.count, c.agentRadius), c.radius, 1e-5f) << c.count;
  const struct {
    int inFormation, count;
    bool enough;
  } formations[] = {{4, 9, false}, {5, 9, true}, {2, 3, false}, {3, 3, true}, {1, 1, false}};
  for (const auto& c : formations)
    EXPECT_EQ(PikeChargeAbility::EnoughInFormation(c.inFormation, c.count), c.enough)
        << c.inFormation << " of " << c.count;
}

TEST(Plunge, NearestJumpFirstAndAllTogetherWaitTheLongest) {
  const struct {
    float d, nearest, farthest, delay;
  } cases[] = {{1, 1, 3, 0}, {2, 1, 3, 0.3f}, {3, 1, 3, 0.6f}, {2, 2, 2, 0.6f}, {0.5f, 1, 3, 0}};
  for (const auto& c : cases)
    EXPECT_NEAR(PlungeAttackAbility::JumpDelay(c.d, c.nearest, c.farthest), c.delay, 1e-6f);
}

class CliffDropTest : public ::test::EngineTest {};

// Nothing stands in the way of the rays here, so only reach and height decide.
TEST_F(CliffDropTest, ADropIsAimedOnlyJustBelowTheEdgeAndSaysWhyNot) {
  const Ref<CliffDropTargeter> targeter = Make<CliffDropTargeter>();
  targeter->maxDropHeight = 2;
  const Ref<NavSpot> origin = Make<NavSpot>();
  const Ref<NavSpot> target = Make<NavSpot>();
  const struct {
    float originHeight, across, drop;
    bool ok;
    int error;  // -1 for none given
  } cases[] = {
      {3, 1.4f, 1.5f, true, -1},
      {3, 1.4f, 2.2f, false, static_cast<int>(Error::TooHigh)},
      {3, 1.4f, 2.05f, true, -1},  // exactly the deepest drop and its slack
      {3, 1.4f, 0.05f, false, static_cast<int>(Error::TooFar)},
      {0.05f, 1.4f, 1.5f, false, static_cast<int>(Error::TooLow)},
      {3, 1.5f, 1.5f, false, -1},  // 2.25 across, squared, is out of reach with no reason
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.originHeight << " high, " << c.across << " across, " << c.drop << " down");
    origin->transform->SetPosition(Vec3(0, c.originHeight, 0));
    target->transform->SetPosition(Vec3(c.across, c.originHeight - c.drop, 0));
    int error = -1;
    EXPECT_EQ(targeter->IsTargetable(*origin, *target, error), c.ok);
    EXPECT_EQ(error, c.error);
  }
  int error = -1;
  EXPECT_FALSE(targeter->IsTargetable(*origin, *origin, error));
  EXPECT_EQ(error, -1);
  EXPECT_EQ(targeter->GetErrorTerm(static_cast<int>(Error::TooHigh)),
            "UPGRADES/COMMON/TOOLTIPS/PLUNGE_TOO_HIGH");
  EXPECT_EQ(targeter->GetErrorTerm(static_cast<int>(Error::TooLow)),
            "UPGRADES/COMMON/TOOLTIPS/PLUNGE_TOO_LOW");
}

TEST_F(CliffDropTest, AStonePaysOneMoreCoinAtEachLevel) {
  const Ref<PhilosophersStoneAbility> stone = Make<PhilosophersStoneAbility>();
  for (const auto& [level, coins] : {std::pair{0, 1}, {1, 2}, {2, 3}}) {
    stone->upgradeLevel = level;
    EXPECT_EQ(stone->numCoins(), coins);
  }
}

}  // namespace
}  // namespace skerwind
