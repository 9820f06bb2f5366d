/*
 * Creates the pixel on the first call and hands out the same one afterwards.
 */
#include "game/platform/managers/platform_debug_display.h"

#include "engine/gfx/texture.h"

namespace skerwind::platform::Debug {

Ref<PixelTexture> DebugBox() {
  static Ref<PixelTexture> debugBox;
  if (!debugBox) debugBox = PixelTexture::Create(1, 1, kMagenta, "Debug box");
  return debugBox;
}

}  // namespace skerwind::platform::Debug
