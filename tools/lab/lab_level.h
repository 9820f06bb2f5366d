#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "game/prelude.h"
#include "game/squads/player/squad_level.h"

namespace skerwind {
class AgentUpdater;
class PoolManager;
class HeroDefinition;
class State;
class Faction;
class Island;
class NavigationMesh;
}  // namespace skerwind

namespace lab {

/// What a verb that builds islands needs first: the content, the island kit and a virtual clock;
/// with `shots`, an off-screen device of `shotSize` and the folder for the pictures.
void StartIslandVerb(const std::optional<std::filesystem::path>& shots, engine::Vec2Int shotSize);

/// The sea green behind the pictures of fights.
inline const engine::Color kFightBackground{0x2F / 255.0f, 0x5D / 255.0f, 0x62 / 255.0f};
/// The heroes' banners of lab squads: three strong hues, as a campaign gives them.
inline const engine::Color kHeroColors[] = {
    {0.78f, 0.22f, 0.2f, 1}, {0.2f, 0.45f, 0.8f, 1}, {0.85f, 0.65f, 0.15f, 1}};

/// Saves what a camera at `eye` sees when it looks at `target`, through the lab's 30-degree lens.
void ShootFrom(const std::filesystem::path& file, engine::Vec3 eye, engine::Vec3 target,
               engine::Color background = kFightBackground);

/// Starts a side's presence field on `mesh` as a level's play does, the enemy's agents read live.
void PlaySide(const engine::Ref<skerwind::Faction>& side, skerwind::NavigationMesh& mesh);

/// A level's root for a lab run on `island`: the unit loop below it, whose two sides become the
/// island's English and Vikings and play on its navigation mesh, which becomes the current one.
struct LabLevelRoot {
  engine::Ref<engine::SceneObject> root;
  engine::Ref<skerwind::AgentUpdater> updater;
};
LabLevelRoot StartLevelRoot(const engine::Ref<skerwind::Island>& island);

/// The pools a level's manager wakes, below `root`: the balls that carry thrown units, arrows and
/// torches, woken at once, and the spare meshes where stuck arrows and blood leave their stamps.
engine::Ref<skerwind::PoolManager> WakeLevelPools(const engine::Ref<engine::SceneObject>& root);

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

/// Gives each hero a look below `root` as a campaign does, its pictures baked, so that its squad's
/// soldiers, banner and hero are drawn from them. Needs a device.
void GiveHeroesLooks(const std::vector<std::shared_ptr<skerwind::HeroDefinition>>& heroes,
                     const engine::Ref<engine::SceneObject>& root, int seed);

/// A `LabLevel` on `root`, with its "squadSelected" state below it, switched off.
engine::Ref<LabLevel> AddLabLevel(const engine::Ref<engine::SceneObject>& root);

}  // namespace lab
