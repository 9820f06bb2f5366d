/*
 * Checks what follows from a blow: the effect it shows, how deaths are counted, and how a hero
 * carries and drops a mine. HitEffectsTest makes the field and reads play counters from effect
 * templates; MineLayingTest adds a hero with a laying component and a mine from the pool. The
 * effect tests take an Attack from a real brain, pass it to DealDamage or to a shield, and compare
 * counters before and after. The death test swaps the static profile saves for empty ones and must
 * put the old ones back. The mine tests start a laying and step frames until it ends or is cut
 * short.
 */
#include <gmock/gmock.h>

#include "engine/content/assets.h"
#include "engine/core/lifetime.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/heroes/upgrades/mine_layer_component.h"
#include "game/navigation/fields/distance_field.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_stats.h"
#include "game/profile/records/user_save.h"
#include "game/render/effects/reusable_effect.h"
#include "game/squads/raiders/viking_agent.h"
#include "game/squads/raiders/viking_reference.h"
#include "game/units/brain.h"
#include "game/units/death.h"
#include "game/units/explosion.h"
#include "game/units/melee/proximity_mine.h"
#include "game/units/melee/spear.h"
#include "game/units/shield.h"
#include "game/units/stun.h"
#include "game/units/swordsman.h"
#include "support/counting_platform.h"
#include "unit_fixtures.h"

namespace skerwind::test {
namespace {

class HitEffectsTest : public UnitTest {
 protected:
  void SetUp() override { MakeField(); }

  Ref<Agent> One(const Ref<Faction>& side, const std::string& kind, Vec3 at) {
    return MakeSquad(side, kind, 1, at)->agents.front();
  }

