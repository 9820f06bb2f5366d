/*
 * Leaves the reading of a controller to `ReadController` and finds a parameter's index by
 * comparing name hashes in order, with nullopt for no match.
 */
#include "engine/animation/animation_controller.h"

#include <algorithm>

#include "engine/animation/controller_reader.h"

namespace engine {

DECLARE(AnimationController) { declare.ReadWith(ReadController); }

std::optional<size_t> AnimationController::FindParameter(AnimationName name) const {
  const auto found = std::ranges::find(parameters, name, &AnimationParameter::name);
  if (found == parameters.end()) return std::nullopt;
  return found - parameters.begin();
}

}  // namespace engine
