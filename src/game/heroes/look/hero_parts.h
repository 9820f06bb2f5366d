#pragma once

#include <string>

#include "engine/gfx/material.h"
#include "game/foundation/variation/seeded_component.h"
#include "game/heroes/look/mono_hero.h"

namespace skerwind {

/// Takes an object out of its look at once, so that no later search or drawing finds it, and
/// destroys it at the end of the frame.
void DetachAndDestroy(Ref<SceneObject> object);

/// Keeps one of its children, by the hero's seed and bank, and removes the rest. The choice key is
/// its own "#word"; each child's "#word" is its value.
class HeroPick : public SeededComponent, public MonoHero::IHeroSetup {
 public:
  REFLECT(HeroPick, SeededComponent);
  bool HeroSetup(MonoHero& monoHero, PropertyBank& propertyBank) override;
};

/// Keeps its object or removes it, by a coin toss that the bank remembers under its "#word". A
/// "?0.3" word gives the chance of keeping it; 0.5 without one.
class HeroMaybe : public SeededComponent, public MonoHero::IHeroSetup {
 public:
  REFLECT(HeroMaybe, SeededComponent);
  bool HeroSetup(MonoHero& monoHero, PropertyBank& propertyBank) override;
};

/// Puts its object in the look's list for `key`, which the look switches as a whole.
class HeroTag : public Component, public MonoHero::IHeroSetup {
 public:
  REFLECT(HeroTag, Component);
  bool HeroSetup(MonoHero& monoHero, PropertyBank& propertyBank) override;

  std::string key;
};

/// Follows one of the look's colours.
class HeroColoredImage : public Component, public MonoHero::IHeroSetup {
 public:
  REFLECT(HeroColoredImage, Component);
  bool HeroSetup(MonoHero& monoHero, PropertyBank& propertyBank) override;
  /// A layer group takes all of it; a lone sprite keeps its own alpha.
  void SetColor(Color color);
  void OnDestroy() override;

  std::string key;

 private:
  Ref<MonoHero> monoHero;
};

/// Shown only between two levels of the squad.
class HeroLevelDependent : public Component, public MonoHero::IHeroSetup {
 public:
  REFLECT(HeroLevelDependent, Component);
  bool HeroSetup(MonoHero& monoHero, PropertyBank& propertyBank) override;
  void SetLevel(int squadLevel);
  void SetLevelToSiblingIndex() { maxLevel = transform->SiblingIndex(); }

  int minLevel = 0;
  int maxLevel = 3;
};

/// Gives its direct children's sprites another material.
class HeroMaterialChanger : public Component, public MonoHero::IHeroSetup {
 public:
  REFLECT(HeroMaterialChanger, Component);
  bool HeroSetup(MonoHero& monoHero, PropertyBank& propertyBank) override;

  Ref<Material> material;
};

/// Lifts its parent so that its own group's chin stands at `standardHeight`.
class HeroChinOffset : public Component, public MonoHero::IHeroSetup {
 public:
  REFLECT(HeroChinOffset, Component);
  bool HeroSetup(MonoHero& monoHero, PropertyBank& propertyBank) override;

  float standardHeight = -0.92f;
};

}  // namespace skerwind
