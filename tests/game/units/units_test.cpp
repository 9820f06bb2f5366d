/*
 * Plays out blows, deaths, stuns, walks, searches and pushes on units of the real templates,
 * mostly on a flat field of 8 by 4. Most tests spawn squads through the fixture, set a unit's
 * state by hand, then call one method or run frames and read the result. Whole fights are judged
 * by how they end, not by their course. The pushes are checked by single pairs, by the frame in
 * which they take effect, and by comparing the grid search with the plain one. The last two
 * fixtures need no field: they look at the loop's template and at how blood is painted.
 */
#include <gmock/gmock.h>
#include <cstring>
#include <random>

#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/core/lifetime.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/heroes/hero_definition.h"
#include "game/squads/player/english_squad.h"
#include "game/units/agent_enumerators.h"
#include "game/units/agent_updater.h"
#include "game/units/body.h"
#include "game/units/death.h"
#include "game/units/mesh_painter.h"
#include "game/units/stun.h"
#include "game/units/swordsman.h"
#include "unit_fixtures.h"

namespace skerwind::test {
namespace {

TEST(AttackSettings, AddSubtractAndScaleByComponent) {
  // `b` is half of `a`, which is why it serves as the expected value of both `a - b` and `a *
  // 0.5f`.
  const AttackSettings a{1, 2, 3, 4}, b{0.5f, 1, 1.5f, 2};
  EXPECT_EQ(a + b, (AttackSettings{1.5f, 3, 4.5f, 6}));
  EXPECT_EQ(a - b, b);
  EXPECT_EQ(a * b, (AttackSettings{0.5f, 2, 4.5f, 8}));
  EXPECT_EQ(a * 0.5f, b);
  // A blow from bare numbers stuns with 1, whatever else it does.
  EXPECT_EQ(Attack(0.3f, 0.2f, 0, {}, {}, {}, {}, "Sfx/English/Sword").settings.stun, 1);
  EXPECT_FALSE(Attack(AttackSettings{}, {}, {}, {}, {}, "").HasSound());
}

class UnitsTest : public UnitTest {
 protected:
  void SetUp() override { MakeField(); }

  // For tests that need a single unit; the squad made for it lives on in the side's lists.
  Ref<Agent> One(const Ref<Faction>& side, const std::string& kind, Vec3 at) {
    return MakeSquad(side, kind, 1, at)->agents.front();
  }

