#pragma once

#include "engine/core/enum_names.h"
#include "game/prelude.h"

namespace skerwind {

/// The kinds of raider. Saves hold these names, so none may be respelt.
enum class VikingType {
  Sword,
  SwordShield,
  Archer,
  Tank,
  Beserker,
  AxeThrower,
  TankArcher,
  Twohanded
};
ENUM_STORED_AS(VikingType, "Vavuvo.DarovAzizudu.VikingAgent+Type");

inline constexpr int kVikingTypeCount = 8;

}  // namespace skerwind
