/*
 * Edits a grid of colours through a byte copy of a flat texture. Construction fixes the grid's
 * bounds and then adopts a texture, whose width sets how cells map to texels. Single-cell writes
 * all end in SetPixel; the writes at fractional positions reach it through Spread, which hands
 * each nearby cell its weight. ApplyPixels then uploads the whole copy at once, so batch the edits
 * before calling it.
 */
#include "game/foundation/meshes/fake_3d_tex.h"

#include "engine/gfx/shader_globals.h"
#include "game/foundation/math/extensions.h"
#include "game/foundation/pools/texture_pool.h"

namespace skerwind {

// A grid of 10 by 10 by 5 needs 100 columns and 5 rows, and so asks for 128 by 8 texels.
Fake3dTex::Fake3dTex(Vec3 cells)
    : size(cells), texSize(NextPowerOfTwo(size.x * size.y), NextPowerOfTwo(size.z)) {
  bounds.Encapsulate(Vec3(size - 1));
}

Fake3dTex::Fake3dTex(Vec3 size, Ref<PixelTexture> texture) : Fake3dTex(size) { Adopt(texture); }

Fake3dTex::Fake3dTex(Vec3 size, Color color, Ref<TexturePool> pool) : Fake3dTex(size) {
  texturePool = pool;
  Adopt(pool->GetTexture(texSize.x, texSize.y));
  SetAllPixels(color);
}

void Fake3dTex::Adopt(Ref<PixelTexture> adopted) {
  texture = adopted;
  // Set on adoption because a texture may arrive with another filter, and blended texels would mix
  // unrelated cells.
  texture->filter = TextureFilter::Point;
  pixels = texture->Pixels();
  // Taken from the texture and not from `texSize`, since an adopted texture may be wider than the
  // layout asks for.
  rowLength = texture->Width();
}

void Fake3dTex::SetPixel(Vec3Int cell, Color color) {
  // `at` throws only outside the texture. In a grid 10 wide, cell (10, 0, 0) has index 10 and so
  // writes to cell (0, 1, 0).
  pixels.at(GetIndex(cell)) = TruncateToBytes(color);
}

void Fake3dTex::AddPixel(Vec3Int cell, Color color) { SetPixel(cell, GetPixel(cell) + color); }

void Fake3dTex::LerpPixel(Vec3Int cell, Color color, float interpolator) {
  SetPixel(cell, Lerp(GetPixel(cell), color, interpolator));
}

void Fake3dTex::LerpComponent(Vec3Int cell, int channel, float value, float interpolator) {
  // The goal differs from the cell's present colour in one channel, so the blend leaves the others
  // alone.
  LerpPixel(cell, SetComponent(GetPixel(cell), channel, value), interpolator);
}

template <class Write>
void Fake3dTex::Spread(Vec3 position, Write write) {
  const Vec3Int base = FloorToInt(position);
  const Vec3 past = position - Vec3(base);
  for (int corner = 0; corner < 8; ++corner) {
    // The bits of `corner` are the steps along x, y and z: 5 is binary 101 and gives (1, 0, 1).
    const Vec3Int offset(corner >> 2, corner >> 1 & 1, corner & 1);
    // SetPixel does not check the grid, so a corner past the edge could land on another cell's
    // texel.
    if (!bounds.Contains(Vec3(base + offset))) continue;
    // On each axis the nearer cell gets the larger share: at 2.25, cell 2 gets 0.75 and cell 3
    // gets 0.25. The three shares make one weight.
    write(base + offset, GetVolume(ExtraMath::Lerp(kOne - past, past, Vec3(offset))));
  }
}

void Fake3dTex::SetComponentLinear(Vec3 position, int channel, float value, float interpolator) {
  Spread(position, [&](Vec3Int cell, float weight) {
    LerpComponent(cell, channel, value, weight * interpolator);
  });
}

void Fake3dTex::SetPixelLinear(Vec3 position, Color color) {
  Spread(position, [&](Vec3Int cell, float weight) {
    LerpPixel(cell, color.WithAlpha(1), weight * color.a);
  });
}

void Fake3dTex::AddPixelLinear(Vec3 position, Color color) {
  Spread(position, [&](Vec3Int cell, float weight) { AddPixel(cell, color * weight); });
}

void Fake3dTex::SetAllPixels(Color color) {
  std::ranges::fill(pixels, TruncateToBytes(color));
  ApplyPixels();
}

void Fake3dTex::ApplyPixels() { texture->SetPixels(pixels); }

void Fake3dTex::SetShaderVariables(std::string_view textureName, std::string_view volumeSize,
                                   std::string_view textureSize) const {
  if (!textureName.empty()) ShaderGlobals().SetTexture(textureName, texture);
  if (!volumeSize.empty()) ShaderGlobals().SetVector(volumeSize, Vec4(size, 0));
  if (!textureSize.empty()) ShaderGlobals().SetVector(textureSize, Vec4(texSize, 0, 0));
}

void Fake3dTex::SampleLinearly() {
  texture->filter = TextureFilter::Bilinear;
  texture->wrap = TextureWrap::Clamp;
}

void Fake3dTex::Destroy() {
  // Only the constructor that takes a pool sets `texturePool`, so an adopted texture is left to
  // its owner.
  if (texture && texturePool) texturePool->ReturnTexture(texture);
}

}  // namespace skerwind
