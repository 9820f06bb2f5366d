#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "lab/island_trial.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace skerwind {
class AgentUpdater;
class Faction;
class NavigationMesh;
class PoolManager;
}  // namespace skerwind

namespace lab {

/// One side of a skirmish: its unit kind, how many and their level.
struct SkirmishSide {
  std::string kind;
  int count = 0;
  int level = 0;
};

/// Two sides set against each other on a built island of nine cells by two under the real unit
/// loop: the defenders in the middle, the raiders on a beach drawn from the seed, in squads of
/// six. The fight goes on frame by frame while it lives, and is cleared away when it goes.
class SkirmishFight {
 public:
  static constexpr float kFrameSeconds = 1.0f / 30;
  static constexpr engine::Vec3Int kIslandSize{9, 2, 9};

  SkirmishFight(const SkirmishSide& defenders, const SkirmishSide& raiders, int seed);
  ~SkirmishFight();
  SkirmishFight(const SkirmishFight&) = delete;
  SkirmishFight& operator=(const SkirmishFight&) = delete;

  /// One frame of game time.
  static void RunFrame();

  /// Living units of a side.
  static int Living(const engine::Ref<skerwind::Faction>& faction);

  engine::Ref<skerwind::NavigationMesh> mesh;
  engine::Ref<engine::SceneObject> root;
  engine::Ref<skerwind::Faction> english;  ///< The defenders.
  engine::Ref<skerwind::Faction> vikings;  ///< The raiders.
  engine::Ref<skerwind::PoolManager> pools;

 private:
  IslandTrial trial;
  engine::Ref<skerwind::AgentUpdater> updater;
};

}  // namespace lab
