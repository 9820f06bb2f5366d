#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/math/vector.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/prelude.h"
#include "game/render/sprites/sprite_bounds.h"

namespace engine {
class Material;
class Mesh;
class SpriteRenderer;
class Texture;
}  // namespace engine

namespace skerwind {

/// One sprite placed in the world. With a valid `navPos` it lies on the ground there; without one
/// it stands upright at the matrix's origin.
struct SpriteStampDef {
  SpriteStampDef() = default;
  explicit SpriteStampDef(const SpriteRenderer& renderer, NavPos navPos = {});

  Ref<Texture> GetTexture() const;
  /// Material, texture and layer: what must match for two stamps to share a mesh.
  int32_t GetKey() const;

  Mat4 matrix{1};  ///< From sprite units (pivot at the origin) to the receiving mesh's space.
  Color color = kWhite;
  NavPos navPos;
  Ref<Material> material;
  Ref<Sprite> sprite;
  int layer = 0;
  bool flipX = false;
  bool flipY = false;
};

/// A mesh of sprite quads, quad i on vertices 4i..4i+3 in corner order. A ground quad arrives in
/// place, its corners following the walkable surface, with the sprite's forward axis in the tangent
/// (w 0.1) and the grass in the colour's alpha. An upright quad has all four vertices on its pivot:
/// the normal is its right axis, the tangent its up axis with w = half the width less the outline's
/// centre height, and uv set 1 holds the scaled corner offsets for the shader to spread.
class SpriteMesh {
 public:
  explicit SpriteMesh(int count);
  SpriteMesh(const SpriteMesh&) = delete;
  SpriteMesh& operator=(const SpriteMesh&) = delete;

  /// The mesh never culls; it claims a fixed cube round its origin.
  static constexpr float kBoundsSize = 20;
  /// How far a ground corner may be pulled from where the walk stopped towards its stamp's plane.
  static constexpr float kPlanePull = 0.1f;

  static std::vector<int> GetTriangleArray(int count);

  void Resize(int count);
  void SetVerts(int index, const SpriteStampDef& stamp);
  void Apply();
  void ClearVerts();
  void ClearVerts(int index);

  int Count() const { return count; }

  /// Upright quads cover only what of their sprites can be drawn (`Sprite::SolidRect`), and uv
  /// set 2 holds the bottom and top of each whole quad, from which the shader leans and buries the
  /// cut one as the whole would be. For a shader that draws nothing where the texture's alpha is
  /// below a half and reads it only at its own texel.
  bool cutToInk = false;
  /// Upright quads whose sprites have a taper (`Sprite::Taper`) are narrowed to it, and uv set 3
  /// holds the left and right of each whole quad, from which the shader grows the outer line as
  /// the whole would grow. For a shader that draws nothing where the texture's alpha is below a
  /// half, reading it at its own texel and three texels round; while `cutToInk` is off.
  bool taperToLine = false;
  /// Destroys the engine mesh; its holder calls this when it goes.
  void DestroyMesh();

  std::vector<int> tris;
  std::vector<Vec3> vert;
  std::vector<Vec3> norm;
  std::vector<Vec4> tan;
  std::vector<Vec2> uv;
  std::vector<Vec2> uv2;
  std::vector<Vec2> wholeHeights;  ///< Uv set 2 while `cutToInk`.
  std::vector<Vec2> wholeWidths;   ///< Uv set 3 while `taperToLine`.
  std::vector<Color32> col;
  SpriteBoundsPool boundsPool;
  Ref<Mesh> mesh;

 private:
  void SetGroundVerts(size_t base, const SpriteStampDef& stamp, const SpriteBounds& bounds);
  void SetUprightVerts(size_t base, const SpriteStampDef& stamp, const SpriteBounds& bounds,
                       const std::optional<Rect>& ink, const std::optional<Vec4>& taper);
  void SetFixedBounds();

  int count = -1;
};

/// Each channel clamped to 0..1 and cut down, never rounded, to a byte.
Color32 TruncateToBytes(Color color);

}  // namespace skerwind
