#pragma once

#include "bake/sound/signal.h"
#include "bake/sound/take.h"

namespace bake {

/// The mix of a layer or a list of layers. Each is brought to a peak of 1 before its `gain`
/// applies, so gains compare layers whatever they are made of.
Signal RenderLayers(const Value& layers, const Take& take);

}  // namespace bake
