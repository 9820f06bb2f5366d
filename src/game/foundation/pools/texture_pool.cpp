/*
 * Reuses textures, preferring a spare that needs no resizing. Default sampling is set when a
 * texture is made or returned, so the plain `GetTexture` need not set it on a spare, and the
 * `linear` overload changes only the filter afterwards.
 */
#include "game/foundation/pools/texture_pool.h"

#include "engine/gfx/texture.h"

namespace skerwind {
namespace {

Ref<PixelTexture> WithDefaultSampling(Ref<PixelTexture> texture) {
  texture->filter = TextureFilter::Bilinear;
  texture->wrap = TextureWrap::Repeat;
  return texture;
}

}  // namespace

DECLARE(TexturePool) {}

Ref<PixelTexture> TexturePool::GetTexture(int width, int height) {
  // Empty handles must go first, because the size test below dereferences every spare that it
  // visits.
  std::erase(pool, nullptr);
  if (pool.empty()) return WithDefaultSampling(PixelTexture::Create(width, height));

  const auto fits = [&](Ref<PixelTexture> spare) {
    return spare->Size() == Vec2Int(width, height);
  };
  const auto match = std::find_if(pool.rbegin(), pool.rend(), fits);
  const Ref<PixelTexture> texture = match == pool.rend() ? pool.front() : *match;
  // If 64x64 is the oldest spare and none is 32x32, a request for 32x32 gets the 64x64 one with a
  // new image.
  if (!fits(texture)) texture->SetImage(Image(width, height));
  // Erases by value, so a texture that was stored twice still goes to one taker.
  std::erase(pool, texture);
  return texture;
}

Ref<PixelTexture> TexturePool::GetTexture(int width, int height, bool linear) {
  const Ref<PixelTexture> texture = GetTexture(width, height);
  texture->filter = linear ? TextureFilter::Bilinear : TextureFilter::Point;
  return texture;
}

void TexturePool::ReturnTexture(Ref<PixelTexture>& texture) {
  if (texture) pool.push_back(WithDefaultSampling(std::exchange(texture, {})));
}

void TexturePool::ClearPool() {
  for (const Ref<PixelTexture>& texture : std::exchange(pool, {})) Destroy(texture);
}

}  // namespace skerwind
