#include "game/heroes/hero_generator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clone.h"
#include "engine/math/random.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/hero_voice.h"
#include "game/heroes/look/mono_hero.h"
#include "game/profile/records/campaign_save.h"

namespace skerwind {

DECLARE(HeroGenerator) {
  FIELDS(numHeroes, numClassedHeroes, numStartingHeroes, gradient, maleVoices, femaleVoices,
         heroTemplate);
}

Routine<> HeroGenerator::OnCampaigCreation(Ref<Campaign> campaign, std::shared_ptr<ProtoCampaign>) {
  // The roster follows the seed alone, whatever the steps before drew.
  Random::Seed(campaign->Seed());
  co_return;
}

Routine<GenInfo> HeroGenerator::OnCampaignGeneration(Ref<Campaign> campaign) {
  Random::Seed(campaign->Seed());
  container = SceneObject::Create("Hero Container", transform);
  container->transform->SetLocalPosition(kContainerPosition);
  co_yield GenInfo("HeroGenerator");
  for (const Shared<HeroDefinition>& hero : campaign->CampaignSave()->heroes) {
    hero->propertyBank.PickString("Deluxe", [] { return std::string("false"); });
    // Settled before the look, which places the head by it.
    hero->propertyBank.PickString("Gender",
                                  [] { return Random::Value() < 0.5f ? "Male" : "Female"; });
    if (heroTemplate) {
      const Ref<MonoHero> look = Instantiate(heroTemplate, container->transform);
      look->transform->SetLocalPosition(Vec3(0, static_cast<float>(hero->id) * -3, 0));
      hero->monoHero = look;
      look->Setup(hero, hero->Upgrades(), {}, hero->id + campaign->Seed(), true);
    }
    // Each hero's figure costs a frame of its own, and the memory it leaves another.
    co_yield GenInfo("HeroGenerator", GenInfo::Mode::forceInterrupt);
    co_yield GenInfo("HeroGenerator", GenInfo::Mode::forceInterrupt);
  }
  co_yield GenInfo("HeroGenerator");
}

void HeroGenerator::OnCampaignDestroy(Campaign& campaign) {
  for (const Shared<HeroDefinition>& hero : campaign.CampaignSave()->heroes) {
    if (hero->monoHero) hero->monoHero->Destroy();
    hero->monoHero = {};
  }
  if (container) engine::Destroy(container);
  container = {};
}

float HeroGenerator::GetDistinguisedFloat(std::span<const float> existingFloats) {
  if (existingFloats.empty()) return Random::Value();
  if (existingFloats.size() == 1) return std::fmod(existingFloats[0] + 0.5f, 1.0f);
  std::vector<float> sorted(existingFloats.begin(), existingFloats.end());
  std::ranges::sort(sorted);
  sorted.push_back(sorted.front() + 1);
  size_t widest = 0;
  for (size_t k = 1; k + 1 < sorted.size(); ++k) {
    if (sorted[k + 1] - sorted[k] > sorted[widest + 1] - sorted[widest]) widest = k;
  }
  const float t = Random::Range(0.4f, 0.6f);
  return std::fmod(sorted[widest] + (sorted[widest + 1] - sorted[widest]) * t, 1.0f);
}

}  // namespace skerwind
