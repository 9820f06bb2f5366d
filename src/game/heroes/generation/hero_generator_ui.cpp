/*
 * Makes heroes in two ways. RandomizeStartingHero seeds the random generator itself, so a seed
 * gives its hero again as long as the lists and the other heroes are the same, and it puts the
 * generator's state back afterwards. RandomizeOtherHeroes draws from the generator as it finds it
 * and favours names, voices and classes that few heroes have, placing each new hue in the widest
 * gap between those taken. OnGameAwake must run before either is used through instance, as it
 * prepares the library of parts that looks are built from.
 */
#include "game/heroes/generation/hero_generator_ui.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/content/content.h"
#include "engine/core/clone.h"
#include "engine/math/hash.h"
#include "engine/math/random.h"
#include "engine/text/localization.h"
#include "game/foundation/access/resource_list.h"
#include "game/foundation/pools/list_pool.h"
#include "game/foundation/scene/component_map.h"
#include "game/foundation/variation/seeded_component.h"
#include "game/foundation/variation/sprite_swapper.h"
#include "game/heroes/look/mono_hero.h"
#include "game/render/sheets/sheet.h"

namespace skerwind {

DECLARE(HeroGeneratorUI) {
  FIELDS(monoHeroPrefab, componentMap, gradient, maleVoices, femaleVoices, swapSource,
         spriteSwapper);
}

namespace {

constexpr std::string_view kMaleNames = "HERO_NAMES/MALE";
constexpr std::string_view kFemaleNames = "HERO_NAMES/FEMALE";

// The names that heroes are given, below.
const RequireContent kNamedHere[] = {{RequireContent::Kind::TextStem, kMaleNames},
                                     {RequireContent::Kind::TextStem, kFemaleNames}};

// Read at first use and kept. An unset optional means not read yet, which differs from a category
// that was read and found empty.
std::optional<std::vector<std::string>> maleNames, femaleNames;

const std::vector<std::string>& NamesIn(std::optional<std::vector<std::string>>& names,
                                        std::string_view category) {
  if (!names) names = Localization::TermsIn(category);
  return *names;
}

/// The entry of `options` with the lowest score, a draw plus one for each other hero that already
/// has it. A later entry must score strictly lower to win.
template <class T, class Has>
T LeastUsed(const std::vector<T>& options, const std::vector<Shared<HeroDefinition>>& heroes,
            const HeroDefinition& self, Has has) {
  // Stays a default value, such as an empty string or a null reference, when there are no options.
  T best{};
  float bestScore = 0;
  bool first = true;
  for (const T& option : options) {
    float score = Random::Value();
    for (const Shared<HeroDefinition>& other : heroes) {
      // The hero being filled in is already on the list, so it must not count against itself. With
      // draws of 0.2 for an option one hero has and 0.9 for an unused one, the scores are 1.2 and
      // 0.9, and the unused one wins.
      if (other.get() != &self && has(*other, option)) score += 1;
    }
    if (first || score < bestScore) {
      best = option;
      bestScore = score;
      first = false;
    }
  }
  return best;
}

}  // namespace

const std::vector<std::string>& HeroNameTerms::male() { return NamesIn(maleNames, kMaleNames); }

const std::vector<std::string>& HeroNameTerms::female() {
  return NamesIn(femaleNames, kFemaleNames);
}

// Destroys the lists, so a reference got from male() or female() must not be kept across this
// call.
void HeroNameTerms::Reset() {
  maleNames.reset();
  femaleNames.reset();
}

Ref<HeroVoice> HeroGeneratorUI::FallbackVoice() {
  if (!instance || instance->maleVoices.empty()) return {};
  return instance->maleVoices.front();
}

// The library is copied and seeded before the swapper is set up from it, and instance is assigned
// only after that, so whoever waits for instance finds the swapper ready.
void HeroGeneratorUI::OnGameAwake() {
  if (componentMap) {
    swapSource = componentMap->GetMappedCopy(transform)->transform;
    // The library is only copied from: it is neither drawn nor updated.
    swapSource->sceneObject->SetActive(false);
    // Each swappable part draws from its own name and place, so a look repeats from its seed.
    for (const Ref<SeededComponent>& part :
         swapSource->GetComponentsInChildren<SeededComponent>()) {
      part->SetSeed(HashCode(std::string_view(part->sceneObject->Name())) + part->InstanceId());
    }
  }
  if (!sceneObject->GetComponent<SpriteComposer>()) sceneObject->AddComponent<SpriteComposer>();
  spriteSwapper = sceneObject->GetComponent<SpriteSwapper>();
  if (!spriteSwapper) spriteSwapper = sceneObject->AddComponent<SpriteSwapper>();
  if (swapSource) spriteSwapper->Setup(swapSource);
  instance = this;
  MonoHero::InitializePools();
}

Ref<MonoHero> HeroGeneratorUI::GetStartingMonoHero() {
  const Ref<MonoHero> look = Instantiate(monoHeroPrefab, transform);
  // The new look is already a child when the count is taken: with no other children the first goes
  // 6 units down and the second 12.
  look->transform->SetPosition(look->transform->Position() -
                               Vec3(0, 6.0f * static_cast<float>(transform->ChildCount()), 0));
  return look;
}

// Every attempt seeds afresh, so rejected ones leave no trace in the result. Sex, name, hue and
// voice are drawn in that order from one stream; a draw added or moved among them would change the
// heroes that existing seeds give.
void HeroGeneratorUI::RandomizeStartingHero(
    Shared<HeroDefinition> heroDef, const std::vector<HeroDefinition::Slot>& upgrades,
    bool hasDeluxe, int& seed, int ds, ChangeFlags,
    const std::vector<Shared<HeroDefinition>>& otherHeroes) {
  heroDef->propertyBank.Clear();
  const RandomGenerator::State saved = Random::GetState();

  // A roll that shares a name or stands too near in colour steps the seed on and rolls again. With
  // two heroes a free hue always exists, so the bound is never reached in play.
  bool male = true;
  float v = 0;
  for (int attempt = 0;; ++attempt) {
    seed += ds;
    Random::Seed(seed);
    male = Random::Value() < 0.7f;
    const std::vector<std::string>& names = male ? HeroNameTerms::male() : HeroNameTerms::female();
    heroDef->nameTerm = names.empty() ? std::string() : names[Random::Range(0, names.size())];
    // The caller's step counts once, and retries go one by one in its direction. From seed 7, a
    // step of 0 tries 7, 8, 9 and a step of -1 tries 6, 5, 4.
    ds = ds < 0 ? -1 : 1;
    v = Random::Value();
    const bool accepted = std::ranges::all_of(otherHeroes, [&](const auto& other) {
      if (!other || other.get() == heroDef.get()) return true;
      const float d = std::min(std::abs(v - other->hue), v - other->hue + 1);
      return other->nameTerm != heroDef->nameTerm && d >= 0.2f;
    });
    if (accepted || attempt >= 1000) break;
  }

  heroDef->SetColor(gradient.Evaluate(v));
  heroDef->hue = v;
  const std::vector<Ref<HeroVoice>>& voices = male ? maleVoices : femaleVoices;
  if (!voices.empty()) heroDef->voice = voices[Random::Range(0, static_cast<int>(voices.size()))];
  heroDef->propertyBank.AddTag("Gender", male ? "Male" : "Female");
  heroDef->propertyBank.AddTag("Deluxe", hasDeluxe ? "true" : "false");
  heroDef->propertyBank.SetBool("MetaTrait", true);
  // Built last, when the colour, voice and tags are in place, and before the state is restored, so
  // that draws made for the look do not leak into the shared generator either.
  if (heroDef->monoHero) heroDef->monoHero->Setup(heroDef, upgrades, swapSource, seed, false);
  Random::SetState(saved);
}

// Each co_yield lets other code run. A hero joins the list before its name, voice and hue are set,
// so the list should not be read until the routine ends, and draws made elsewhere between steps
// change what comes out.
Routine<> HeroGeneratorUI::RandomizeOtherHeroes(std::vector<Shared<HeroDefinition>>* heroes) {
  std::vector<float> hues = ListPool<float>::GetList(4);
  std::vector<Ref<HeroUpgradeDefinition>> classes;
  for (const Ref<HeroUpgradeDefinition>& def : ResourceList<HeroUpgradeDefinition>::GetList()) {
    if (def->TypeEnum() == HeroUpgradeTypeEnum::Class) classes.push_back(def);
  }
  for (const Shared<HeroDefinition>& hero : *heroes) {
    // Each hue is entered again one turn higher, so the gap across the wrap from 1 to 0 shows up
    // as an ordinary gap after sorting.
    hues.push_back(hero->hue);
    hues.push_back(hero->hue + 1);
  }
  co_yield {};

  for (int i = static_cast<int>(heroes->size()); i < numHeroes; ++i) {
    auto hero = Shared<HeroDefinition>(std::make_shared<HeroDefinition>(i));
    heroes->push_back(hero);
    hero->propertyBank.Clear();
    const bool male = Random::Value() < 0.7f;
    hero->propertyBank.AddTag("Gender", male ? "Male" : "Female");

    hero->nameTerm = LeastUsed(male ? HeroNameTerms::male() : HeroNameTerms::female(), *heroes,
                               *hero, [](const HeroDefinition& other, const std::string& term) {
                                 return other.nameTerm == term;
                               });
    co_yield {};

    hero->voice = LeastUsed(male ? maleVoices : femaleVoices, *heroes, *hero,
                            [](const HeroDefinition& other, const Ref<HeroVoice>& voice) {
                              return other.voice == voice;
                            });
    co_yield {};

    // Without a starting hero there is no gap to split yet: the first hue is free.
    if (hues.empty()) {
      const float first = Random::Value();
      hues.push_back(first);
      hues.push_back(first + 1);
    }
    std::ranges::sort(hues);
    // At least two entries exist here, so the first gap is always valid. Of equal gaps the lowest
    // wins.
    size_t widest = 0;
    for (size_t k = 1; k + 1 < hues.size(); ++k) {
      if (hues[k + 1] - hues[k] > hues[widest + 1] - hues[widest]) widest = k;
    }
    // Near the middle but not exactly on it: both halves keep at least 40% of the gap. Hues 0.5
    // and 0.9 sort as 0.5, 0.9, 1.5, 1.9; the widest gap starts at 0.9, and t = 0.6 gives 1.26,
    // which wraps to 0.26.
    const float t = Random::Range(0.4f, 0.6f);
    hero->hue = std::fmod(hues[widest] + (hues[widest + 1] - hues[widest]) * t, 1.0f);
    hues.push_back(hero->hue);
    hues.push_back(hero->hue + 1);
    hero->SetColor(gradient.Evaluate(hero->hue));
    co_yield {};

    // With ten heroes and four classed ones, places 6 to 9 get a class: level 0 at 6, level 1 at 7
    // and 8, level 2 at 9.
    if (i >= numHeroes - numClassedHeroes && !classes.empty()) {
      const Ref<HeroUpgradeDefinition> classDef =
          LeastUsed(classes, *heroes, *hero,
                    [](const HeroDefinition& other, const Ref<HeroUpgradeDefinition>& def) {
                      return SerializableHeroUpgrade::DefinitionOf(other.classUpgrade) == def;
                    });
      const int level = i == 6 ? 0 : i <= 8 ? 1 : 2;
      hero->SetupHeroState(false, {}, HeroUpgradeDefintionWithLevel(classDef, level), {});
      co_yield {};
    }
  }
  ReturnToListPool(hues);
}

}  // namespace skerwind
