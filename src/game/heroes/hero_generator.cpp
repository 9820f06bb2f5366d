/*
 * Fills a new campaign's roster and gives its heroes live figures each time the campaign is built.
 * Creation passes the save's hero list to HeroGeneratorUI; generation then makes the figures under
 * one container, applies the owned upgrades to them and bakes them together. OnCampaignDestroy
 * removes figures and container, leaving the heroes in the save. The two routines yield between
 * steps to spread the work over frames.
 */
#include "game/heroes/hero_generator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clone.h"
#include "engine/math/random.h"
#include "game/heroes/generation/hero_generator_ui.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/hero_voice.h"
#include "game/heroes/look/mono_hero.h"
#include "game/profile/records/campaign_save.h"
#include "game/render/sheets/sheet.h"

namespace skerwind {

DECLARE(HeroGenerator) {
  FIELDS(numHeroes, numClassedHeroes, numStartingHeroes, gradient, maleVoices, femaleVoices,
         heroTemplate, mapFlag);
}

Routine<> HeroGenerator::OnCampaigCreation(Ref<Campaign> campaign, std::shared_ptr<ProtoCampaign>) {
  // The roster follows the seed alone, whatever the steps before drew.
  Random::Seed(campaign->Seed());
  const Ref<HeroGeneratorUI> generator = HeroGeneratorUI::instance;
  if (!generator) co_return;
  Routine<> randomizing = generator->RandomizeOtherHeroes(&campaign->CampaignSave()->heroes);
  while (randomizing.Step()) co_yield {};
}

Routine<GenInfo> HeroGenerator::OnCampaignGeneration(Ref<Campaign> campaign) {
  // Seeded again, so that what is drawn during the build does not depend on whether creation ran
  // just before.
  Random::Seed(campaign->Seed());
  container = SceneObject::Create("Hero Container", transform);
  container->transform->SetLocalPosition(kContainerPosition);
  if (const auto composer = SpriteComposer::For(container)) composer->Prepare();
  co_yield GenInfo("HeroGenerator");
  const Ref<HeroGeneratorUI> generator = HeroGeneratorUI::instance;
  // The generator's prefab goes before `heroTemplate`. With neither, the heroes get no figure, but
  // the loop still settles their properties.
  Ref<MonoHero> figure =
      generator && generator->monoHeroPrefab ? generator->monoHeroPrefab : heroTemplate;
  const Ref<Transform> swapSource = generator ? generator->swapSource : Ref<Transform>();
  std::vector<Ref<MonoHero>> figures;
  int i = 0;
  for (const Shared<HeroDefinition>& hero : campaign->CampaignSave()->heroes) {
    hero->propertyBank.PickString("Deluxe", [] { return std::string("false"); });
    // Settled before the look, which places the head by it. Only heroes of old saves lack it.
    hero->propertyBank.PickString("Gender",
                                  [] { return Random::Value() < 0.7f ? "Male" : "Female"; });
    if (figure) {
      const Ref<MonoHero> look = Instantiate(figure, container->transform);
      // Each figure stands 4 units below the one before, so the third is 8 units down and none
      // share a place.
      look->transform->SetPosition(look->transform->Position() -
                                   Vec3(0, 4.0f * static_cast<float>(i), 0));
      hero->monoHero = look;
      look->mapFlagSprite = mapFlag;
      // The id plus the campaign's seed differs from hero to hero and is the same at each build:
      // seed 1000 and id 3 give 1003.
      look->Setup(hero, hero->Upgrades(), swapSource, hero->id + campaign->Seed(), true);
      // These upgrades were attached before the figure existed. Later ones reach it through
      // HeroDefinition::AddUpgrade.
      for (const HeroDefinition::Slot& upgrade : hero->Upgrades()) {
        if (const Ref<HeroUpgradeDefinition> def = SerializableHeroUpgrade::DefinitionOf(upgrade)) {
          def->OnAttachedToMonoHero(*look, upgrade->level);
        }
      }
      figures.push_back(look);
    }
    ++i;
    // Each hero's figure costs a frame of its own, and the memory it leaves another.
    co_yield GenInfo("HeroGenerator", GenInfo::Mode::forceInterrupt);
    co_yield GenInfo("HeroGenerator", GenInfo::Mode::forceInterrupt);
  }
  Routine<> baking = MonoHero::BakeSprites(figures);
  while (baking.Step()) co_yield GenInfo("HeroGenerator");
  co_yield GenInfo("HeroGenerator");
}

void HeroGenerator::OnCampaignDestroy(Campaign& campaign) {
  for (const Shared<HeroDefinition>& hero : campaign.CampaignSave()->heroes) {
    if (hero->monoHero) hero->monoHero->Destroy();
    // The hero outlives the figure, so the reference is cleared; AddUpgrade then skips the
    // figure's hook.
    hero->monoHero = {};
  }
  if (container) engine::Destroy(container);
  container = {};
}

// Picks a point near the middle of the widest gap between the existing values, which must lie in
// [0, 1).
float HeroGenerator::GetDistinguisedFloat(std::span<const float> existingFloats) {
  if (existingFloats.empty()) return Random::Value();
  if (existingFloats.size() == 1) return std::fmod(existingFloats[0] + 0.5f, 1.0f);
  std::vector<float> sorted(existingFloats.begin(), existingFloats.end());
  std::ranges::sort(sorted);
  // The lowest value again, one turn on, closes the circle. For 0.5 and 0.9 this adds 1.5, so the
  // gaps are 0.4 and 0.6; the second wins, and its middle, 1.2, wraps to 0.2.
  sorted.push_back(sorted.front() + 1);
  size_t widest = 0;
  for (size_t k = 1; k + 1 < sorted.size(); ++k) {
    if (sorted[k + 1] - sorted[k] > sorted[widest + 1] - sorted[widest]) widest = k;
  }
  // Staying within the middle fifth of the gap varies the result yet keeps it well away from both
  // neighbours.
  const float t = Random::Range(0.4f, 0.6f);
  return std::fmod(sorted[widest] + (sorted[widest + 1] - sorted[widest]) * t, 1.0f);
}

}  // namespace skerwind
