#pragma once

#include "game/heroes/abilities/upgrade_component.h"

namespace skerwind {

/// The squad's flight: it boards a landed longship and leaves the island. For now only what the
/// squad, the coins and the traits read of it: its progress, and the ban a stubborn hero puts on
/// it.
class EvacuateAbility : public ActiveAbility {
 public:
  REFLECT(EvacuateAbility, ActiveAbility);

  /// What a confirmed flight does comes with its targeting.
  void OnConfirmed() override {}

  enum class State { None, Requested, Departed, Confirmed, Completed };

  /// Only once the squad has set out: a flight merely asked for can still be given up.
  bool IsFleeing() const override { return state > State::Requested; }

  State state = State::None;
};

}  // namespace skerwind
