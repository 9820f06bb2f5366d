#pragma once

#include <compare>
#include <string>
#include <vector>

#include "game/foundation/audio/sound_event_reference.h"
#include "game/heroes/upgrades/hero_upgrade_type.h"

namespace engine {
class SceneObject;
}

namespace skerwind {

class EnglishSquad;
class HeroDefinition;
class MonoHero;
class SerializableHeroUpgrade;

/// An item, class, skill, consumable or trait that a hero can own at one of its levels. Saves hold
/// the asset's name, so it must never change.
class HeroUpgradeDefinition : public Asset {
 public:
  REFLECT(HeroUpgradeDefinition, Asset);

  /// How much a trait is worth having, which weighs how it is handed out.
  enum class UnlockValue { Normal, High, Negative };

  struct Level {
    REFLECT_FIELDS(Level, cost, description, prepurchaseDescription);

    int cost = 0;
    std::string description;
    std::string prepurchaseDescription;
  };

  static const SoundEventReference defaultPurchaseAudioId;

  /// With one level. Out of line, so that its includers do not compile the levels' constructor.
  HeroUpgradeDefinition();

  const std::string& UniqueId() const { return Name(); }
  HeroUpgradeTypeEnum TypeEnum() const { return upgradeType->typeEnum; }
  bool CanBeStartingItem() const { return upgradeType->canBeStartItem; }
  std::string DbgName() const;
  virtual std::string ToString() const { return DbgName(); }
  const SoundEventReference& UiPurchaseAudioId() const;
  Ref<Sprite> GetSprite() const;

  int NumLevels() const { return levels.size(); }
  const std::string& DescriptionTerm() const { return GetLevelDescription(0); }
  const std::string& GetLevelDescription(int level) const { return levels.at(level).description; }
  int GetLevelCost(int level) const { return levels.at(level).cost; }
  static const std::string& GetLevelDiplayNumber(int level);

  /// Whether the hero may take that level now. Levels are bought one at a time.
  virtual bool AvailableFor(const HeroDefinition& hero, int atLevel) const;
  /// The hero lives, owns the prerequisite, and owns no other upgrade of this kind.
  bool AvailableFor(const HeroDefinition& hero) const;

  virtual void OnPurchased(HeroDefinition& hero, int level) {}
  /// On purchase and again after every load, for effects that are not saved.
  virtual void OnAttachedToHero(HeroDefinition& hero, int level) {}
  virtual void OnAttachedToMonoHero(MonoHero& monoHero, int level) {}
  /// As the hero's squad is deployed: the ability's component joins the squad.
  virtual void OnAppliedToSquad(EnglishSquad& squad, int level);

  Ref<HeroUpgradeType> upgradeType;
  Ref<Sprite> infoSprite;
  UnlockValue unlockValue = UnlockValue::Normal;
  std::string nameTerm;
  std::string shortDescription;
  bool affectsPortrait = false;
  std::vector<Level> levels;
  Ref<HeroUpgradeDefinition> prerequisite;
  Ref<SceneObject> AbilityPrefab;  ///< Its upgrade component joins the hero's squad.

 private:
  SoundEventReference uiPurchaseAudioId;
};

/// Orders by cost, and then by name.
struct HeroUpgradeDefintionWithLevel {
  REFLECT_FIELDS(HeroUpgradeDefintionWithLevel, def, level);

  HeroUpgradeDefintionWithLevel(Ref<HeroUpgradeDefinition> def = {}, int level = 0)
      : def(def), level(level) {}
  explicit HeroUpgradeDefintionWithLevel(const SerializableHeroUpgrade& upgrade);

  int Cost() const { return def->GetLevelCost(level); }
  std::weak_ordering operator<=>(const HeroUpgradeDefintionWithLevel& other) const;

  Ref<HeroUpgradeDefinition> def;
  int level;
};

}  // namespace skerwind
