/*
 * Keeps a texture's picture on the device in a target that is made late: `Target` builds it at the
 * first drawing, and reads before that give blank texels. Temporary textures move between two
 * lists, out with a user or free, and a request takes a free one only if size, depth and format
 * all match. Both lists are shared by all callers and emptied when the world is reset.
 */
#include "engine/gfx/render_texture.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {
namespace {

struct TemporaryPool {
  std::vector<Ref<RenderTexture>> given;  ///< Out with a user now.
  std::vector<Ref<RenderTexture>> free;
};
TemporaryPool temporaries;

const RegisterSystem kForgetTemporaries(Phase::Reset, [] { temporaries = {}; });

}  // namespace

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

bool RenderTexture::ReadInto(PixelRect area, Image& into, int x, int y) const {
  const auto inside = [](int from, int length, int size) {
    // In a size of 8, a length of 2 from 6 ends at 8 and passes; a length of 3 ends at 9 and
    // fails.
    return from >= 0 && length >= 0 && from + length <= size;
  };
  if (!inside(area.x, area.width, Width()) || !inside(area.y, area.height, Height()) ||
      !inside(x, area.width, into.width) || !inside(y, area.height, into.height))
    return false;
  if (target && Gpu::IsAttached()) {
    target->ReadInto(area, into, x, y);
  } else {
    // Pastes blank texels, so that what `into` held there before does not pass for the picture.
    into.Paste(Image(area.width, area.height), x, y);
  }
  return true;
}

Ref<RenderTexture> RenderTexture::GetTemporary(int width, int height, DepthBuffer depth,
                                               TextureFormat format) {
  // Handles whose texture is gone test false. They must go first, since `fits` looks into each
  // one.
  std::erase_if(temporaries.free, [](const Ref<RenderTexture>& texture) { return !texture; });
  const auto fits = [&](const Ref<RenderTexture>& texture) {
    return texture->Size() == Vec2Int(width, height) && texture->depth == depth &&
           texture->format == format;
  };
  Ref<RenderTexture> texture;
  if (const auto found = std::ranges::find_if(temporaries.free, fits);
      found != temporaries.free.end()) {
    texture = *found;
    temporaries.free.erase(found);
  } else {
    texture = Create(width, height, depth, format);
  }
  temporaries.given.push_back(texture);
  return texture;
}

void RenderTexture::ReleaseTemporary(Ref<RenderTexture> texture) {
  // Only one that is out goes back, so none waits in the pool twice.
  const auto found = std::ranges::find(temporaries.given, texture);
  if (!texture || found == temporaries.given.end()) return;
  temporaries.given.erase(found);
  temporaries.free.push_back(texture);
}

int RenderTexture::FreeTemporaryCount() { return static_cast<int>(temporaries.free.size()); }

std::unique_ptr<TextureRoom> RenderTexture::MakeRoomAhead(Vec2Int size, DepthBuffer depth,
                                                          TextureFormat format) {
  if (!Gpu::IsAttached()) return nullptr;
  // The same fallback as in `Target`, so that the room's format agrees with the one the target is
  // made with.
  if (!Gpu::SupportsHalfFloatTargets()) format = TextureFormat::Rgba8;
  return TextureRoom::MakeAhead(size.x, size.y, format, 1, depth == DepthBuffer::WithStencil);
}

GpuTarget& RenderTexture::Target() {
  ++drawings;
  if (!target) {
    // The fallback is stored in the member, so `Format` tells of bytes from then on.
    if (!Gpu::SupportsHalfFloatTargets()) format = TextureFormat::Rgba8;
    target = std::make_unique<GpuTarget>(Width(), Height(), format, mipLevels,
                                         depth == DepthBuffer::WithStencil, room.get());
    // Room serves one target at most: after `Release`, the next one is made without it unless more
    // is given.
    room.reset();
  }
  return *target;
}

}  // namespace engine
