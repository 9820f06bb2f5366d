#pragma once

#include "engine/core/ref.h"

namespace engine {

/// Destroys a scene, a scene object with all below it, a component or an asset at the end of the
/// frame. Harmless twice, and on an empty handle.
void Destroy(Ref<Object> object);

/// The same at once: the hooks run and handles test false when it returns. The memory still lasts
/// to the end of the frame, so a method may do this to its own object.
void DestroyNow(Ref<Object> object);

}  // namespace engine
