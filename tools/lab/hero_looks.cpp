/*
 * Rolls heroes as a new campaign has them and composes their pictures. `ComposeHeroLooks` goes the
 * whole way: it loads the generator's scene if there is no generator yet, rolls a roster, makes a
 * container, and composes each look as a child of it. A caller that wants its own containers or
 * timings can take the same steps one by one, in that order.
 */
#include "lab/hero_looks.h"

#include <chrono>

#include "engine/content/scenes.h"
#include "engine/core/clone.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "game/heroes/generation/hero_generator_ui.h"
#include "game/heroes/generation/hero_trait_assigner.h"
#include "game/heroes/hero_generator.h"
#include "game/heroes/look/mono_hero.h"
#include "game/render/sheets/agent_texture_baker.h"
#include "game/render/sheets/composed_sprite.h"
#include "game/render/sheets/sheet.h"

namespace lab {

using namespace engine;
using namespace skerwind;

std::vector<Shared<HeroDefinition>> RollRoster(HeroGeneratorUI& generator, int seed) {
  std::vector<Shared<HeroDefinition>> roster;
  int rollSeed = seed;
  for (int id = 0; id < HeroGeneratorUI::numStartingHeroes; ++id) {
    auto hero = Shared<HeroDefinition>(std::make_shared<HeroDefinition>(id));
    hero->recruited = true;
    // Each hero is rolled against the roster made so far and joins it afterwards, so the second
    // roll sees the first hero.
    generator.RandomizeStartingHero(hero, hero->Upgrades(), false, rollSeed, id == 0 ? 0 : 1,
                                    HeroGeneratorUI::All, roster);
    roster.push_back(hero);
  }
  // Sets the global random stream back to the seed, so that the other heroes and the traits do not
  // depend on what was drawn from it before.
  Random::Seed(seed);
  generator.RandomizeOtherHeroes(&roster).Finish();
  HeroTraitAssigner::AssignTraits(&roster, {}).Finish();
  return roster;
}

Ref<SceneObject> MakeLookContainer(HeroGeneratorUI& generator) {
  const Ref<SceneObject> container = SceneObject::Create("Hero Container");
  container->transform->SetPosition(HeroGenerator::kContainerPosition);
  container->AddComponent<SpriteComposer>()->Prepare();
  const Ref<AgentTextureBaker> baker = container->AddComponent<AgentTextureBaker>();
  // The generator may have no baker; then the new one keeps the material it was made with.
  if (const auto scenes = generator.GetComponent<AgentTextureBaker>())
    baker->blitMaterial = scenes->blitMaterial;
  return container;
}

Ref<MonoHero> ComposeLook(HeroGeneratorUI& generator, const Ref<SceneObject>& container,
                          const Shared<HeroDefinition>& hero, int lookSeed, double* composingMs) {
  hero->propertyBank.PickString("Deluxe", [] { return std::string("false"); });
  const Ref<MonoHero> monoHero = Instantiate(generator.monoHeroPrefab, container->transform);
  // Looks stand 4 units apart, downwards by hero id, so that they do not share one place: hero 3
  // is at y = -12.
  monoHero->transform->SetLocalPosition(Vec3(0, static_cast<float>(hero->id) * -4, 0));
  hero->monoHero = monoHero;
  const auto start = std::chrono::steady_clock::now();
  monoHero->Setup(hero, hero->Upgrades(), generator.swapSource, lookSeed, true);
  // Read before the upgrades are attached, so the time covers `Setup` alone.
  if (composingMs) {
    *composingMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  for (const HeroDefinition::Slot& upgrade : hero->Upgrades()) {
    if (const Ref<HeroUpgradeDefinition> def = SerializableHeroUpgrade::DefinitionOf(upgrade))
      def->OnAttachedToMonoHero(*monoHero, upgrade->level);
  }
  return monoHero;
}

std::vector<Ref<MonoHero>> ComposeHeroLooks(int seed, int count) {
  if (!HeroGeneratorUI::instance) Scenes::Load("HeroGeneration");
  const Ref<HeroGeneratorUI> generator = HeroGeneratorUI::instance;
  if (!generator) Fail("the hero generator did not set itself up");
  const std::vector<Shared<HeroDefinition>> roster = RollRoster(*generator, seed);
  const Ref<SceneObject> container = MakeLookContainer(*generator);
  std::vector<Ref<MonoHero>> looks;
  for (const Shared<HeroDefinition>& hero : roster) {
    // The roster is rolled whole and cut here, so a smaller `count` does not change who comes
    // first. A roster shorter than `count` gives fewer looks.
    if (static_cast<int>(looks.size()) == count) break;
    looks.push_back(ComposeLook(*generator, container, hero, hero->id + seed));
  }
  return looks;
}

}  // namespace lab
