#pragma once

#include <string_view>
#include <vector>

#include "engine/gfx/texture.h"
#include "engine/math/bounds.h"
#include "game/prelude.h"

namespace skerwind {

class TexturePool;

/// A grid of colours kept in a flat texture. Shaders rely on the layout: cell (x, y, z) is the
/// texel in column `x + y * sizeX` of row `z`.
///
/// Writes go to a working copy, and show after `ApplyPixels`. Channels are clamped and cut down to
/// bytes. Single cells are not checked against the grid, only against the texture.
class Fake3dTex {
 public:
  /// Adopts a texture that is large enough, with its texels. It stays the caller's to release.
  Fake3dTex(Vec3 size, Ref<PixelTexture> texture);
  /// Borrows a texture until `Destroy` and fills it.
  Fake3dTex(Vec3 size, Color color, Ref<TexturePool> texturePool);
  Fake3dTex(const Fake3dTex&) = delete;
  Fake3dTex& operator=(const Fake3dTex&) = delete;

  Vec3Int Size() const { return size; }
  /// The cell's place in `pixels`.
  int GetIndex(Vec3Int cell) const { return cell.x + cell.y * size.x + cell.z * rowLength; }

  void SetPixel(Vec3Int cell, Color color);
  void AddPixel(Vec3Int cell, Color color);
  void LerpPixel(Vec3Int cell, Color color, float interpolator);
  /// Channels are 0 to 3; any other changes nothing.
  void LerpComponent(Vec3Int cell, int channel, float value, float interpolator);

  // These share a write among the eight cells round a position. What falls outside is lost.
  void SetComponentLinear(Vec3 position, int channel, float value, float interpolator);
  /// The colour's alpha is the strength of the write, and the cells' alpha moves towards 1.
  void SetPixelLinear(Vec3 position, Color color);
  void AddPixelLinear(Vec3 position, Color color);

  /// Shows at once.
  void SetAllPixels(Color color);
  void ApplyPixels();
  /// For a caller that drew on the texture itself, which goes to the graphics device on its own
  /// when it is next drawn. Edits of the working copy still wait for `ApplyPixels`.
  void Apply() const {}

  /// Publishes the texture, the grid's size and the texture's size. An empty name is skipped.
  void SetShaderVariables(std::string_view textureName, std::string_view volumeSize,
                          std::string_view textureSize) const;

  /// Lets the graphics device blend the texels of a layer, for shaders that read between the
  /// cells (`VolumeLinear`, which keeps each read within its layer). Otherwise texels are read as
  /// they are.
  void SampleLinearly();

  /// Gives a borrowed texture back. Harmless twice.
  void Destroy();

  Ref<PixelTexture> texture;
  Bounds bounds;                ///< From the first cell to the last.
  std::vector<Color32> pixels;  ///< The working copy, one for each texel.

 private:
  explicit Fake3dTex(Vec3 size);

  void Adopt(Ref<PixelTexture> adopted);
  Color GetPixel(Vec3Int cell) const { return pixels.at(GetIndex(cell)); }
  /// Calls `write(cell, weight)` for each cell round the position that lies in the grid.
  template <class Write>
  void Spread(Vec3 position, Write write);

  Vec3Int size;
  Vec2Int texSize;  ///< What the layout asks for, in powers of two.
  int rowLength = 0;
  Ref<TexturePool> texturePool;
};

}  // namespace skerwind
