/*
 * Places a squad's handle at setup; without an owner or nav position it stays put.
 */
#include "game/input/level/draggable.h"

#include "engine/core/transform.h"

namespace skerwind {

DECLARE(Draggable) {}

void Draggable::SquadSetup(Ref<Squad> owner) {
  squad = owner;
  if (!owner || owner->navPos.IsNull()) return;
  transform->SetPosition(owner->navPos.Pos());
}

}  // namespace skerwind
