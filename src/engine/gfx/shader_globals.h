#pragma once

#include "engine/gfx/shading/keyword_set.h"
#include "engine/gfx/shading/property_set.h"

namespace engine {

/// What every shader reads where neither the renderer nor the material has a value:
/// `ShaderGlobals().SetFloat("_WaterLevel", level)`. Emptied when the world is reset.
PropertySet& ShaderGlobals();

/// The keywords that are on for every material: `GlobalKeywords().Set("_SNOW_ON", snowing)`.
KeywordSet& GlobalKeywords();

}  // namespace engine
