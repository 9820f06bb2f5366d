#pragma once

#include <cstdint>

#include "engine/core/reflect.h"
#include "game/prelude.h"

namespace skerwind {

/// What a save keeps of one house.
struct HouseState {
  REFLECT(HouseState);

  enum class Condition : uint8_t {
    Intact,    ///< Standing, its coins still to be earned.
    Pillaged,  ///< Destroyed, or its level was lost or left.
    Saved,     ///< Defended in a won level, its coins paid out.
  };

  Condition condition = Condition::Intact;
  uint8_t value = 0;  ///< Its coins.

  // Its footprint along world x and z.
  float xMin = 0;
  float yMin = 0;
  float width = 0;
  float height = 0;
};
ENUM_STORED_AS(HouseState::Condition, "Vavuvo.DarovAzizudu.HouseState+Condition");

}  // namespace skerwind
