/*
 * Supports key remapping: finds an action's binding, waits for a key, reports what that key
 * collides with, and restores the defaults. GetActionElementMap gives the binding, PollForKey
 * builds its replacement and rates the conflicts, and PollForKeyRoutine writes it into the map.
 */
#include "game/input/input_map_remap_utils.h"

#include "engine/input/control_scheme.h"
#include "engine/input/input.h"
#include "game/input/input_map_helpers.h"

namespace skerwind::InputMapRemapUtils {

std::optional<PolledKey> PollForKey(const InputPlayer& player, const BindingRef& elementMap,
                                    int actionId) {
  const std::optional<int> key = Input::Keyboard().FirstButtonDown();
  if (!elementMap || !key) return std::nullopt;
  // Keeps the old binding's id, range and pole and changes only the action and the key, so that it
  // replaces the old binding instead of adding another.
  const ControlBinding assignment{elementMap.id, actionId, *key, elementMap->range,
                                  elementMap->pole};
  return PolledKey{assignment, HasConflict(player, elementMap, assignment)};
}

// The player is held by reference across frames and must outlive the routine. `elementMap` must
// name a binding, since the loop ends only when PollForKey returns a result.
Routine<> PollForKeyRoutine(const InputPlayer& player, BindingRef elementMap, int actionId) {
  std::optional<PolledKey> polled;
  while (!polled) {
    // Yielding before the first poll keeps a key that went down in the starting frame from being
    // taken.
    co_yield NextFrame{};
    polled = PollForKey(player, elementMap, actionId);
  }
  elementMap.map->ReplaceOrCreate(polled->assignment);
}

// Rates the binding as it stands. It is dereferenced here, so it must exist.
ConflictType HasConflict(const InputPlayer& player, const BindingRef& elementMap) {
  return HasConflict(player, elementMap, *elementMap);
}

ConflictType HasConflict(const InputPlayer& player, const BindingRef& elementMap,
                         const ControlBinding& assignment) {
  int found = 0;
  for (const BindingRef& other : player.maps.Conflicts(*elementMap.map, assignment)) {
    // The kinds are bits and add up: one conflict in the same map (1) and one in another (2) give
    // 3, which is Both.
    found |=
        static_cast<int>(other.map == elementMap.map ? ConflictType::Soft : ConflictType::Hard);
  }
  return static_cast<ConflictType>(found);
}

BindingRef GetActionElementMap(const InputPlayer& player, int actionId, Pole pole) {
  const std::vector<InputAction>& actions = ControlScheme::Current().actions;
  if (actionId < 0 || actionId >= std::ssize(actions)) return {};
  // A button has only a positive side, so asking for its negative one still finds its binding.
  const Pole wanted = actions[actionId].isAxis ? pole : Pole::Positive;
  for (const auto& map : player.maps.Of(ControllerType::Keyboard)) {
    for (const ControlBinding& binding : map->bindings) {
      if (binding.action == actionId && binding.pole == wanted) return {map, binding.id};
    }
  }
  return {};
}

void SetDefaults(InputPlayer& player) {
  for (const auto type :
       {ControllerType::Joystick, ControllerType::Keyboard, ControllerType::Mouse}) {
    player.maps.LoadDefaults(type);
  }
  // The swaps belong to the platform, and are no choice of the player's to be undone.
  for (const int pad : player.Pads())
    InputMapHelpers::ApplyPendingSwaps(ControllerType::Joystick, pad);
}

}  // namespace skerwind::InputMapRemapUtils
