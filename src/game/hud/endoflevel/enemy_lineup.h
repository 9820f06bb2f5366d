#pragma once

#include <vector>

#include "engine/core/routine.h"
#include "game/gameflow/level_hooks.h"
#include "game/hud/island/agent_info.h"

namespace skerwind {

class LevelNode;
class VikingReference;

/// An icon of a row of raider kinds.
class EnemyLineupIcon : public AgentInfo {
 public:
  REFLECT(EnemyLineupIcon, AgentInfo);
};

/// Clones the template icon once for each raider kind that the game knows, in the registry's
/// order, so that entry i of every row stands for the same kind. The template is switched off.
std::vector<Ref<AgentInfo>> MakeRaiderIcons(Ref<AgentInfo> example);

/// The row of the level's raider kinds, filled as the island is set up: the kinds met before
/// with their heads and the others with the unknown picture. It is also where the level counts
/// its kills of each kind.
class EnemyLineupIntro : public Component, public LevelHooks::ISetupIsland {
 public:
  REFLECT(EnemyLineupIntro, Component);

  /// What the row knows of one kind.
  struct VikingInfo {
    Ref<AgentInfo> intro;
    Ref<VikingReference> vikingReference;
    int kills = 0;
    bool onIsland = false;  ///< Among the level's enemies.
    bool wasSeen = false;   ///< The campaign had met the kind when the level began.
    /// Met for the first time on this level.
    bool Revealed() const;
  };

  /// The row that set itself up last.
  static Ref<EnemyLineupIntro> Instance() { return instance; }

  void MaybeInitialize();
  void OnSetup(Ref<Island> island) override;
  void RegisterKill(Ref<VikingReference> kind);
  /// Counts every raider's final death on the row that set itself up last.
  static void CountKill(Ref<VikingReference> kind);

  const std::vector<VikingInfo>& Infos() const { return vikingInfoList; }

  Ref<AgentInfo> introAgentExample;

 private:
  static inline Ref<EnemyLineupIntro> instance;

  std::vector<VikingInfo> vikingInfoList;
  bool initialized = false;
};

/// The row of raider kinds on an end-level card: each kind of the level with its kills, turned to
/// face the player one by one, and a reveal for a kind first met on this level.
class EnemyLineup : public Component {
 public:
  REFLECT(EnemyLineup, Component);

  static constexpr float kStepSeconds = 0.6f;
  static constexpr float kLeadSeconds = 0.3f;

  void MaybeInitialize();
  /// Shows the kinds of the level with their kills, each facing away as it was last seen.
  void Prepare();
  /// The reveals and drops, run while the card stands still.
  Routine<> EndOfLevelRoutine();

  const std::vector<Ref<AgentInfo>>& Icons() const { return vikingInfoList; }

  Ref<AgentInfo> outroAgentExample;

 private:
  static void DressBlood(const AgentInfo& icon);

  std::vector<Ref<AgentInfo>> vikingInfoList;
  bool initialized = false;
};

}  // namespace skerwind
