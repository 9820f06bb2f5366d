#pragma once

#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "game/prelude.h"

namespace engine {
class Animator;
}

namespace skerwind {

/// Waits a span of real time, frame by frame: a timer starts at 0 and each following frame adds
/// that frame's unscaled time until it reaches `seconds`. The screens at a level's end step such
/// waits by hand inside their own sequences, so the slow motion of a defeat cannot stretch them.
inline Routine<> WaitUnscaled(float seconds) {
  // Summed in double: in float, 72 frames of 1/30 s fall a hair short of 2.4 s, and every such
  // wait would take a frame more than it says.
  double waited = 0;
  while (waited < seconds) {
    co_yield NextFrame{};
    waited += Time::UnscaledDelta();
  }
}

/// Waits a frame, then each frame while the first layer of `animator` has not yet played its
/// state once. An animator that is gone ends the wait.
Routine<> WaitForAnimation(Ref<Animator> animator);

}  // namespace skerwind
