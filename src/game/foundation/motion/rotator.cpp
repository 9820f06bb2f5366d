/*
 * Turns the object by an equal angle per update, such as 4 degrees when `turns` is 90.
 */
#include "game/foundation/motion/rotator.h"

namespace skerwind {

DECLARE(Rotator) { FIELDS(turns, onRevolution); }

void Rotator::Update() {
  transform->SetLocalRotation(transform->LocalRotation() * AngleAxis(360.0f / turns, kUp));
  if (++iterator == turns) onRevolution();
}

}  // namespace skerwind
