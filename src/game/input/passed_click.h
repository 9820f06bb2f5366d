#pragma once

#include "engine/canvas/events/pointer_event.h"
#include "engine/core/ref.h"
#include "engine/physics/raycast_hit.h"
#include "game/prelude.h"

namespace skerwind {

class ClickPasser;

/// A world object that takes a click the interface let through to the world under it.
struct IPassedClick {
  virtual ~IPassedClick() = default;
  virtual void OnPassedClick(Ref<ClickPasser> passer, const PointerEvent& event,
                             const RaycastHit& hit) = 0;
};

}  // namespace skerwind