  /// Lets the two sides fight for up to a minute; the seconds it took, and in `inside` the men
  /// seen on their feet with their middles in a footprint, counted once a frame.
  float FightCountingMenInFootprints(int& inside) {
    // A man held in a footprint for ten frames adds ten, so the sum tells how long as well as how
    // many. The tests that check it ask for zero.
    inside = 0;
    float seconds = 0;
    for (; seconds < 60 && Living(english) > 0 && Living(vikings) > 0; seconds += kFrame) {
      RunFrames();
      for (const Ref<Faction>& side : {english, vikings}) {
        for (const Ref<Agent>& man : side->agents) {
          if (man && man->IsAliveAndGrounded())
            inside += mesh->footprints.Inside(man->navPos.Pos(), 0);
        }
      }
    }
    return seconds;
  }
};

// The three rows fit a divisor of 0.7 + 0.3 × level. At level 0 a blow of 0.5 costs about 0.714,
// more than its face value; at level 1 it costs 0.5, and at level 3 it costs 0.3125.
TEST_F(UnitsTest, ArmourDividesDamageByTheSquadsLevel) {
  const Ref<Squad> squad = MakeSquad(english, "Militia", 1, {2, 0, 2});
  const Ref<Agent> militia = squad->agents.front();
  const struct {
    int level;
    float taken;
  } cases[] = {{0, 0.5f / 0.7f}, {1, 0.5f}, {3, 0.5f / 1.6f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("level {}", c.level));
    squad->level = c.level;
    // Set back to 2 for each row, so that every blow meets the same health and none of them kills.
    militia->health = 2;
    militia->DealDamage(Attack(0.5f, 0, 0, {1, 0, 0}, {}, {}, {}, ""));
    EXPECT_NEAR(2 - militia->health, c.taken, 1e-5);
  }
}

// Along the blow, the speed afterwards is the smaller of the old speed plus 0.5 and 0.5 itself. So
// -1 becomes -0.5, while 2 is brought down to 0.5. The blow's direction has length 3, which must
// not make the push any stronger.
TEST_F(UnitsTest, KnockbackGivesAtMostItsOwnSpeedAlongTheBlow) {
  const Ref<Agent> raider = One(vikings, "Sword", {4, 0, 2});
  // Sliding and falling are switched off so that the velocity read below is the blow's own doing.
  raider->GetComponent<Stun>()->canSlide = false;
  raider->GetComponent<Stun>()->canFall = false;
  const struct {
    float before, after;
  } cases[] = {{0, 0.5f}, {2, 0.5f}, {-1, -0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("moving at {}", c.before));
    raider->velocity = {c.before, 0, 0};
    raider->health = 10;
    raider->DealDamage(Attack(0, 0.5f, 0, {3, 0, 0}, {}, {}, {}, ""));
    EXPECT_NEAR(raider->velocity.x, c.after, 1e-5);
  }
}

TEST_F(UnitsTest, AnIgnoredBlowChangesNothing) {
  struct Deflector : IAttackResponder {
    void ModifyAttack(Attack& attack) override { attack.ignore = true; }
  } deflector;
  const Ref<Agent> raider = One(vikings, "Sword", {4, 0, 2});
  // Put first in the list, so it has its say before the raider's own responders.
  raider->attackResponders.insert(raider->attackResponders.begin(), &deflector);
  EXPECT_FALSE(raider->DealDamage(Attack(5, 5, 0, {1, 0, 0}, {}, {}, {}, "")));
  EXPECT_EQ(raider->health, raider->maxHealth);
  EXPECT_EQ(raider->velocity, Vec3(0));
  // The list holds a bare pointer to a local, and the raider lives on until `TearDown`, so the
  // entry must go before this function returns.
  raider->attackResponders.erase(raider->attackResponders.begin());
}

// Units keep plain flags such as `groundedNow` beside the states they mirror. The test compares
// each pair after every frame of a fight, when units are being hit, moving and dying.
TEST_F(UnitsTest, TheFlagsEchoedOnAUnitFollowTheirStatesThroughAFight) {
  MakeSquad(english, "Sword", 4, {-1, 0, 0});
  MakeSquad(vikings, "Sword", 4, {1, 0, 0});
  // `apart` sums the disagreements over the whole fight. The other three show that the fight did
  // reach steps, rests and deaths, without which an `apart` of 0 would mean little.
  int apart = 0, stepping = 0, standing = 0, dead = 0;
  for (float seconds = 0; seconds < 20 && Living(english) > 0 && Living(vikings) > 0;
       seconds += kFrame) {
    RunFrames();
    for (const Ref<Faction>& side : {english, vikings}) {
      for (const Ref<Agent>& man : side->agents) {
        // A reference may be empty once its unit has been destroyed.
        if (!man) continue;
        const Ref<Body> body = man->body;
        apart += man->IsAliveAndGrounded() != man->aliveAndGrounded->IsActive();
        apart += man->groundedNow != man->groundedState->IsActive();
        apart += man->moveAnimateNow != man->moveAnimateState->IsActive();
        apart += body->hoppingNow != body->hopping->IsActive();
        apart += body->steppingNow != body->stepping->IsActive();
        (body->steppingNow ? stepping : standing) += 1;
        dead += man->IsDead();
      }
    }
  }
  EXPECT_EQ(apart, 0);
  EXPECT_GT(stepping, 0);
  EXPECT_GT(standing, 0);
  EXPECT_GT(dead, 0);
}

// Death comes in two stages. The blow takes the unit off `livingAgents` at once, while `agents`
// keeps it until its final death has been followed by a frame.
TEST_F(UnitsTest, AUnitDiesOnceAndLeavesOnce) {
  const Ref<Squad> squad = MakeSquad(vikings, "Sword", 2, {4, 0, 2});
  const Ref<Agent> raider = squad->agents.front();
  int allDead = 0, finalDeaths = 0;
  squad->onAllDead.Add([&allDead] { ++allDead; });
  raider->onFinalDeath.Add([&finalDeaths] { ++finalDeaths; });

  EXPECT_TRUE(raider->DealDamage(Attack(5, 0, 0, {1, 0, 0}, {}, {}, {}, "")));
  EXPECT_TRUE(raider->IsDead());
  EXPECT_FALSE(raider->IsAliveAndGrounded());
  EXPECT_FALSE(raider->DealDamage(Attack(5, 0, 0, {1, 0, 0}, {}, {}, {}, "")));
  EXPECT_EQ(squad->livingAgents.size(), 1u);

  // Two ends in one frame, as two contacts of a falling body would give: one corpse, one count.
  const Ref<Death> death = raider->GetComponent<Death>();
  death->Die();
  death->Die();
  raider->FinalDeath();
  EXPECT_EQ(finalDeaths, 1);
  // The raider's death was counted when the blow fell. Reporting it again must not use up the
  // count of the man still alive and set off `onAllDead`.
  squad->ReportDead(raider);
  EXPECT_EQ(allDead, 0);
  RunFrames();
  // A reference turns false once its object is destroyed, which takes the frame run above.
  EXPECT_FALSE(raider);
  EXPECT_EQ(squad->agents.size(), 1u);

  const Ref<Agent> last = squad->agents.front();
  // `onAllDead` comes with the blow that kills the last man; no frame or final death is needed.
  last->DealDamage(Attack(5, 0, 0, {1, 0, 0}, {}, {}, {}, ""));
  EXPECT_EQ(allDead, 1);
  EXPECT_THAT(Squad::allLiving, testing::Not(testing::Contains(squad)));
  EXPECT_THAT(vikings->livingSquads, testing::IsEmpty());
}

TEST_F(UnitsTest, AUnitThatDiesOnADeckBloodiesItsPlanks) {
  // A deck: a walkable mesh that is no island, with a painter for its planks.
  const std::vector<Vec3> corners = {{3, 0, 1}, {3, 0, 3}, {4.3f, 0, 2}, {6, 0, 1}};
  const Ref<SceneObject> ship = SceneObject::Create("Deck");
  const Ref<NavigationMesh> deck = ship->AddComponent<NavigationMesh>();
  // Built with an empty ground probe, unlike the field, whose probe answers yes everywhere.
  auto build = deck->Setup(corners, {0, 1, 2, 0, 2, 3}, {});
  while (build.Step()) ASSERT_FALSE(build.Current().IsBroken());
  const Ref<Mesh> planks = CreateAsset<Mesh>("Planks");
  const Vec3 ups[] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
  // The planks use the same corners in the same order as the walkable mesh, so the colours read at
  // the end can be matched to `corners` by index.
  planks->SetVertices(corners);
  planks->SetNormals(ups);
  planks->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
  const Ref<MeshFilter> filter = ship->AddComponent<MeshFilter>();
  filter->mesh = planks;
  const Ref<MeshPainter> painter = ship->AddComponent<MeshPainter>();
  painter->target = filter;

  const Ref<Agent> raider = One(vikings, "Sword", {4, 0, 2});
  raider->DealDamage(Attack(5, 0, 0, {1, 0, 0}, {}, {}, {}, ""));
  // The raider stands on the field, so the deck has to be named in the position given to `Die`.
  // That point is 0.3 from corner 2, about 1.4 from corners 0 and 1, and about 2.2 from corner 3.
  raider->GetComponent<Death>()->Die(NavPos(*deck, Vec3(4, 0, 2), false, 1));
  ASSERT_TRUE(painter->mesh);
  const std::vector<Color32>& blood = painter->mesh->Colors();
  EXPECT_EQ(blood[0].r, 0);   // More than half a unit away.
  // A linear fade to nothing at half a unit would give about 102 at a distance of 0.3; the bound
  // of 40 leaves room below that.
  EXPECT_GT(blood[2].r, 40);  // A third of a unit from the body.
  EXPECT_EQ(blood[3].r, 0);
}

TEST_F(UnitsTest, ADeadUnitIsGoneWithinEightSecondsWithoutItsDeathClip) {
  const Ref<Agent> raider = One(vikings, "Sword", {4, 0, 2});
  // With `Death` switched off and no animator, neither can see the body out, and what is left is
  // the time limit. The two runs place it between 7.5 and 8.5 seconds.
  raider->GetComponent<Death>()->SetEnabled(false);
  raider->animator = {};
  raider->DealDamage(Attack(5, 0, 0, {1, 0, 0}, {}, {}, {}, ""));
  RunFor(7.5f);
  EXPECT_TRUE(raider);
  RunFor(1);
  EXPECT_FALSE(raider);
}

TEST_F(UnitsTest, KnockedUnitsSlideAndBounceButStayOnTheField) {
  const Ref<Agent> raider = One(vikings, "Sword", {1, 0, 2});
  for (int i = 0; i < 40; ++i) {
    // The x direction flips on each frame and z turns negative on each third, so the throws are
    // aimed at the walls and corners from changing places.
    raider->velocity = {i % 2 ? 40.0f : -40.0f, 0, i % 3 ? 25.0f : -25.0f};
    RunFrames();
    ASSERT_TRUE(raider->navPos.Valid());
    const Vec3 p = raider->navPos.Pos();
    // The limits are those of the default field, 8 by 4, with a hair's breadth for rounding.
    EXPECT_THAT(p.x, testing::AllOf(testing::Ge(-1e-4f), testing::Le(8 + 1e-4f)));
    EXPECT_THAT(p.z, testing::AllOf(testing::Ge(-1e-4f), testing::Le(4 + 1e-4f)));
  }
  // A wall sends the unit back at half its speed.
  raider->velocity = {-30, 0, 0};
  RunFrames(3);
  EXPECT_GT(raider->velocity.x, 0);
}

// In a step of 0.1 s at speed 2, a long request along the facing is cut to 2 × 1.1 × 0.1 = 0.22,
// and one against it to 2 × 0.7 × 0.1 = 0.14. A request of 0.05 is below the limit and is walked
// in full.
TEST_F(UnitsTest, AWalkGoesAtMostItsSpeedWithAHintOfFacing) {
  const Ref<Agent> raider = One(vikings, "Sword", {2, 0, 2});
  RunFrames();
  raider->SetDirection({1, 0, 0});
  Vec3 request(0);
  // Writes `walkDir` anew on each update. `request` is held by reference, so setting it in the
  // loop below is enough to change the walk.
  raider->aliveAndGrounded->OnUpdate.Add(raider, [&request, raider] { raider->walkDir = request; });
  const struct {
    Vec3 request;
    float walked;
  } cases[] = {
      {{5, 0, 0}, 2 * 1.1f * 0.1f}, {{0.05f, 0, 0}, 0.05f}, {{-5, 0, 0}, -2 * 0.7f * 0.1f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("request {}", c.request.x));
    request = c.request;
    const float before = raider->navPos.Pos().x;
    // Called directly, so the step lasts exactly 0.1 s whatever the length of a frame.
    raider->FixedUpdateAgent(0.1f, 0, 0.9f);
    EXPECT_NEAR(raider->navPos.Pos().x - before, c.walked, 1e-4);
  }
}

TEST_F(UnitsTest, AUnitWhoseStepFailsIsRemovedAndTheRestGoOn) {
  const Ref<Squad> squad = MakeSquad(vikings, "Sword", 2, {4, 0, 2});
  const Ref<Agent> broken = squad->agents[0];
  const Ref<Agent> sound = squad->agents[1];
  // Throws from inside the unit's own update. The error must be caught there and logged, the unit
  // taken out, and its squadmate left among the active ones.
  broken->aliveAndGrounded->OnUpdate.Add(broken, [] { throw std::runtime_error("a bad step"); });
  RunFrames(2);
  EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("a bad step")));
  EXPECT_FALSE(broken);
  EXPECT_TRUE(sound);
  EXPECT_THAT(Agent::allActive, testing::Contains(sound));
}

