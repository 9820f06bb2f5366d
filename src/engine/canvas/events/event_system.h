#pragma once

#include "engine/canvas/events/pointer_event.h"

/// Turns the mouse and the fingers into pointer events, at the start of every frame.
namespace engine::EventSystem {

/// While it is true no pointer event is sent. Presses that end meanwhile end without a click.
inline bool systemBlocked = false;

/// The object of the frontmost graphic that takes hits at a screen position, or an empty handle.
Ref<SceneObject> HitTest(Vec2 screenPosition);

}  // namespace engine::EventSystem
