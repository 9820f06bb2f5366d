/*
 * Turns an element's reading into a push on an action, and finds, replaces and adds the bindings
 * of a map.
 */
#include "engine/input/control_map.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

// The order matters: invert, then cut to a half, then apply the pole. A reading of -0.8 on the
// negative half gives 0.8, or 0 if inverted.
float ControlBinding::Contribution(float value) const {
  if (invert) value = -value;
  if (range == AxisRange::Positive) value = std::max(value, 0.0f);
  if (range == AxisRange::Negative) value = std::max(-value, 0.0f);
  return pole == Pole::Positive ? value : -value;
}

const ControlBinding* ControlMap::FindBinding(int bindingId) const {
  const auto found = std::ranges::find(bindings, bindingId, &ControlBinding::id);
  return found == bindings.end() ? nullptr : &*found;
}

const ControlBinding* ControlMap::FirstBindingOf(int action) const {
  const auto found = std::ranges::find(bindings, action, &ControlBinding::action);
  return found == bindings.end() ? nullptr : &*found;
}

void ControlMap::ReplaceOrCreate(ControlBinding binding) {
  const auto found = std::ranges::find(bindings, binding.id, &ControlBinding::id);
  if (found != bindings.end()) {
    *found = binding;
    return;
  }
  // New bindings go at the end with the highest id so far plus one, which keeps ids ascending and
  // unique.
  binding.id = bindings.empty() ? 1 : bindings.back().id + 1;
  bindings.push_back(binding);
}

const ControlBinding* BindingRef::operator->() const {
  Assert(static_cast<bool>(*this), "The binding does not exist");
  return map->FindBinding(id);
}

}  // namespace engine
