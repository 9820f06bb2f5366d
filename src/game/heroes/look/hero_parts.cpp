/*
 * Holds the small components that a look's composition runs on its parts. MonoHero::RecursiveSetup
 * calls each HeroSetup, which may remove objects, register them with the look or subscribe to its
 * colours and level. Choices go through the property bank, and a result of false tells the walk to
 * leave that object alone.
 */
#include "game/heroes/look/hero_parts.h"

#include <charconv>

#include "engine/core/lifetime.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "game/foundation/scene/name_words.h"
#include "game/foundation/scene/scene_object_extensions.h"
#include "game/foundation/variation/part_name.h"
#include "game/render/psd_group.h"

namespace skerwind {

DECLARE(HeroPick) {}
DECLARE(HeroMaybe) {}
DECLARE(HeroTag) { FIELDS(key); }
DECLARE(HeroColoredImage) { FIELDS(key); }
DECLARE(HeroLevelDependent) {
  FIELDS(minLevel, maxLevel);
  OPERATIONS(SetLevelToSiblingIndex);
}
DECLARE(HeroMaterialChanger) { FIELDS(material); }
DECLARE(HeroChinOffset) { FIELDS(standardHeight); }

namespace {

// Splits the layer's name on first use and returns a reference into the group, valid only while
// the group lives.
const std::vector<std::string>& GroupWords(const PsdGroup& group) {
  if (group.splitName.empty()) const_cast<PsdGroup&>(group).SetupSplitName();
  return group.splitName;
}

}  // namespace

void DetachAndDestroy(Ref<SceneObject> object) {
  if (!object) return;
  object->SetActive(false);
  // Detaching shortens the old parent's child list at once, which a loop over those children must
  // allow for.
  object->transform->SetParent({});
  Destroy(object);
}

bool HeroPick::HeroSetup(MonoHero& monoHero, PropertyBank& propertyBank) {
  Seed(monoHero.Seed());
  const std::string key = MarkedWord(SplitAtSpaces(Name()), '#').value_or(Name());
  std::vector<Ref<GenOption>> options;
  for (const Ref<Transform>& child : transform->Children()) {
    const Ref<PsdGroup> group = child->GetComponent<PsdGroup>();
    // Children that are no layer groups are neither candidates nor removed.
    if (!group) continue;
    const Ref<GenOption> option = GetOrAddComponent<GenOption>(child);
    const std::string value = MarkedWord(GroupWords(*group), '#').value_or(Name());
    const Tag tag{key, value};
    // A second composition finds the option already tagged, so the tag is not added twice.
    if (std::ranges::find(option->tags, tag) == option->tags.end()) option->tags.push_back(tag);
    options.push_back(option);
  }
  const float draw = Random::Value();
  Ref<GenOption> chosen = propertyBank.Pick(options, draw);
  if (!chosen) {
    if (options.empty()) return true;
    // When the bank picks none of the options, the first one stays, so one child is left whenever
    // there were candidates.
    chosen = options.front();
  }
  for (const Ref<GenOption>& option : options) {
    if (option != chosen) DetachAndDestroy(option->sceneObject);
  }
  return true;
}

bool HeroMaybe::HeroSetup(MonoHero& monoHero, PropertyBank& propertyBank) {
  Seed(monoHero.Seed());
  const Ref<GenOption> option = GetComponent<GenOption>();
  const Ref<PsdGroup> group = GetComponent<PsdGroup>();
  if (!group)
    throw std::runtime_error(fmt::format("{} may be left out but is no layer group", Name()));
  // An option the bank does not allow goes without a toss, and no answer is asked for under its
  // key.
  bool keep = !option || propertyBank.Allowed(*option);
  if (keep) {
    const std::vector<std::string>& words = GroupWords(*group);
    const std::string key = MarkedWord(words, '#').value_or(Name());
    // Only the first word that starts with '?' counts: "?0.3" gives 0.3, while a bare "?" or
    // "?abc" leaves 0.5.
    float probability = 0.5f;
    for (const std::string& word : words) {
      if (!word.starts_with('?')) continue;
      if (word.size() < 2) {
        Log::Error("String is too short, {}, {}", Name(), word);
      } else {
        float value = 0;
        const auto [end, error] =
            std::from_chars(word.data() + 1, word.data() + word.size(), value);
        if (error == std::errc()) probability = value;
      }
      break;
    }
    keep = propertyBank.PickBool(key, [&] { return Random::Value() < probability; });
  }
  if (keep) return true;
  DetachAndDestroy(sceneObject);
  // False stops the walk from setting up the rest of the removed object.
  return false;
}

bool HeroTag::HeroSetup(MonoHero& monoHero, PropertyBank&) {
  monoHero.AddTaggedObject(key, sceneObject);
  return true;
}

bool HeroColoredImage::HeroSetup(MonoHero& look, PropertyBank&) {
  monoHero = &look;
  // Subscribing calls SetColor at once, so the part has its colour before the first drawing.
  look.GetColor(key).Subscribe(Action<Color>(this, &HeroColoredImage::SetColor));
  return true;
}

void HeroColoredImage::SetColor(Color color) {
  if (const Ref<PsdGroup> group = GetComponent<PsdGroup>()) group->SetColor(color);
  if (const Ref<SpriteRenderer> renderer = GetComponent<SpriteRenderer>()) {
    renderer->color = Color(color.r, color.g, color.b, renderer->color.a);
  }
}

void HeroColoredImage::OnDestroy() {
  // A part that was never set up has no look to unsubscribe from.
  if (monoHero)
    monoHero->GetColor(key).Unsubscribe(Action<Color>(this, &HeroColoredImage::SetColor));
}

bool HeroLevelDependent::HeroSetup(MonoHero& monoHero, PropertyBank&) {
  SetLevel(monoHero.HeroDef() ? monoHero.HeroDef()->SquadLevel() : 0);
  // The look may be composed again with the same part, which must not follow the level twice.
  if (const Action<int> follow(this, &HeroLevelDependent::SetLevel);
      !monoHero.onLevel.Contains(follow)) {
    monoHero.onLevel.Add(follow);
  }
  return true;
}

void HeroLevelDependent::SetLevel(int squadLevel) {
  // Squad levels 0 and 1 both count as 0 here, so a range of 1 to 2 shows at squad levels 2 and 3.
  const int a = std::max(0, squadLevel - 1);
  sceneObject->SetActive(minLevel <= a && a <= maxLevel);
}

bool HeroMaterialChanger::HeroSetup(MonoHero&, PropertyBank&) {
  for (const Ref<Transform>& child : transform->Children()) {
    if (const auto renderer = child->GetComponent<SpriteRenderer>())
      renderer->SetMaterial(material);
  }
  return true;
}

bool HeroChinOffset::HeroSetup(MonoHero&, PropertyBank&) {
  const Ref<PsdGroup> group = GetComponent<PsdGroup>();
  const Ref<Transform> parent = transform->Parent();
  if (!group || !parent) return true;
  // With a standard height of -0.92 and a lower edge at -1.0, the parent rises by 0.08.
  parent->SetPosition(parent->Position() + kUp * (standardHeight - group->outerRect.YMin()));
  return true;
}

}  // namespace skerwind