// Stun drains at a quarter a second. The second round shows that reaching zero doesn't stop the
// drain for good.
TEST_F(UnitsTest, StunDrainsToNothingAndDrainsAgainAfterTheNextBlow) {
  const Ref<Agent> raider = One(vikings, "Sword", {4, 0, 2});
  const Ref<Stun> stun = raider->GetComponent<Stun>();
  stun->canSlide = false;
  stun->canFall = false;
  RunFrames();
  const Attack blow(0, 0, 0, {1, 0, 0}, {}, {}, {}, "");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(fmt::format("blow {}", round));
    raider->health = raider->maxHealth;
    raider->DealDamage(blow);
    const float dealt = stun->accumulatedStun;
    // More than half has to be dealt: one second takes off 0.25, and a stun that ran out within
    // that second would spoil the measured rate.
    ASSERT_GT(dealt, 0.5f);
    RunFor(1);
    EXPECT_NEAR(dealt - stun->accumulatedStun, 0.25f, 0.02f);
    // At a quarter a second, the whole of `dealt` needs 4 × `dealt` seconds. One second has
    // already gone, so this leaves a second to spare.
    RunFor(4 * dealt);
    EXPECT_EQ(stun->accumulatedStun, 0);
  }
}

TEST_F(UnitsTest, AStunDuringAnActionLeavesTheBrainOff) {
  const Ref<Agent> raider = One(vikings, "Sword", {4, 0, 2});
  RunFrames();
  const Ref<Swordsman> brain = raider->brain.As<Swordsman>();
  // An exclusive state beside the brain's: switching it on turns `brainState` off.
  const Shared<AgentState> action =
      AgentState::Create("Throw", brain->actingState, {.exclusive = true});
  action->SetActive(true);
  EXPECT_FALSE(brain->brainState->IsActive());
  // The stun comes while the action is still on. The fall must begin without waking the brain or
  // making it ready.
  raider->GetComponent<Stun>()->DoStun();
  EXPECT_TRUE(raider->GetComponent<Stun>()->fall->IsActive());
  EXPECT_FALSE(brain->brainState->IsActive());
  EXPECT_FALSE(brain->ready->IsActive());

  // An action that runs out hands back to the brain, which picks up where its neighbours are.
  RunFor(6);
  EXPECT_TRUE(brain->brainState->IsActive());
  // On and off again with no frame between: the hand-back to the brain happens within `SetActive`
  // itself.
  action->SetActive(true);
  action->SetActive(false);
  EXPECT_TRUE(brain->brainState->IsActive());
  EXPECT_FALSE(raider->GetComponent<Stun>()->fall->IsActive());
}

