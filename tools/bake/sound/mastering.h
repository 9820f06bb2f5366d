#pragma once

#include "bake/sound/signal.h"

namespace bake {

struct Mastering {
  float loudness = -18;  ///< dBFS RMS of the part that sounds, as far as the peaks allow.
  bool stereo = false;
  float loopSeconds = 0;  ///< What sounds beyond this is folded onto the start; 0 for no loop.
};

/// Makes a mix fit to play: no rumble, no silent tail, no seam, no clipping.
engine::Wave Master(Signal signal, const Mastering& mastering);

}  // namespace bake
