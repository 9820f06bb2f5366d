#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

class PropertyBank;
class Swappable;

/// Varies a figure by replacing its `Swappable` parts with copies of examples from a library.
class SpriteSwapper : public Component {
 public:
  REFLECT(SpriteSwapper, Component);

  /// Takes every `Swappable` on and below `sourceContainer` as the library.
  void Setup(Ref<Transform> sourceContainer);

  /// Swaps all below `targetContainer`, the parts of newcomers too. The same seed, bank and library
  /// give the same figure. It reseeds the global stream.
  void Swap(PropertyBank& propertyBank, Ref<Transform> targetContainer, int seed);

 private:
  Ref<Swappable> ChooseExample(const Swappable& part, PropertyBank& propertyBank, int seed);

  std::vector<Ref<Swappable>> exampleSwappables;
  std::vector<Ref<Swappable>> viableReplacements;
};

}  // namespace skerwind