TEST_F(UnitsTest, ASmallMeleeEndsWithOneSideStanding) {
  MakeSquad(english, "Militia", 3, {2, 0, 2});
  MakeSquad(vikings, "Sword", 3, {6, 0, 2});
  const float seconds = FightUntilOneSideFalls(60);
  EXPECT_LT(seconds, 60);
  EXPECT_TRUE(Living(english) == 0 || Living(vikings) == 0);
  // Nine seconds outlast the eight within which a dead unit is removed, so the losing side's list
  // is empty by then and not merely full of the dead.
  RunFor(9);
  EXPECT_TRUE(english->agents.size() == 0 || vikings->agents.size() == 0);
}

TEST_F(UnitsTest, MenFightRoundAHouseAndNeverStandInsideItsWalls) {
  // A long house across the middle of the field, with a way round at either end.
  mesh->footprints.AddBox(nullptr, Bounds(Vec3(4, 0, 2), Vec3(0.6f, 1, 2.4f)));
  MakeSquad(english, "Militia", 3, {2, 0, 2});
  MakeSquad(vikings, "Sword", 3, {6, 0, 2});
  int inside = 0;
  const float seconds = FightCountingMenInFootprints(inside);
  // Men stuck against the walls would use up the whole minute, so a shorter fight shows that the
  // two sides found their way to each other.
  EXPECT_LT(seconds, 60);
  EXPECT_EQ(inside, 0);
}