  /// How often the shared copy of an effect template has played so far.
  static int Plays(const Ref<ReusableEffect>& effect) {
    // An instance appears once the effect has been played, so an empty template or a missing
    // instance both give 0. Callers compare two readings, which keeps plays from earlier tests out
    // of the result.
    return effect && effect->instance ? effect->instance->plays : 0;
  }
};

TEST_F(HitEffectsTest, BlowsShowWhatTheyDid) {
  const Ref<PrefabManager> prefabs = PrefabManager::Instance();
  ASSERT_TRUE(prefabs->hitEffect && prefabs->bloodSlash);
  const Ref<Agent> soldier = One(english, "Militia", {2, 0, 2});
  const Ref<Agent> pike = One(english, "Pike", {2, 0, 1});
  const Ref<Agent> raider = One(vikings, "Sword", {2.4f, 0, 2});
  // At 100 health the raider survives the first stroke, so the ordinary hit effect can be seen
  // before the killing one.
  raider->maxHealth = raider->health = 100;
  RunFrames();
  // Sword and pike blows carry the hit effect; the victim plays it where the blow lands.
  const Attack stroke = soldier->brain.As<Swordsman>()->GetAttack(raider);
  EXPECT_EQ(stroke.effect, prefabs->hitEffect);
  EXPECT_EQ(pike->brain.As<Spear>()->GetAttack(raider).effect, prefabs->hitEffect);
  const int hits = Plays(prefabs->hitEffect);
  // DealDamage answers whether the blow killed: false here, true for the same stroke further down
  // once the health is 0.1.
  EXPECT_FALSE(raider->DealDamage(stroke));
  EXPECT_EQ(Plays(prefabs->hitEffect), hits + 1);
  // A killing blow draws blood instead.
  const int slashes = Plays(prefabs->bloodSlash);
  raider->health = 0.1f;
  Attack killing = stroke;
  EXPECT_TRUE(raider->DealDamage(killing));
  EXPECT_EQ(Plays(prefabs->bloodSlash), slashes + 1);
  // The hit counter still shows just the first stroke, which proves that blood takes the place of
  // the hit effect and is not added to it.
  EXPECT_EQ(Plays(prefabs->hitEffect), hits + 1);
}

TEST_F(HitEffectsTest, AParriedStrokeKnocksOnTheShield) {
  const Ref<Agent> infantry = One(english, "Infantry", {2, 0, 2});
  const Ref<Agent> raider = One(vikings, "Sword", {2.5f, 0, 2});
  RunFrames();
  const Ref<Shield> shield = infantry->GetComponent<Shield>();
  ASSERT_TRUE(shield && shield->shieldSmash);
  // The raider stands at greater x, so facing +x turns the shield towards his stroke. The parry
  // flag is set by hand, as no clip is played here.
  infantry->SetDirection(Vec3(1, 0, 0));
  shield->parryAnim = true;
  Attack stroke = raider->brain.As<Swordsman>()->GetAttack(infantry);
  shield->ModifyAttack(stroke);
  EXPECT_EQ(stroke.effect, shield->shieldSmash);
  EXPECT_EQ(stroke.damage(), 0);
  // From behind the shield does nothing.
  Attack behind = stroke;
  // The copy already carries the shield's changes, namely its effect and zero damage. Both are set
  // back to ordinary values, so that a shield wrongly at work would show up in either of them.
  behind.effect = PrefabManager::Instance()->hitEffect;
  behind.damage() = 1;
  // The stroke now travels the same way as the soldier looks, which means it reaches his back.
  behind.direction = Vec3(1, 0, 0);
  shield->ModifyAttack(behind);
  EXPECT_EQ(behind.effect, PrefabManager::Instance()->hitEffect);
  EXPECT_EQ(behind.damage(), 1);
}

TEST_F(HitEffectsTest, DeathsAreCountedOnceInTheAccountAndTheCampaign) {
  const Shared<UserSave> userBefore = Profile::userSave;
  const Shared<CampaignSave> campaignBefore = Profile::campaign;
  // Fresh saves start every count at zero, so the expectations below can be exact numbers instead
  // of differences.
  Profile::userSave = std::make_shared<UserSave>();
  Profile::campaign = std::make_shared<CampaignSave>();
  const Ref<CountingPlatform> platform = Make<CountingPlatform>();
  const Ref<Agent> soldier = One(english, "Militia", {2, 0, 2});
  const Ref<Agent> raider = One(vikings, "Tank", {4, 0, 2});
  const Ref<Agent> stranger = One(vikings, "Sword", {5, 0, 2});
  // A raider is counted by its kind, which its reference gives.
  const Ref<VikingReference> reference =
      SceneObject::Create("Reference")->AddComponent<VikingReference>();
  reference->type = VikingType::Tank;
  const Ref<VikingAgent> viking = raider->sceneObject->AddComponent<VikingAgent>();
  // The component is added to a unit that already exists, so its set-up is called by hand, through
  // the interface that declares it.
  static_cast<IAgentSetup&>(*viking).Setup(raider);
  viking->vikingReference = reference;
  RunFrames();
  const Attack lethal(50, 0, 0, {1, 0, 0}, {}, {}, {}, "");
  // One victim for each way of counting: a soldier, a raider with a kind and a raider without one.
  // Each is reported dead a second time, which must leave the counts as they are.
  for (const Ref<Agent>& victim : {soldier, raider, stranger}) {
    Attack blow = lethal;
    EXPECT_TRUE(victim->DealDamage(blow));
    // Reported again, as a ragdoll's landing may: nothing more is counted.
    victim->squad->ReportDead(victim);
  }
  for (const CampaignStats* stats :
       {Profile::userSave->stats.get(), Profile::campaign->stats.get()}) {
    EXPECT_EQ(stats->englishKilled, 1);
    // The raider without a kind of its own is no kill of any kind.
    EXPECT_EQ(stats->GetVikingsKilled(), 1);
    // The Tank makes up the whole total of 1. The stranger comes from a \"Sword\" squad but has no
    // reference to name his kind, so the Sword count stays at 0. The platform's counter, which
    // asks for no kind, reaches 2.
    EXPECT_EQ(stats->GetVikingsKilled(VikingType::Tank), 1);
    EXPECT_EQ(stats->GetVikingsKilled(VikingType::Sword), 0);
  }
  // The platform counts every raider that falls, whoever or whatever felled it.
  EXPECT_EQ(platform->raised["STAT_KILLS"], 2);
  DestroyNow(platform);
  // The saves are static and outlive the test; left in place, these would carry their counts into
  // later tests.
  Profile::userSave = userBefore;
  Profile::campaign = campaignBefore;
}

TEST_F(HitEffectsTest, AUnitAlreadyRemovedLeavesNoRemains) {
  const Ref<PrefabManager> prefabs = PrefabManager::Instance();
  const Ref<Agent> raider = One(vikings, "Sword", {3, 0, 2});
  RunFrames();
  const Ref<Death> death = raider->GetComponent<Death>();
  const int stains = Plays(prefabs->bloodStain);
  int finalDeaths = 0;
  raider->onFinalDeath.Add([&finalDeaths] { ++finalDeaths; });
  // The order matters: the unit is counted out first, and the death that would leave a stain comes
  // afterwards. By then it must add neither a stain nor a second final death.
  raider->FinalDeath();
  death->Die();
  EXPECT_EQ(Plays(prefabs->bloodStain), stains);
  EXPECT_EQ(finalDeaths, 1);
}

/// A spot at the field's vertex nearest `at`, with the field that leads there.
Ref<NavSpot> Spot(const Ref<NavigationMesh>& mesh, Vec3 at) {
  const Ref<NavSpot> spot = SceneObject::Create("Spot")->AddComponent<NavSpot>();
  // The position is snapped to the closest vertex, and the spot, its NavPos and its distance field
  // all use that same vertex, so they agree on where the spot is.
  const Vert* vert = NavPos(*mesh, at, false, 1).GetClosestVert();
  spot->vert = vert;
  spot->navPos = NavPos(vert);
  spot->distanceField = std::make_unique<DistanceField>(*mesh, vert->index, "Spot");
  return spot;
}

class MineLayingTest : public HitEffectsTest {
 protected:
  void SetUp() override {
    HitEffectsTest::SetUp();
    hero = One(english, "Infantry", {1, 0, 2});
    RunFrames();
    // The hero is already in play when the component is added, so it gets its attachment point and
    // its set-up by hand. The pool in turn is initialized before an instance is asked for.
    layer = hero->sceneObject->AddComponent<MineLayerComponent>();
    layer->attachmentTransform = hero->transform;
    layer->AgentComponent::Setup(hero);
    source = Assets::Template<ProximityMine>("ProximityMine");
    ASSERT_TRUE(source);
    source->Initialize();
    mine = source->GetInstance<ProximityMine>();
    ASSERT_TRUE(mine);
    mine->Setup(hero, Assets::Get<ExplosionDef>("MineExplosion"), 0.55f);
  }

