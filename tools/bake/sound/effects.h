#pragma once

#include "bake/sound/signal.h"
#include "bake/sound/take.h"

namespace bake {

/// Applies what `layer` asks of drive, vowel, filters, envelope, flutter, reversal and pan, in that
/// order.
void ApplyEffects(Signal& signal, Recipe& layer, const Take& take);

}  // namespace bake
