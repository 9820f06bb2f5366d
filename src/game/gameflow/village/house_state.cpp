#include "game/gameflow/village/house_state.h"

namespace skerwind {

DECLARE(HouseState) {
  declare.StoredAs("Vavuvo.DarovAzizudu.HouseState");
  FIELDS(condition, value, xMin, yMin, width, height);
}

}  // namespace skerwind
