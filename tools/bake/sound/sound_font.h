#pragma once

#include "bake/sound/signal.h"
#include "bake/sound/take.h"

namespace bake {

/// A line of notes, played on a General MIDI instrument of the sound font.
Signal PlayNotes(const Value& notes, Recipe& layer, const Take& take);

}  // namespace bake
