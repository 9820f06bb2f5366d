/*
 * Checks two things that follow a squad: the list of enemy squads near it, and the particles
 * played at its soldiers. The proximity tests put squads into the static list of living squads and
 * step the component by hand, one squad looked at per step, so a full sweep takes as many steps as
 * there are squads. The particle tests fill a squad with agents and either ask for a particle
 * directly or let frames pass while the component calls itself back.
 */
#include <gmock/gmock.h>

#include "engine/math/random.h"
#include "game/render/effects/reusable_effect.h"
#include "game/squads/core/faction.h"
#include "game/squads/core/squad.h"
#include "game/squads/core/squad_particle_distributer.h"
#include "game/squads/core/squad_proximity.h"
#include "game/units/agent.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

class SquadProximityTest : public ::test::EngineTest {
 protected:
  SquadProximityTest() {
    // The list of living squads is static, so it is set aside and emptied here and put back by the
    // destructor; otherwise squads from outside the test would lengthen each sweep.
    saved = Squad::allLiving;
    Squad::allLiving.clear();
    ours = Make<Faction>();
    theirs = Make<Faction>();
  }
  ~SquadProximityTest() override { Squad::allLiving = saved; }

  /// A living squad of `side` whose box is one unit wide and starts at `x`.
  Ref<Squad> SquadAt(Ref<Faction> side, float x) {
    const Ref<Squad> squad = Make<Squad>();
    squad->faction = side;
    // Bounds takes a centre and a size, so x = 0 gives a box from 0 to 1.
    squad->bounds = Bounds(Vec3(x + 0.5f, 0, 0), Vec3(1));
    Squad::allLiving.push_back(squad);
    return squad;
  }

  /// Enough steps for the squad to have looked at every living squad.
  static void Sweep(SquadProximity& proximity) {
    for (size_t i = 0; i < Squad::allLiving.size(); ++i) proximity.Step();
  }

  std::vector<Ref<Squad>> saved;
  Ref<Faction> ours;
  Ref<Faction> theirs;
};

TEST_F(SquadProximityTest, AnEnemyIsAThreatOnlyWhileItsBoxIsCloserThanTheRadius) {
  // The squad's own box ends at 1 and the enemy's starts at 1 + gap. The radius is 3 and strict: a
  // gap of 2.9 is a threat, one of exactly 3 is not.
  const struct {
    float gap;  // between the two boxes, negative where they overlap
    bool near;
  } cases[] = {{-0.5f, true}, {0, true}, {2.9f, true}, {3.0f, false}, {5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "gap " << c.gap);
    Squad::allLiving.clear();
    const Ref<Squad> self = SquadAt(ours, 0);
    const Ref<SquadProximity> proximity = self->sceneObject->AddComponent<SquadProximity>();
    const Ref<Squad> enemy = SquadAt(theirs, 1 + c.gap);
    Sweep(*proximity);
    EXPECT_EQ(proximity->threats.size(), c.near ? 1u : 0u);
    // Moving off is noticed within one sweep, and so is coming back.
    enemy->bounds.center.x += 10;
    Sweep(*proximity);
    EXPECT_TRUE(proximity->threats.empty());
    enemy->bounds.center.x -= 10;
    // The second sweep sees the same enemy again, which would show up as a second entry if it were
    // added without a check.
    Sweep(*proximity);
    Sweep(*proximity);
    EXPECT_EQ(proximity->threats.size(), c.near ? 1u : 0u) << "listed once however often seen";
  }
}

TEST_F(SquadProximityTest, ItsOwnSideIsNeverAThreatAndAGoneSquadIsDropped) {
  const Ref<Squad> self = SquadAt(ours, 0);
  const Ref<SquadProximity> proximity = self->sceneObject->AddComponent<SquadProximity>();
  // Alone, it looks at itself every frame and finds nothing.
  for (int i = 0; i < 3; ++i) proximity->Step();
  // With one living squad the index wraps back to 0 after every step.
  EXPECT_EQ(proximity->checkIndex, 0);
  EXPECT_TRUE(proximity->threats.empty());

  // A friend whose box overlaps the squad's own, so distance alone would make it a threat.
  SquadAt(ours, 0.5f);
  // Added last, which is what lets the pop_back below take out this squad and no other.
  const Ref<Squad> enemy = SquadAt(theirs, 1);
  Sweep(*proximity);
  ASSERT_THAT(proximity->threats, testing::ElementsAre(enemy));

  // Destroyed while still listed: steps before its end keep it, and the next step after drops it
  // whatever squad it looks at.
  Squad::allLiving.pop_back();
  Destroy(enemy->sceneObject);
  // Destroy takes effect at the end of the frame, so until one has run the squad still counts as
  // there.
  proximity->Step();
  EXPECT_THAT(proximity->threats, testing::ElementsAre(enemy));
  RunFrames();
  proximity->Step();
  EXPECT_TRUE(proximity->threats.empty());
}

