#include "game/squads/raiders/viking_reference.h"

#include "engine/gfx/sprite.h"
#include "game/campaign/level_state_object_references.h"

namespace skerwind {

DECLARE(VikingReference) { FIELDS(bounty, sprite2); }

std::vector<LevelObjectReference> VikingReference::GetAssignments() {
  return {{key, *sceneObject}};
}

void VikingReference::OnGameAwake() { LevelStateObjectReferences::AddToDict(sceneObject); }

}  // namespace skerwind
