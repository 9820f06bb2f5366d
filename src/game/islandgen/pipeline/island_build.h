#pragma once

#include <vector>

#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "game/gameflow/village/house_state.h"
#include "game/islandgen/gen_info.h"
#include "game/prelude.h"

namespace skerwind {

class Island;
class IslandProxy;

/// How the game builds the island of a solved proxy: a copy of the island template under the
/// generator's container, named after the level, set up from the solver's layout.
namespace IslandBuild {

/// The name of the island's template.
inline constexpr std::string_view kTemplate = "Island";

/// Makes the island through the proxy, which keeps it in `island`, runs the island's set-up to its
/// end, a record a step, and then fills the proxy's `builtHouses`.
Routine<GenInfo> Build(IslandProxy& proxy, Transform& container);

/// A record for each house of the island's village, with its coins and footprint; without a
/// village, one for each house below the island, with its coins alone.
std::vector<HouseState> HousesOf(const Island& island);

/// Lets the island generator build islands so.
void Install();

}  // namespace IslandBuild
}  // namespace skerwind