class SquadParticleTest : public ::test::EngineTest {
 protected:
  SquadParticleTest() {
    squad = Make<Squad>();
    particle = Make<ReusableParticle>();
    distributer = Make<SquadParticleDistributer>();
    // Switched off so that nothing plays by itself; a test that wants the automatic calls enables
    // it.
    distributer->SetEnabled(false);
    distributer->agentParticle = particle;
    distributer->targetSquad = squad;
  }

  void AddAgents(int count) {
    for (int i = 0; i < count; ++i) {
      const Ref<Agent> agent = Make<Agent>();
      // Agents stand one unit apart along x, so the position of a particle tells whose it is.
      agent->transform->SetPosition(Vec3(static_cast<float>(squad->agents.size()), 0, 0));
      // The simulated position is 4 ahead of the drawn one along z, which makes a point between
      // them easy to recognise.
      agent->wPos = agent->transform->Position() + Vec3(0, 0, 4);
      squad->agents.push_back(agent);
    }
  }

  // The particle may have no instance yet, and that counts as no plays.
  int Plays() const { return particle->instance ? particle->instance->plays : 0; }

  Ref<Squad> squad;
  Ref<ReusableParticle> particle;
  Ref<SquadParticleDistributer> distributer;
};

TEST_F(SquadParticleTest, TheRateGrowsWithTheSquadUpToItsCap) {
  const struct {
    int agents;
    // One second divided by the number of agents, but never under 0.05: 4 give 0.25, and 40 would
    // give 0.025 but stay at 0.05. An empty squad gets 1, as a single soldier does.
    float delay;
  } cases[] = {{0, 1}, {1, 1}, {4, 0.25f}, {20, 0.05f}, {40, 0.05f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.agents << " agents");
    squad->agents.clear();
    AddAgents(c.agents);
    EXPECT_FLOAT_EQ(distributer->GetDelay(), c.delay);
  }
}

TEST_F(SquadParticleTest, TwoSoldiersTakeStrictTurnsAtALeaningChestPoint) {
  AddAgents(2);
  // A fixed seed makes the picks the same on each run.
  const Random::ScopedSeed seed(7);
  Ref<Agent> last;
  for (int i = 0; i < 12; ++i) {
    distributer->PlayParticle();
    ASSERT_TRUE(distributer->lastAgent);
    // On the first turn last is empty, so any agent will do; after that the same one twice in a
    // row fails.
    EXPECT_NE(distributer->lastAgent, last);
    last = distributer->lastAgent;
  }
  // Three quarters of the way from where he is drawn to where he is simulated, at chest height.
  const Vec3 drawn = last->transform->Position();
  const Vec3 played = particle->instance->transform->Position();
  EXPECT_NEAR(played.x, drawn.x, 1e-5f);
  EXPECT_NEAR(played.y, last->ChestHeight(), 1e-5f);
  // Three quarters of the 4 units between the drawn and the simulated position.
  EXPECT_NEAR(played.z, 3, 1e-5f);
  EXPECT_EQ(Plays(), 12);
}

TEST_F(SquadParticleTest, ItPlaysOnlyWhileEnabledAndNeverAtAnEmptySquad) {
  AddAgents(4);
  distributer->SetEnabled(true);
  EXPECT_EQ(Plays(), 1) << "at once when enabled";
  // Four frames of a quarter second match the delay for four soldiers, so each frame adds one play
  // to the first: 1 + 4 = 5.
  RunFrames(4, 0.25f);
  EXPECT_EQ(Plays(), 5) << "every quarter second for four soldiers";
  distributer->SetEnabled(false);
  RunFor(2);
  EXPECT_EQ(Plays(), 5);

  squad->agents.clear();
  distributer->SetEnabled(true);
  RunFor(3);
  EXPECT_EQ(Plays(), 5) << "nobody to play at";
  // An empty squad does not end the calls: the next one stays pending, so playing can resume once
  // there are agents.
  EXPECT_TRUE(distributer->IsCallPending(&SquadParticleDistributer::AutoPlayParticle));

  distributer->targetSquad = {};
  // Longer than the 1 s delay of an empty squad, so the pending call comes due, finds no squad and
  // does not book another.
  RunFor(1.5f);
  EXPECT_FALSE(distributer->IsCallPending(&SquadParticleDistributer::AutoPlayParticle))
      << "without a squad it stops coming back";
}

}  // namespace
}  // namespace skerwind
