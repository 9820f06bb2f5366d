#pragma once

#include "game/heroes/abilities/house_targetable_ability.h"

namespace skerwind {

class Agent;
class EnglishPatherSquad;

/// The squad walks into a house, its soldiers filing in one at a time, and heals and refills there
/// until the house sends it out again.
class ReplenishAbility : public HouseTargetableAbility {
 public:
  REFLECT(ReplenishAbility, HouseTargetableAbility);

  static constexpr float kEntryInterval = 0.2f;    ///< Seconds between two soldiers going in.
  static constexpr float kQueueMovability = 0.2f;  ///< Soldiers waiting at the door slow to this.
  static constexpr float kEntryReach = 0.5f;       ///< The farthest a soldier may be from his slot.

  float healTime() const { return replenishTime; }
  void SelectLocation(Ref<SquadReplenishLocation> chosen) override;
  void LevelEnded(int reason) override;
  void OnDestroy() override;

  float replenishTime = 2.2f;  ///< Seconds to refill and to heal, scaled by the difficulty.
  Ref<EnglishPatherSquad> squadPather;
  float timer = 0;  ///< Game time of the next entry check.

 protected:
  void DoSquadSpawnAction_Implementation() override;

 private:
  void EntryCheck();
  void OnSquadBeginExit();
  void Squad_onAgentRemoved(Ref<Agent> agent);
  void Unsubscribe();
};

}  // namespace skerwind
