#pragma once

#include "bake/sound/signal.h"
#include "bake/sound/take.h"

namespace bake {

/// White, pink or brown noise.
Signal Noise(const Value& colour, Recipe& layer, const Take& take);
/// An oscillator: the raw sound of a horn, a throat or a bubble.
Signal Tone(const Value& shape, Recipe& layer, const Take& take);
/// A struck body, ringing in the modes of its material.
Signal Strike(const Value& material, Recipe& layer, const Take& take);
/// A plucked string, such as a bow's.
Signal Pluck(const Value& pitch, Recipe& layer, const Take& take);

}  // namespace bake