TEST_F(UnitsTest, MenFightRoundABeachedHullByItsBowAndNeverStandInsideIt) {
  // A hull across the field from its southern edge, where the sea would be, with its bow most of
  // the way up; the two sides meet by the shore, each on its own side of it.
  mesh->footprints.AddHull(nullptr, {4, 0, -1.5f}, {4, 0, 2.7f}, 0.25f);
  MakeSquad(english, "Militia", 3, {2.5f, 0, 0.8f});
  MakeSquad(vikings, "Sword", 3, {5.5f, 0, 0.8f});
  int inside = 0;
  const float seconds = FightCountingMenInFootprints(inside);
  EXPECT_LT(seconds, 60) << "nobody is held between the hull and the shore";
  EXPECT_EQ(inside, 0);
}

TEST_F(UnitsTest, MenPennedByAFleetOnTheBeachSqueezeThroughItsHulls) {
  // Four hulls side by side, too close for a man to pass between, their bows a stair up to the
  // northern edge, so that there is no way round: men who would only turn along them rock to and
  // fro at their sides for good.
  for (int i = 0; i < 4; ++i) {
    // The hulls lie 0.55 apart from x = 3 to 4.65. Their bows reach from z = 3 to 3.9, and the
    // last stops 0.1 short of the field's edge at z = 4.
    const float x = 3 + 0.55f * static_cast<float>(i), bow = 3 + 0.3f * static_cast<float>(i);
    mesh->footprints.AddHull(nullptr, {x, 0, -1.5f}, {x, 0, bow}, 0.25f);
  }
  MakeSquad(english, "Militia", 3, {2, 0, 1});
  MakeSquad(vikings, "Sword", 3, {6, 0, 1});
  int inside = 0;
  // `inside` goes unchecked here, because squeezing through the hulls is the one way to the enemy.
  EXPECT_LT(FightCountingMenInFootprints(inside), 60);
}

// A place in the box is the offset from its centre divided by its extents. The man's x gives (3 -
// 2) / 2 = 0.5 and his z gives (2.5 - 2) / 1 = 0.5.
TEST_F(UnitsTest, ASquadPlacesItsMenInItsBoxAndNewSquadsAtTheMeshsEnd) {
  const Ref<Squad> squad = MakeSquad(vikings, "Sword", 1, {2, 0, 2});
  const Ref<Agent> man = squad->agents.front();
  man->wPos = Vec3(3, 5, 2.5f);
  squad->bounds = Bounds(Vec3(2, 0, 2), Vec3(0));
  squad->bounds.extents = Vec3(2, 0, 1);
  // Repeated because the height is drawn at random: with an extent of 0 there is nothing to divide
  // by, and the man's own height of 5 must not show through.
  for (int i = 0; i < 20; ++i) {
    const Vec3 at = squad->GetRelativePositionInBounds(man);
    EXPECT_FLOAT_EQ(at.x, 0.5f);
    EXPECT_FLOAT_EQ(at.z, 0.5f);
    // No extent up and down: anywhere in it.
    EXPECT_THAT(at.y, testing::AllOf(testing::Ge(-1), testing::Le(1)));
  }
  std::set<const Tri*> drawn;
  // Enough draws that, if the six triangles are equally likely, the chance of missing one is
  // negligible. The sets hold pointers, so they compare the triangles themselves and not their
  // shapes.
  for (int i = 0; i < 200; ++i) drawn.insert(Squad::GetRandomNavPos().GetTri());
  std::set<const Tri*> lastSix(mesh->tris.end() - 6, mesh->tris.end());
  EXPECT_EQ(drawn, lastSix);
}

TEST_F(UnitsTest, ARaiderDrawsInItsSidesColourAndAPlayersManInHisHerosBrightened) {
  EXPECT_EQ(One(vikings, "Sword", {2, 0, 2})->uniqueDebugColor, vikings->color);

  const NavPos spot(*mesh, {4, 0, 2}, false, 1);
  // Taken from the player's own prefab, since the plain squad that `MakeSquad` spawns isn't used
  // with a hero here.
  const Ref<EnglishSquad> player = PrefabManager::Instance()
                                       ->englishSquad->SpawnGetFromPrefab(spot, english, {})
                                       .As<EnglishSquad>();
  // The hero comes before `CreateAgent`, as the man's colour is expected to be settled when that
  // call returns.
  player->hero = std::make_shared<HeroDefinition>(0);
  player->hero->SetColor(Color(0.5f, 0.25f, 0.125f, 1));
  const Ref<Agent> man = player->CreateAgent(Assets::Template<Agent>("Militia"), spot);
  // Each channel of the hero's colour times 1.5, alpha included: 0.5 becomes 0.75 and 1 becomes
  // 1.5.
  EXPECT_EQ(man->uniqueDebugColor, Color(0.75f, 0.375f, 0.1875f, 1.5f));

  // English men of a squad with no hero keep their template's colour.
  const Ref<Agent> militia = Assets::Template<Agent>("Militia");
  EXPECT_EQ(One(english, "Militia", {6, 0, 2})->uniqueDebugColor, militia->uniqueDebugColor);
}

