#include <gmock/gmock.h>

#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/math/random.h"
#include "engine/serial/serializer.h"
#include "game/foundation/access/resource_list.h"
#include "game/heroes/look/hero_parts.h"
#include "game/heroes/look/mono_hero.h"
#include "game/heroes/upgrades/grail_upgrade_definition.h"
#include "game/profile/records/campaign_save.h"
#include "game/render/psd_group.h"
#include "game/render/sheets/composed_sprite.h"
#include "game/render/units/sprite_animator.h"
#include "game/units/agent.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

class HeroLook : public test::EngineTest {
 protected:
  Shared<HeroDefinition> NewHero(int id) {
    auto hero = Shared<HeroDefinition>(std::make_shared<HeroDefinition>(id));
    hero->SetColor(Color(0.7f, 0.2f, 0.3f, 1));
    // Generation settles the gender before the look is composed, as a campaign does.
    hero->propertyBank.AddTag("Gender", id % 2 ? "Female" : "Male");
    return hero;
  }

  Ref<MonoHero> Compose(const Shared<HeroDefinition>& hero, int seed) {
    const Ref<MonoHero> look =
        Instantiate(Assets::FindTemplate("MonoHero"))->GetComponent<MonoHero>();
    look->Setup(hero, hero->Upgrades(), {}, seed, true);
    return look;
  }

  /// The parts that the look kept, with the colours they were given.
  static std::vector<std::string> Kept(const MonoHero& look) {
    std::vector<std::string> kept;
    for (const Ref<PsdGroup>& group : look.GetComponentsInChildren<PsdGroup>()) {
      const Ref<SpriteRenderer> renderer = group->GetComponent<SpriteRenderer>();
      kept.push_back(
          fmt::format("{} {}", group->Name(), renderer ? Color32(renderer->color).r : 0));
    }
    return kept;
  }
};

TEST_F(HeroLook, TheSameSeedGivesTheSameLookAndTheBankRepeatsIt) {
  const auto first = NewHero(0), second = NewHero(0);
  Random::Seed(5);
  const Ref<MonoHero> a = Compose(first, 41);
  Random::Seed(5);
  const Ref<MonoHero> b = Compose(second, 41);
  EXPECT_EQ(Kept(*a), Kept(*b));
  EXPECT_EQ(first->propertyBank.GetPrint(), second->propertyBank.GetPrint());
  EXPECT_TRUE(first->propertyBank.TryGetValue("Gender"));

  // From the bank alone, whatever the stream holds, the picks and colours come back.
  const auto reloaded = NewHero(0);
  reloaded->propertyBank = first->propertyBank;
  Random::Seed(999);
  const Ref<MonoHero> c = Compose(reloaded, 41);
  EXPECT_EQ(Kept(*a), Kept(*c));

  std::set<std::vector<std::string>> looks;
  for (int seed = 0; seed < 12; ++seed) looks.insert(Kept(*Compose(NewHero(seed), seed)));
  EXPECT_GT(looks.size(), 8u) << "seeds vary the look";
}

TEST_F(HeroLook, AHeroLooksTheSameAfterASaveAndALoad) {
  auto save = std::make_shared<CampaignSave>();
  const auto hero = NewHero(4);
  hero->SetTrait(*ResourceList<HeroUpgradeDefinition>::Get("Hero_Trait_ExtraArmor"));
  save->heroes.push_back(hero);
  Random::Seed(12);
  const std::vector<std::string> before = Kept(*Compose(hero, 30));

  const auto loaded = engine::Deserialize<CampaignSave>(engine::Serialize(*save));
  ASSERT_EQ(loaded->heroes.size(), 1u);
  Random::Seed(777);
  EXPECT_EQ(Kept(*Compose(loaded->heroes.front(), 30)), before);
}

