#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

class House;

/// Marks the church of a checkpoint island. The village finds it among its houses and tells it
/// which house it belongs to.
class CheckpointHouse : public Component {
 public:
  REFLECT(CheckpointHouse, Component);

  Ref<House> house;
};

}  // namespace skerwind
