#pragma once

#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "game/foundation/records/shared.h"
#include "game/prelude.h"

namespace skerwind {

class Agent;
class Longship;
class Squad;

/// So many raiders of one kind, who form a squad of one template once they are ashore.
struct ShipLoadDef {
  REFLECT(ShipLoadDef);

  Ref<Squad> squadPrefab;
  Ref<Agent> agentPrefab;  ///< One raider.
  int numAgents = 0;

  /// The raider's bounty for each of them; 0 when the template is no raider.
  int GetBounty() const;
  /// Both templates set, and somebody aboard.
  bool IsValid() const;
};

/// One longship of a plan: when it sails, which ship, and who is aboard.
struct ShipDef {
  REFLECT(ShipDef);

  float delayTime = 0;  ///< Seconds after its wave's start.
  Ref<Longship> shipPrefab;
  std::vector<ShipLoadDef> load;

  int GetBounty() const;
  int GetAgentCount() const;
  /// A ship template, no negative delay, and every load valid.
  bool IsValid() const;
  bool AreAllChildrenValid() const;
};

/// Ships that sail together.
struct ShipGroupDef {
  REFLECT(ShipGroupDef);

  std::vector<ShipDef> ships;

  int GetBounty() const;
  int GetAgentCount() const;
  bool IsValid() const { return AreAllChildrenValid(); }
  bool AreAllChildrenValid() const;
};

/// The ship groups of one wave.
struct WaveDef {
  REFLECT(WaveDef);

  std::vector<ShipGroupDef> shipGroups;

  int GetBounty() const;
  /// Seconds from the first ship's launch to the last's; 0 for a wave without ships.
  float duration() const;
  /// The time the wave is given: its launch span, a fixed pause, and more for a richer wave.
  float timePadding() const;
  bool IsValid() const { return AreAllChildrenValid(); }
  bool AreAllChildrenValid() const;
};

/// A hand-made raid: its waves in order.
struct RaidDef {
  REFLECT(RaidDef);

  std::vector<Shared<WaveDef>> waves;
  float maxTimeToCallNext = 15;  ///< Seconds: the longest wait before the next wave is called.

  int GetBounty() const;
  /// Seconds: every wave's `timePadding`.
  float GetDuration() const;
  /// Also true for a raid without waves.
  bool IsValid() const;
};

/// Seconds that every wave is given beyond its launch span, and for each point of its bounty.
inline constexpr float kWavePause = 20;
inline constexpr float kWavePausePerBounty = 0.1f;

/// A source that can rebuild a raid plan and hand it out. Nothing in the game makes one.
struct IRaidPlanner {
  virtual ~IRaidPlanner() = default;
  virtual void UpdateRaidDefinition() = 0;
  virtual Shared<RaidDef> GetRaidDefinition() = 0;
};

/// On the planning board: the raider squad that the agent tokens below it sail for.
class RaidSquadDef : public Component {
 public:
  REFLECT(RaidSquadDef, Component);

  Ref<Squad> squadPrefab;
};

/// A raid plan kept as data.
class SpecificRaidPlan : public Asset {
 public:
  REFLECT(SpecificRaidPlan, Asset);

  Shared<RaidDef> raidDef = std::make_shared<RaidDef>();
};

}  // namespace skerwind