  void Lay(Vec3 at) {
    // The callback counts how often a laying reports its end. Both tests expect exactly one
    // report, however the laying came to its end.
    layer->StartPlacing(mine, Spot(mesh, at), [this] { ++ended; }, "Sfx/Mine/Place");
  }

  Ref<Agent> hero;
  Ref<MineLayerComponent> layer;
  Ref<ProximityMine> source;
  Ref<ProximityMine> mine;
  int ended = 0;
};

TEST_F(MineLayingTest, TheHeroCarriesTheMineToTheSpotAndDropsItThere) {
  Lay({3, 0, 2});
  EXPECT_TRUE(layer->mineLaying->IsActive());
  // While carried, the mine is a child of the attachment transform, which SetUp made the hero's
  // own, and so moves along with him.
  EXPECT_EQ(mine->transform->Parent(), hero->transform);
  for (int i = 0; i < 200 && layer->mineLaying->IsActive(); ++i) RunFrames();
  EXPECT_FALSE(layer->mineLaying->IsActive());
  EXPECT_FALSE(layer->proximityMine);
  EXPECT_EQ(ended, 1);
  // The laying ends when the hero lets go, but the mine may still be on its way to the ground, so
  // a second wait with its own frame limit follows.
  for (int i = 0; i < 60 && !mine->placed->IsActive(); ++i) RunFrames();
  ASSERT_TRUE(mine->placed->IsActive());
  EXPECT_LT(Length(mine->transform->Position() - Vec3(3, 0, 2)), 0.4f);
}

TEST_F(MineLayingTest, ALayingCutShortTossesTheMineAShortWayAndEndsOnce) {
  // The spot is 5 units from the hero, so after three frames he is still walking with the mine in
  // hand.
  Lay({6, 0, 2});
  RunFrames(3);
  const Vec3 held = mine->transform->Position();
  // A blow that floors the hero ends every exclusive behaviour.
  hero->GetComponent<Stun>()->DoStun();
  EXPECT_FALSE(layer->mineLaying->IsActive());
  EXPECT_FALSE(layer->proximityMine);
  EXPECT_EQ(ended, 1);
  // Along the ground: the mine is held above it.
  const Vec3 toss = layer->targetPos.WPos() - held;
  EXPECT_LE(Length(Vec3(toss.x, 0, toss.z)), MineLayerComponent::kDropReach + 1e-3f);
  // The drop must lie some way towards the spot, at greater x, and not simply under the hero, yet
  // within kDropReach of where the mine was held.
  EXPECT_GT(toss.x, 0.1f);
  // Switching off a state that has already ended must not run the end callback again.
  layer->mineLaying->SetActive(false);
  EXPECT_EQ(ended, 1);
  for (int i = 0; i < 60 && !mine->placed->IsActive(); ++i) RunFrames();
  EXPECT_TRUE(mine->placed->IsActive());
}

}  // namespace
}  // namespace skerwind::test
