/*
 * Copies a house's coins and ground footprint into plain values that a save can hold, and formats
 * them as text.
 */
#include "game/gameflow/village/house_state.h"

#include <fmt/format.h>

#include "engine/core/enum_names.h"
#include "game/gameflow/village/house.h"

namespace skerwind {

DECLARE(HouseState) {
  declare.StoredAs("Vavuvo.DarovAzizudu.HouseState");
  FIELDS(condition, value, xMin, yMin, width, height);
}

HouseState HouseState::Of(const House& house) {
  // Clamped first because the cast to a byte would wrap: 300 coins are kept as 255 rather than 44.
  HouseState state{.value = static_cast<uint8_t>(std::clamp(house.coinCount, 0, 255))};
  state.SetBounds(house);
  return state;
}

void HouseState::SetBounds(const House& house) {
  const Vec3 min = house.bounds.Min(), size = house.bounds.Size();
  SetRect({min.x, min.z, size.x, size.z});
}

void HouseState::SetRect(const Rect& rect) {
  xMin = rect.x;
  yMin = rect.y;
  width = rect.width;
  height = rect.height;
}

std::string HouseState::ToString() const {
  return fmt::format("{} - {} coins, (x:{:.2f}, y:{:.2f}, width:{:.2f}, height:{:.2f})",
                     EnumName(condition), value, xMin, yMin, width, height);
}

}  // namespace skerwind
