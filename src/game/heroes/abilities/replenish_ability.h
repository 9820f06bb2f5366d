#pragma once

#include "game/heroes/abilities/upgrade_component.h"

namespace skerwind {

/// The squad heals and refills in a house. For now only what the traits change of it: its time.
class ReplenishAbility : public ActiveAbility {
 public:
  REFLECT(ReplenishAbility, ActiveAbility);

  /// What a confirmed rest does comes with its targeting.
  void OnConfirmed() override {}

  float healTime() const { return replenishTime; }

  float replenishTime = 2.2f;  ///< Seconds.
};

}  // namespace skerwind
