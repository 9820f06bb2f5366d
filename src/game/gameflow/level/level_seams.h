#pragma once

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/foundation/records/shared.h"
#include "game/prelude.h"

namespace skerwind {

class DispensedCoin;
class HeroDefinition;

/// How far a squad has gone with leaving the island by ship. Stored by number.
enum class EvacuationState { None, Requested, Departed, Confirmed, Completed };

/// What the level's flow asks of one of the player's squads. The player's squad implements it, so
/// that ending, paying out and leaving a level need nothing more of that class.
class IPlayerSquad {
 public:
  virtual ~IPlayerSquad() = default;
  /// The hero's saved record; every player squad has one.
  virtual Shared<HeroDefinition> HeroRecord() const = 0;
  /// The hero is present in the level and not destroyed.
  virtual bool HasHeroAgent() const = 0;
  /// Has living agents, its hero among them.
  virtual bool SquadAlive() const = 0;
  /// False for a squad without the ability to leave by ship.
  virtual bool HasEvacuation() const = 0;
  virtual EvacuationState Evacuation() const = 0;
  /// The extra coins its philosopher's stone pays on a win, 0 without one.
  virtual int StoneCoins() const = 0;
  /// Where the stone's coins appear; empty without a stone.
  virtual Ref<Transform> StoneCoinSpawn() const = 0;
  /// The stone's own list of the coins it shows, which the coin dispenser fills and empties; null
  /// without a stone. Valid until the squad goes.
  virtual std::vector<Ref<DispensedCoin>>* StoneCoinsShown() = 0;
};

}  // namespace skerwind
