/*
 * Resolves an action's name through the control scheme that is current at the time of the call.
 */
#include "game/input/input_map_action_reference.h"

#include "engine/core/log.h"
#include "engine/input/control_scheme.h"

namespace skerwind {

int InputMapActionReference::GetId() const {
  const int action = ControlScheme::Current().ActionId(Name());
  // An empty name counts as unset and gives kNoAction without an error.
  if (action == kNoAction && !Name().empty()) Log::Error("There is no input action '{}'", Name());
  return action;
}

}  // namespace skerwind
