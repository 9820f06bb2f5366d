/*
 * Paints a texture over a camera's target just before that camera draws.
 */
#include "game/render/cameras/camera_render_image.h"

#include "engine/gfx/graphics.h"
#include "engine/gfx/screen.h"

namespace skerwind {

DECLARE(CameraRenderImage) { FIELDS(texture); }

void CameraRenderImage::OnPreRender() {
  Graphics::Clear({.target = myCamera->targetTexture}, kBlack);
  Graphics::Blit(texture, myCamera->targetTexture);
}

Ref<RenderTexture> CreateScreenTexture(float scale, DepthBuffer depth) {
  // Neither side falls below 1 pixel; a scale of 0.3 at 1280x720 gives 384x216.
  const Vec2Int size = glm::max(RoundToInt(scale * Vec2(Screen::Size())), 1);
  return RenderTexture::Create(size.x, size.y, depth);
}

}  // namespace skerwind
