#pragma once

#include "bake/sound/signal.h"

namespace bake {

/// Adds the echoes of a place in which sound dies away in `seconds`, and lengthens the signal by as
/// much. With `wet` 1 the echoes of a steady sound are as loud as the sound.
void AddReverb(Signal& signal, float seconds, float wet);

}  // namespace bake
