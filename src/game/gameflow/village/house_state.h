#pragma once

#include <cstdint>
#include <string>

#include "engine/core/reflect.h"
#include "engine/math/rect.h"
#include "game/prelude.h"

namespace skerwind {

class House;

/// What a save keeps of one house.
struct HouseState {
  REFLECT(HouseState);

  enum class Condition : uint8_t {
    Intact,    ///< Standing, its coins still to be earned.
    Pillaged,  ///< Destroyed, or its level was lost or left.
    Saved,     ///< Defended in a won level, its coins paid out.
  };

  /// Standing, with the house's coins and footprint.
  static HouseState Of(const House& house);

  /// Takes the house's footprint as it is now.
  void SetBounds(const House& house);
  Rect GetRect() const { return {xMin, yMin, width, height}; }
  void SetRect(const Rect& rect);
  /// The coins still to be earned here.
  int AvailableCoins() const { return condition == Condition::Intact ? value : 0; }
  std::string ToString() const;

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