TEST_F(UnitsTest, RadiusQueriesSeeLivingAgentsByTheirChests) {
  const Ref<Squad> squad = MakeSquad(vikings, "Sword", 2, {4, 0, 2});
  RunFrames();
  const Vec3 chest = squad->agents[0]->ChestPos();
  // The two men are dropped 0.25 apart, so a radius of 0.15 round one man's chest finds him alone,
  // while a radius of 1 takes in both.
  EXPECT_EQ(AgentEnumerators::GetStaticListRadius(chest, 0.15f, vikings).size(), 1u);
  EXPECT_EQ(AgentEnumerators::GetStaticListRadius(chest, 1, english).size(), 0u);
  // An empty side asks for units of either side. The sorted list puts the nearest first, which is
  // the man whose chest is the centre.
  const auto& sorted = AgentEnumerators::GetStaticListRadiusSorted(chest, 1, {});
  ASSERT_EQ(sorted.size(), 2u);
  EXPECT_EQ(sorted[0], squad->agents[0]);
  AgentEnumerators::ClearStaticList();
  EXPECT_TRUE(AgentEnumerators::GetStaticListRadius({100, 0, 100}, 1, {}).empty());
}

// A search is a cursor that is asked once a step and begins again after its last agent. A pass
// that finds nobody has to return an empty reference, or a caller would be kept waiting in it.
TEST_F(UnitsTest, ASpreadSearchYieldsOneAgentAStepAndNoneAfterAnEmptyPass) {
  const Ref<Squad> squad = MakeSquad(vikings, "Sword", 3, {4, 0, 2});
  RunFrames();
  AgentEnumerator nobody = AgentEnumerator::MultiFrame(squad->agents[0], 1, english);
  for (int step = 0; step < 3; ++step) EXPECT_FALSE(nobody.Next());

  AgentEnumerator near = AgentEnumerator::MultiFrame(squad->agents[0], 1, vikings);
  std::vector<Ref<Agent>> pass;
  for (int step = 0; step < 3; ++step) pass.push_back(near.Next());
  // The unit at the centre is found as well: three steps give the whole squad of three.
  EXPECT_THAT(pass, testing::UnorderedElementsAreArray(squad->agents));
  EXPECT_EQ(near.Next(), squad->agents[0]) << "a new pass starts at once";

  AgentEnumerator refused = AgentEnumerator::MultiFrameFunc(
      vikings, [](const Ref<Squad>&) { return false; }, [](const Ref<Agent>&) { return true; });
  EXPECT_FALSE(refused.Next());

  // A squad is tested once a call, not once for each of its agents that is looked at.
  int squadTests = 0;
  AgentEnumerator picky = AgentEnumerator::MultiFrameFunc(
      vikings, [&](const Ref<Squad>&) { return ++squadTests > 0; },
      [](const Ref<Agent>&) { return false; });
  EXPECT_FALSE(picky.Next());
  EXPECT_EQ(squadTests, 1);

  // Around an origin that is gone, nothing is near and nothing throws.
  const Ref<Squad> other = MakeSquad(vikings, "Sword", 2, {4, 0, 2});
  RunFrames();
  const Ref<Agent> gone = other->agents[0];
  // Made while its origin is still alive; the unit is then destroyed, so the search has to notice
  // that by itself at each step.
  AgentEnumerator orphan = AgentEnumerator::MultiFrame(gone, 1, vikings);
  gone->FinalDeath();
  RunFrames();
  ASSERT_FALSE(gone);
  for (int step = 0; step < 3; ++step) EXPECT_FALSE(orphan.Next());
}

// The expected difference is 12 × (3t² - 2t³) at t = 1/6, or about 0.889. Two units of one kind
// share it equally, so each gets about 0.444, in opposite directions.
TEST_F(UnitsTest, PushesShareOverlapByMassAndMovability) {
  const Ref<Squad> squad = MakeSquad(vikings, "Sword", 2, {4, 0, 2});
  const Ref<Agent> a = squad->agents[0];
  const Ref<Agent> b = squad->agents[1];
  a->navPos.SetPos({4, 0, 2});
  b->navPos.SetPos({4.2f, 0, 2});
  AgentUpdater::PhysicsAgent p0(a, *a), p1(b, *b);
  ASSERT_TRUE(AgentUpdater::PushApart(p0, p1, false, false));
  EXPECT_NEAR(p1.force.x - p0.force.x, 12 * (3.0f / 36 - 2.0f / 216), 1e-4);
  EXPECT_NEAR(p0.force.x, -p1.force.x, 1e-5);

  AgentUpdater::PhysicsAgent fixed(a, *a), free(b, *b);
  // A unit that can't be moved takes no force but still pushes its neighbour, so the pair counts
  // as pushed. If neither can move, there is nothing to do and the result is false.
  fixed.movability = 0;
  ASSERT_TRUE(AgentUpdater::PushApart(fixed, free, false, false));
  EXPECT_EQ(fixed.force, Vec3(0));
  AgentUpdater::PhysicsAgent both0(a, *a), both1(b, *b);
  both0.movability = both1.movability = 0;
  EXPECT_FALSE(AgentUpdater::PushApart(both0, both1, false, false));
  b->navPos.SetPos({4.3f, 0, 2});
  // Made after the move to 0.3 apart, which is out of reach. Fresh copies also keep the earlier
  // cases' forces out of this one.
  AgentUpdater::PhysicsAgent far0(a, *a), far1(b, *b);
  EXPECT_FALSE(AgentUpdater::PushApart(far0, far1, false, false));
}

