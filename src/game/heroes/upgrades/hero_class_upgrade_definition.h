#pragma once

#include <array>

#include "game/heroes/upgrades/hero_upgrade_definition.h"

namespace skerwind {

/// A class: it decides what soldiers the hero leads, and what their ranks are called.
class HeroClassUpgradeDefinition : public HeroUpgradeDefinition {
 public:
  REFLECT(HeroClassUpgradeDefinition, HeroUpgradeDefinition);

  /// The term of that rank; beyond either end, the nearest.
  const std::string& GetSquadLevelTerm(int squadLevel) const;

  /// The look leads the class's soldiers at the squad level that the class gives.
  void OnAttachedToMonoHero(MonoHero& monoHero, int level) override;
  void OnAppliedToSquad(EnglishSquad& squad, int level) override;

  std::array<std::string, 4> squadLevelTerms;
  Ref<SceneObject> minionAgentPrefab;  ///< The template of the class's soldiers.
};

}  // namespace skerwind
