/*
 * Takes the border's keys from the first claim of the first orientation of the set's first module.
 * The set must be filled and its modules oriented by then, since `at` throws on an empty list.
 */
#include "game/islandgen/modules/edge_modules.h"

#include "game/islandgen/modules/module.h"
#include "game/islandgen/modules/module_set.h"

namespace skerwind {

DECLARE(EdgeModules) {}

void EdgeModules::PostProcessModules(std::span<const Ref<Module>>) {
  keys = GetComponent<ModuleSet>()->modules.at(0)->orientations.at(0).claims.at(0).keys;
}

}  // namespace skerwind
