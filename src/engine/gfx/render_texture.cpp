#include "engine/gfx/render_texture.h"

namespace engine {

DECLARE(RenderTexture) { FIELDS(depth, format); }

Ref<RenderTexture> RenderTexture::Create(int width, int height, DepthBuffer depth,
                                         TextureFormat format) {
  const Ref<RenderTexture> texture = CreateAsset<RenderTexture>();
  texture->SetSize(width, height);
  texture->depth = depth;
  texture->format = format;
  return texture;
}

Image RenderTexture::Read(const Rect& area) const {
  const PixelRect texels{TruncateToInt(area.x), TruncateToInt(area.y), TruncateToInt(area.width),
                         TruncateToInt(area.height)};
  return target && Gpu::IsAttached() ? target->Read(texels) : Image(texels.width, texels.height);
}

GpuTarget& RenderTexture::Target() {
  if (!target) {
    if (!Gpu::SupportsHalfFloatTargets()) format = TextureFormat::Rgba8;
    target = std::make_unique<GpuTarget>(Width(), Height(), format, mipLevels,
                                         depth == DepthBuffer::WithStencil);
  }
  return *target;
}

}  // namespace engine
