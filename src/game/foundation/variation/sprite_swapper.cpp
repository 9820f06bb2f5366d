/*
 * Walks the target's hierarchy depth first. For each child that is a `Swappable` it filters the
 * library, reseeds the stream and lets the property bank pick, then puts a copy of the pick in the
 * child's place. `Setup` has to come first, since an empty library replaces nothing.
 */
#include "game/foundation/variation/sprite_swapper.h"

#include "engine/core/clone.h"
#include "engine/math/random.h"
#include "game/foundation/variation/swappable.h"

namespace skerwind {

DECLARE(SpriteSwapper) {}

void SpriteSwapper::Setup(Ref<Transform> sourceContainer) {
  exampleSwappables = sourceContainer->GetComponentsInChildren<Swappable>(Inactive::Include);
}

void SpriteSwapper::Swap(PropertyBank& propertyBank, Ref<Transform> targetContainer, int seed) {
  // Backwards, so that putting in a copy and detaching the old part leaves the indices still to
  // visit alone.
  for (int index = targetContainer->ChildCount() - 1; index >= 0; --index) {
    Ref<Transform> child = targetContainer->Child(index);
    if (const Ref<Swappable> part = child->GetComponent<Swappable>()) {
      if (const Ref<Swappable> example = ChooseExample(*part, propertyBank, seed)) {
        // The walk goes on below the copy, because the old part is detached and destroyed.
        child = part->ReplaceWith(Instantiate(example))->transform;
      }
    }
    Swap(propertyBank, child, seed);
  }
}

Ref<Swappable> SpriteSwapper::ChooseExample(const Swappable& part, PropertyBank& propertyBank,
                                            int seed) {
  viableReplacements.clear();
  for (const Ref<Swappable>& example : exampleSwappables) {
    if (part.CanBeReplacedBy(*example)) viableReplacements.push_back(example);
  }
  // Seeded anew for each part, so that its draw does not depend on how many came before it.
  if (!viableReplacements.empty()) viableReplacements.front()->Seed(seed);

  // Parts of one slot with different extra keys ask the bank under different keys.
  const auto variantInSlot = [&](const Ref<Swappable>& example) {
    return Tag{part.TagKey() + part.ExtraKey(), example->TagValue()};
  };
  const Ref<Swappable> chosen =
      propertyBank.Pick(viableReplacements, variantInSlot, Random::Value());
  // When the bank picks nothing, a placeholder takes the first viable example in library order,
  // and any other part stays.
  if (chosen || !part.IsPlaceholder() || viableReplacements.empty()) return chosen;
  return viableReplacements.front();
}

}  // namespace skerwind