TEST_F(UnitsTest, TheWorkerStartsStopsAndJoins) {
  EXPECT_TRUE(updater->ThreadActive());
  MakeSquad(vikings, "Sword", 4, {4, 0, 2});
  RunFrames(5);
  updater->EndThread();
  EXPECT_FALSE(updater->ThreadActive());
  // Ending a worker that has already stopped must do no harm, and starting must work again
  // afterwards.
  updater->EndThread();
  updater->BeginThread();
  EXPECT_TRUE(updater->ThreadActive());
  RunFrames(2);
  // Four units dropped on one spot have been pushed apart.
  const auto& agents = vikings->agents;
  EXPECT_GT(Length(agents[0]->LPos() - agents[3]->LPos()), 0.2f);
}

TEST_F(UnitsTest, FewUnitsArePushedOnTheSameFrameAsManyOnTheWorker) {
  // A few are pushed on the main thread and many on the worker; either way the pushes worked out
  // from one frame's positions move the units in the next.
  const auto firstPushedFrame = [&](int count) {
    const Ref<Squad> squad = MakeSquad(vikings, "Sword", count, {1, 0, 1});
    std::vector<Vec3> dropped;
    for (int i = 0; i < count; ++i) {
      // Rows of ten, 0.1 apart, so that neighbours overlap: unit 23 goes to (1.3, 0, 1.2). The
      // division `i / 10` is meant to be whole.
      dropped.push_back(Vec3(1 + 0.1f * static_cast<float>(i % 10), 0, 1 + 0.1f * (i / 10)));
      squad->agents[i]->navPos.SetPos(dropped.back());
    }
    int pushed = 0;
    // Stops at the first frame in which a unit has left its place; 0 means that none moved within
    // five frames.
    for (int frame = 1; frame <= 5 && !pushed; ++frame) {
      RunFrames();
      for (int i = 0; i < count; ++i) {
        if (squad->agents[i]->LPos() != dropped[i]) pushed = frame;
      }
    }
    // The first crowd is cleared away, or its units would push and be counted with the second.
    for (const Ref<Agent>& agent : squad->agents) Destroy(agent->sceneObject);
    Destroy(squad->sceneObject);
    RunFrames();
    return pushed;
  };
  const int few = firstPushedFrame(4);
  EXPECT_GT(few, 0);
  EXPECT_EQ(firstPushedFrame(80), few);
}

// The pushes found through the grid are those of every squad's pairs, in the same order, to the
// bit: crowds packed tight across squads and sides, units standing on one spot, a squad's bounds
// left behind as its men walk away, and units on a second mesh.
TEST_F(UnitsTest, PushesFoundInTheGridAreThoseOfEveryPairToTheBit) {
  for (int s = 0; s < 8; ++s)
    MakeSquad(s % 2 ? vikings : english, s % 3 ? "Sword" : "Militia", 6, {2.0f + s % 4, 0, 2});
  AgentUpdater::Set made(16, 64);
  AgentUpdater::Prepare(made);
  ASSERT_EQ(made.agents.size(), 48u);
  // Serves purely as an address that differs from the real mesh's, to mark units as standing
  // elsewhere.
  const NavigationMesh* other = reinterpret_cast<const NavigationMesh*>(&made);
  // The smallest spread packs the 48 units on top of each other; the largest leaves many pairs out
  // of reach. The seeds are fixed, so a failure comes back on the next run.
  for (const float spread : {0.3f, 1.0f, 3.0f}) {
    for (int seed = 1; seed <= 4; ++seed) {
      std::mt19937 random(static_cast<unsigned>(seed));
      std::uniform_real_distribution<float> place(0, spread);
      AgentUpdater::Set set = made;
      for (size_t i = 0; i < set.agents.size(); ++i) {
        AgentUpdater::PhysicsAgent& agent = set.agents[i];
        // Units 0, 11, 22, 33 and 44 share one exact spot, where the distance between two of them
        // is zero and gives no direction to push in.
        agent.lPos = i % 11 == 0 ? Vec3(1, 0, 1) : Vec3(place(random), 0, place(random));
        agent.wPos = agent.lPos + Vec3(0.01f, 0, 0);
        agent.walkDir = Vec3(i % 2 ? 1.0f : -1.0f, 0, 0.1f);
        // Just the last seed puts some units on the other mesh, so the first three cover the plain
        // case.
        if (seed == 4 && i % 7 == 0) agent.mesh = other;
      }
      for (AgentUpdater::PhysicsSquad& squad : set.squads) {
        // The bounds are centred on the squad's first man, wherever the others were placed, so
        // many of them may stand outside.
        const Vec3 first = set.agents[squad.minIdx].wPos;
        squad.bounds = Bounds(first, Vec3(spread * 0.5f, 1, spread * 0.5f));
      }
      // Copied after the units are placed and before either search runs, so both start from the
      // same state.
      AgentUpdater::Set plain = set;
      ASSERT_TRUE(AgentUpdater::PhysicsByGrid(set));
      AgentUpdater::PhysicsByPairs(plain);
      int pushed = 0;
      for (size_t i = 0; i < set.agents.size(); ++i) {
        const Vec3 a = set.agents[i].force, b = plain.agents[i].force;
        // Compares bytes, since `==` would take 0 and -0 as equal. Adding floats in another order
        // can change the last bit, so this checks the order of the pushes too.
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "spread " << spread << " seed " << seed;
        pushed += a != Vec3(0);
      }
      // Without one real push, two sets of zeros would agree and the comparison would be empty.
      EXPECT_GT(pushed, 0);
    }
  }
}

}  // namespace
}  // namespace skerwind::test

