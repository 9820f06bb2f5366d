#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

class House;

/// A house where the player's squads gather their strength again. Every village house has one.
class SquadReplenishLocation : public Component {
 public:
  REFLECT(SquadReplenishLocation, Component);

  /// Flashes the house gold, as its coins are paid out.
  void TriggerGold();

  Ref<House> house;
  Ref<Transform> entrance;  ///< Where squads stand to enter; it points inside.
  Ref<Transform> flag;
};

}  // namespace skerwind