TEST_F(HeroLook, ATraitChangesEachSoldierTemplateOnce) {
  const auto hero = NewHero(2);
  const Ref<MonoHero> look = Compose(hero, 9);
  const Ref<Agent> militia = Assets::FindTemplate("Militia")->GetComponent<Agent>();
  look->SetMinionPrefab(militia);
  const float base = look->minionPrefab()->maxSpeed;
  const auto swift = ResourceList<HeroUpgradeDefinition>::Get("Hero_Trait_Swift");
  swift->OnAttachedToMonoHero(*look, 0);
  const float changed = look->minionPrefab()->maxSpeed;
  EXPECT_GT(changed, base);
  // A class change makes a new copy: it gets the change once, and recomposing adds nothing.
  for (int change = 0; change < 2; ++change) {
    look->SetMinionPrefab(militia);
    look->MakeHero(hero->propertyBank, hero->Upgrades(), true);
    EXPECT_FLOAT_EQ(look->minionPrefab()->maxSpeed, changed);
  }
}

TEST_F(HeroLook, ANewSoldierWearsTheSoldierSpriteEvenBeforeItWasDrawn) {
  const Ref<MonoHero> look = Compose(NewHero(5), 13);
  const Ref<Agent> militia = Assets::FindTemplate("Militia")->GetComponent<Agent>();
  // Changing the soldier marks the sprite dirty; the new soldier still gets the fresh drawing.
  look->SetMinionPrefab(militia);
  const auto animator =
      look->minionPrefab()->GetComponentInChildren<SpriteAnimator>(Inactive::Include);
  ASSERT_TRUE(animator);
  ASSERT_TRUE(look->agentSpriteMinionGen->CurrentSprite());
  EXPECT_FALSE(look->agentSpriteMinionGen->IsDirty());
  EXPECT_EQ(animator->sprite2, look->agentSpriteMinionGen->CurrentSprite());
}

TEST_F(HeroLook, ComposingTheSameObjectAgainDoesNotDrift) {
  const auto hero = NewHero(3);
  const Ref<MonoHero> look = Compose(hero, 7);
  const Ref<Transform> head = look->SrcHead();
  ASSERT_TRUE(head);
  const Vec3 position = head->LocalPosition(), scale = head->LocalScale();
  const std::vector<std::string> kept = Kept(*look);
  for (int again = 0; again < 3; ++again) {
    look->MakeHero(hero->propertyBank, hero->Upgrades(), true);
    EXPECT_EQ(head->LocalPosition(), position);
    EXPECT_EQ(head->LocalScale(), scale);
    EXPECT_EQ(Kept(*look), kept);
  }
}

TEST_F(HeroLook, TheLivingLookSwitchesOnceAndGreysAMemorial) {
  const auto hero = NewHero(1);
  const Ref<MonoHero> look = Compose(hero, 2);
  EXPECT_EQ(look->GetLivingState(), MonoHero::LivingState::Alive);
  Routine<> unchanged = look->UpdateAliveSprite(true, false);
  EXPECT_FALSE(unchanged.Step()) << "already alive: no step";
  look->UpdateAliveSprite(false, true).Finish();
  EXPECT_EQ(look->GetLivingState(), MonoHero::LivingState::Memorial);
  EXPECT_EQ(look->GetColor("Skin").color, Color(0.9f, 0.9f, 0.9f, 1));
  EXPECT_EQ(look->GetColor("DimPattern").color.a, 0.5f);
  EXPECT_NE(look->GetColor("Guilded").color, Color(0.9f, 0.9f, 0.9f, 1));
}

TEST_F(HeroLook, TheGrailTakesTheMemorialOffThePortraitAtOnce) {
  const auto hero = NewHero(1);
  const Ref<MonoHero> look = Compose(hero, 2);
  hero->monoHero = look;
  hero->recruited = true;
  hero->SetAlive(false);
  look->UpdateAliveSprite(false, true).Finish();
  GrailUpgradeDefinition grail;
  grail.OnPurchased(*hero, 0);
  EXPECT_TRUE(hero->Alive());
  EXPECT_EQ(look->GetLivingState(), MonoHero::LivingState::Alive);
  EXPECT_EQ(look->GetColor("DimPattern").color.a, 1);
}

TEST_F(HeroLook, LevelPartsShowOnlyWithinTheirLevels) {
  const auto part = Make<HeroLevelDependent>();
  part->minLevel = 1;
  for (const auto& [level, shown] :
       std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {2, true}, {3, true}, {4, true}}) {
    part->SetLevel(level);
    EXPECT_EQ(part->sceneObject->IsActiveSelf(), shown) << level;
  }
}

}  // namespace
}  // namespace skerwind
