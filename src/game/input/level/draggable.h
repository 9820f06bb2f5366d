#pragma once

#include "engine/core/component.h"
#include "game/squads/core/squad.h"

namespace skerwind {

/// A part of a squad that stands where its squad stands on the island: the handle by which a
/// pointer picks the squad up.
class Draggable : public Component, public ISquadSetup {
 public:
  REFLECT(Draggable, Component);

  /// Moves this part to the squad's place on the navigation mesh.
  void SquadSetup(Ref<Squad> owner) override;

  Ref<Squad> squad;
};

}  // namespace skerwind
