/*
 * Keeps a player's control maps, one copy of each matching default for every controller added. A
 * map is matched to its default or to stored XML by its role, which is controller type, category
 * and layout, while the controller id tells apart the copies for several pads. The lists that Of
 * returns are copies, but they share the maps, so edits made through them reach the player.
 */
#include "engine/input/player_maps.h"

#include "engine/input/control_map_xml.h"

namespace engine {
namespace {

// Ids start at 1 and are shared by all players, so two maps do not get the same one.
int NewMapId() {
  static int lastId = 0;
  return ++lastId;
}

bool SameRole(const ControlMap& a, const ControlMap& b) {
  return a.controllerType == b.controllerType && a.categoryId == b.categoryId &&
         a.layoutId == b.layoutId;
}

// Different parts of one axis do not clash, but the full range clashes with each part.
bool ShareInput(const ControlBinding& a, const ControlBinding& b) {
  return a.element == b.element &&
         (a.range == b.range || a.range == AxisRange::Full || b.range == AxisRange::Full);
}

}  // namespace

PlayerMaps::List PlayerMaps::Of(ControllerType type) const {
  List found = maps;
  std::erase_if(found, [&](const auto& map) { return map->controllerType != type; });
  return found;
}

PlayerMaps::List PlayerMaps::Of(ControllerType type, int controllerId) const {
  List found = Of(type);
  std::erase_if(found, [&](const auto& map) { return map->controllerId != controllerId; });
  return found;
}

void PlayerMaps::SetEnabled(bool enabled, ControllerType type, int categoryId, int layoutId) {
  const ControlMap role{.controllerType = type, .categoryId = categoryId, .layoutId = layoutId};
  // The defaults change too, so that a controller added later starts with the same setting.
  for (ControlMap& map : defaults) {
    if (SameRole(map, role)) map.enabled = enabled;
  }
  for (const auto& map : maps) {
    if (SameRole(*map, role)) map->enabled = enabled;
  }
}

void PlayerMaps::LoadDefaults(ControllerType type) {
  for (const auto& map : Of(type)) {
    map->bindings =
        std::ranges::find_if(defaults, [&](auto& d) { return SameRole(d, *map); })->bindings;
    map->id = NewMapId();
  }
}

bool PlayerMaps::LoadXml(ControllerType type, int controllerId, std::string_view xml) {
  const std::optional<ControlMap> stored = ControlMapFromXml(type, xml);
  if (!stored) return false;
  for (const auto& map : Of(type, controllerId)) {
    // The first assignable map of the stored role takes the bindings and keeps its id. If there is
    // none, nothing changes and the result is false.
    if (!SameRole(*map, *stored) || !map->userAssignable) continue;
    map->bindings = stored->bindings;
    return true;
  }
  return false;
}

std::vector<BindingRef> PlayerMaps::Conflicts(const ControlMap& map,
                                              const ControlBinding& binding) const {
  std::vector<BindingRef> conflicts;
  for (const auto& otherMap : Of(map.controllerType, map.controllerId)) {
    if (!otherMap->enabled) continue;
    for (const ControlBinding& other : otherMap->bindings) {
      // Both ids must match, so another binding in the same map can still conflict.
      const bool isItself = otherMap->id == map.id && other.id == binding.id;
      if (!isItself && ShareInput(other, binding)) conflicts.push_back({otherMap, other.id});
    }
  }
  return conflicts;
}

void PlayerMaps::AddController(ControllerType type, int controllerId) {
  // Copied by value on purpose, since the copy is changed and moved from while the default must
  // stay intact.
  for (ControlMap map : defaults) {
    if (map.controllerType != type) continue;
    map.id = NewMapId();
    map.controllerId = controllerId;
    maps.push_back(std::make_shared<ControlMap>(std::move(map)));
  }
}

void PlayerMaps::RemoveController(ControllerType type, int controllerId) {
  std::erase_if(maps, [&](const auto& map) {
    return map->controllerType == type && map->controllerId == controllerId;
  });
}

}  // namespace engine
