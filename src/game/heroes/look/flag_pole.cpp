/*
 * Moves the pole between its bearer and a planting place; a stored bearer marks it as planted.
 */
#include "game/heroes/look/flag_pole.h"

#include "engine/core/transform.h"

namespace skerwind {

DECLARE(FlagPole) {}

void FlagPole::Plant(Ref<Transform> at) {
  if (!at) return;
  // Planting again elsewhere keeps the first bearer and position, so Collect still returns there.
  if (!bearer) {
    bearer = transform->Parent();
    heldPosition = transform->LocalPosition();
  }
  transform->SetParent(at, Keep::LocalPose);
  transform->SetLocalPosition(Vec3(0));
}

void FlagPole::Collect() {
  if (!bearer) return;
  transform->SetParent(bearer, Keep::LocalPose);
  transform->SetLocalPosition(heldPosition);
  bearer = {};
}

}  // namespace skerwind
