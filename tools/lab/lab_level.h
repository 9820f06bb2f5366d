#pragma once

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/prelude.h"

namespace skerwind {
class AgentUpdater;
class Faction;
class Island;
class NavigationMesh;
}  // namespace skerwind

namespace lab {

/// Starts a side's presence field on `mesh` as a level's play does, the enemy's agents read live.
void PlaySide(const engine::Ref<skerwind::Faction>& side, skerwind::NavigationMesh& mesh);

/// A level's root for a lab run on `island`: the unit loop below it, whose two sides become the
/// island's English and Vikings and play on its navigation mesh, which becomes the current one.
struct LabLevelRoot {
  engine::Ref<engine::SceneObject> root;
  engine::Ref<skerwind::AgentUpdater> updater;
};
LabLevelRoot StartLevelRoot(const engine::Ref<skerwind::Island>& island);

}  // namespace lab
