#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "shape.h"

namespace bake {

struct Uv {
  float u = 0, v = 0;
};

/// One part of a piece's terrain, in module space: three indices to a triangle, and
/// Cross(v1 - v0, v2 - v0) pointing out of the surface.
struct Part {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Uv> uvs;
  std::vector<std::uint32_t> colors;  ///< 0xRRGGBB.
  std::vector<int> indices;

  bool Empty() const { return indices.empty(); }
};

/// What the island is made of where a piece stands.
struct Terrain {
  Part land;      ///< Grass tops, cliffs, crags and sand; drawn.
  Part water;     ///< Flat at sea level over every sea and shore cell; drawn.
  Part nav;       ///< Where one can walk, a little above the ground; vertices shared.
  Part collider;  ///< Ground and cliffs, without the sea bed.
};

// Heights and widths of the kit, in cells.
inline constexpr float kSeaLevel = -0.105f;
inline constexpr float kNavLift = 0.09f;
inline constexpr float kNavInset = 0.08f;
inline constexpr float kSeaBed = -0.45f;
inline constexpr float kCragHeight = 0.45f;
/// Half the width of the hole in the walkable mesh where a house stands.
inline constexpr float kHouseHole = 0.25f;

/// The land texture's two texels: grass at u 0.25 (green 1) and rock or sand at 0.75 (green 0).
inline constexpr float kGrassU = 0.25f;
inline constexpr float kRockU = 0.75f;

/// The terrain of a piece. Every vertex on a face the piece shares with a neighbour follows from
/// that face's two columns alone, so neighbours meet without a crack; only vertices inside the
/// piece are jittered, by `variant`.
Terrain MakeTerrain(const Shape& shape, std::uint32_t variant);

/// Where the stream of a waterfall tips over its lip, as a share of the falls' v.
inline constexpr float kWaterfallLip = 0.35f;

/// The water of a waterfall piece, in module space: a stream over the top, the falls down the
/// cliff and the churned pool at its foot. Empty for any other piece.
Part MakeFalls(const Shape& shape);

/// The rock arch of an arched sea cliff, in module space, drawn like the land. Empty for any other
/// piece.
Part MakeArch(const Shape& shape);

/// The middle of a waterfall's pool, where it is heard from.
inline constexpr Vec3 kWaterfallFoot{0, kSeaLevel + 0.006f, 0.2f};

}  // namespace bake