namespace skerwind::test {
namespace {

class UnitLoopTemplate : public ::test::EngineTest {};

// The order of the sides matters as well: `MakeField` takes the first as the English and the
// second as the Vikings. The worker must be off in a fresh copy, as it is started by
// `BeginThread`.
TEST_F(UnitLoopTemplate, HoldsTheLoopAndTwoSidesThatFaceEachOther) {
  const Ref<SceneObject> loop = Instantiate(Assets::Template<SceneObject>("UnitLoop"));
  ASSERT_TRUE(loop->GetComponent<AgentUpdater>());
  const auto sides = loop->GetComponentsInChildren<Faction>();
  ASSERT_EQ(sides.size(), 2u);
  EXPECT_EQ(sides[0]->enemy, sides[1]);
  EXPECT_EQ(sides[1]->enemy, sides[0]);
  EXPECT_EQ(sides[1]->side, Faction::Side::Viking);
  EXPECT_TRUE(sides[0]->presenceObj);
  EXPECT_FALSE(loop->GetComponent<AgentUpdater>()->ThreadActive());
}

class MeshPainterTest : public ::test::EngineTest {};

// Blood fades in a straight line to nothing at half a unit: full at the point, 1 - 0.25 / 0.5 =
// 0.5 or 128 at a quarter away, and none at one unit.
TEST_F(MeshPainterTest, BloodReddensTheVerticesNearAndFacingThePoint) {
  const Ref<Mesh> deck = CreateAsset<Mesh>("Deck");
  const Vec3 corners[] = {{0, 0, 0}, {0.25f, 0, 0}, {0, -0.25f, 0}, {1, 0, 0}};
  const Vec3 ups[] = {{0, 1, 0}, {0, 1, 0}, {0, -1, 0}, {0, 1, 0}};
  deck->SetVertices(corners);
  deck->SetNormals(ups);
  deck->SetTriangles(std::vector<int>{0, 1, 3});
  const Ref<SceneObject> ship = SceneObject::Create("Deck");
  // Moved off the origin, so the test would fail if the painter took the world point for one in
  // the mesh's own space, where it is (0, 0, 0).
  ship->transform->SetPosition(Vec3(5, 1, 0));
  const Ref<MeshFilter> filter = ship->AddComponent<MeshFilter>();
  filter->mesh = deck;
  const Ref<MeshPainter> painter = ship->AddComponent<MeshPainter>();
  painter->target = filter;

  painter->Paint(Vec3(5, 1, 0));
  ASSERT_TRUE(painter->mesh);
  // The painter works on a mesh of its own and puts it in the filter, so others that use the asset
  // keep their colours.
  EXPECT_EQ(filter->mesh, painter->mesh);
  EXPECT_TRUE(deck->Colors().empty());  // The asset itself stays clean.
  const std::vector<Color32>& red = painter->mesh->Colors();
  ASSERT_EQ(red.size(), 4u);
  EXPECT_EQ(red[0], Color32(255, 0, 0, 0));  // At the point: all blood at once.
  EXPECT_EQ(red[1].r, 128);                  // A quarter away, facing it: half way.
  EXPECT_EQ(red[2].r, 0);                    // As near, but facing away: none.
  EXPECT_EQ(red[3], Color32(0, 0, 0, 0));    // Beyond half a unit: untouched.

  // More blood at the same place soaks in further.
  painter->Paint(Vec3(5, 1, 0));
  // The second coat covers half of what was left: 128 + (255 - 128) / 2 = 191.5, rounded to 192.
  EXPECT_EQ(painter->mesh->Colors()[1].r, 192);
}

}  // namespace
}  // namespace skerwind::test
