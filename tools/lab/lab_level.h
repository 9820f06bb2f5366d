#pragma once

#include <filesystem>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/prelude.h"
#include "game/squads/player/squad_level.h"

namespace skerwind {
class AgentUpdater;
class State;
class Faction;
class Island;
class NavigationMesh;
}  // namespace skerwind

namespace lab {

/// What a verb that builds islands needs first: the content, the island kit and a virtual clock;
/// with `shots`, an off-screen device of `shotSize` and the folder for the pictures.
void StartIslandVerb(const std::optional<std::filesystem::path>& shots, engine::Vec2Int shotSize);

/// Starts a side's presence field on `mesh` as a level's play does, the enemy's agents read live.
void PlaySide(const engine::Ref<skerwind::Faction>& side, skerwind::NavigationMesh& mesh);

/// A level's root for a lab run on `island`: the unit loop below it, whose two sides become the
/// island's English and Vikings and play on its navigation mesh, which becomes the current one.
struct LabLevelRoot {
  engine::Ref<engine::SceneObject> root;
  engine::Ref<skerwind::AgentUpdater> updater;
};
LabLevelRoot StartLevelRoot(const engine::Ref<skerwind::Island>& island);

/// The little a level gives its squads: the deployment phases and the selection state.
class LabLevel : public engine::Component, public skerwind::ISquadLevel {
 public:
  REFLECT(LabLevel, engine::Component);

  void EnglishDeployBegin() override { deploying = true; }
  void EnglishDeployComplete() override { deploying = false; }
  engine::Ref<skerwind::State> SquadSelectedState() override { return selected; }

  bool deploying = false;
  engine::Ref<skerwind::State> selected;
};

/// A `LabLevel` on `root`, with its "squadSelected" state below it, switched off.
engine::Ref<LabLevel> AddLabLevel(const engine::Ref<engine::SceneObject>& root);

}  // namespace lab
