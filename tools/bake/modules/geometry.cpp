#include "geometry.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace bake {
namespace {

// The island is a height field over corner columns. Each column owns the quarter of every cell
// round it; walls stand on the cell's middle lines, between quarters whose surfaces differ.

enum class Kind { Empty, Ground, Crag, Solid, Strip };

struct Top {
  Kind kind = Kind::Empty;
  float level = -0.5f;  ///< The height of its surface in the piece, from the lowest layer's middle.
};

struct Piece {
  int width = 1, depth = 1;
  bool wet = false;
  std::vector<std::vector<Top>> tops;  ///< `[z][x]` over columns.

  const Top& At(int cx, int cz) const { return tops.at(cz).at(cx); }
};

Piece Read(const Shape& shape) {
  const ColumnGrid& columns = shape.columns;
  const int layers = static_cast<int>(columns.size());
  Piece piece{.width = static_cast<int>(columns[0][0].size()) - 1,
              .depth = static_cast<int>(columns[0].size()) - 1,
              .wet = shape.wet};
  piece.tops.assign(piece.depth + 1, std::vector<Top>(piece.width + 1));
  for (int cz = 0; cz <= piece.depth; ++cz) {
    for (int cx = 0; cx <= piece.width; ++cx) {
      Top& top = piece.tops[cz][cx];
      for (int layer = layers - 1; layer >= 0; --layer) {
        const Column column = columns[layer][cz][cx];
        if (column == Column::Empty) continue;
        if (column == Column::Solid) {
          top = {Kind::Solid, layer + 0.5f};
        } else {
          top = {column == Column::Crag ? Kind::Crag : Kind::Ground, static_cast<float>(layer)};
        }
        break;
      }
    }
  }
  if (shape.ramp) piece.tops[1][1] = {Kind::Strip, 0};
  return piece;
}

// Colours of the painted model.
constexpr std::uint32_t kGrassDark = 0x7E9B4E;
constexpr std::uint32_t kGrassLight = 0xA9B665;
constexpr std::uint32_t kStoneLight = 0xC9A679;
constexpr std::uint32_t kStoneDark = 0x8C6F55;
constexpr std::uint32_t kSand = 0xE6D5A8;
constexpr std::uint32_t kSea = 0x2F5D62;
constexpr std::uint32_t kShallows = 0x7FB5AE;
/// Trodden ground, which the land's shader tells from turf by this colour.
constexpr std::uint32_t kEarth = 0x8A6E4B;

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  std::uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const float ca = static_cast<float>((a >> shift) & 0xFF);
    const float cb = static_cast<float>((b >> shift) & 0xFF);
    result |= static_cast<std::uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
  }
  return result;
}

/// A number in [0, 1) that depends on nothing but its arguments.
float Hash(std::uint32_t seed, int a, int b, int c = 0) {
  std::uint32_t h = seed * 0x9E3779B1u;
  for (const int value : {a, b, c}) {
    h ^= static_cast<std::uint32_t>(value) + 0x7F4A7C15u + (h << 6) + (h >> 2);
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
  }
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

/// The layered stone: each band of rock has a tone of its own, which depends on its height alone.
std::uint32_t StoneAt(float y, bool wet) {
  const int band = static_cast<int>(std::floor((y + 8.0f) * 8.0f));
  const float tone = 0.15f + 0.7f * Hash(7, band, 0);
  std::uint32_t stone = Mix(kStoneLight, kStoneDark, tone);
  // Heights count from the piece's own lowest layer, which is the sea's only for wet pieces.
  if (wet && y < kSeaLevel) stone = Mix(stone, kSea, std::min(1.0f, (kSeaLevel - y) * 2.5f));
  return stone;
}

Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Normalized(Vec3 v) {
  const float length = std::sqrt(Dot(v, v));
  return length > 0 ? Vec3{v.x / length, v.y / length, v.z / length} : Vec3{0, 1, 0};
}

struct Paint {
  std::uint32_t color = 0;
  float u = kRockU;
};

/// Adds a triangle that faces `outward`, flat shaded, without shared vertices.
void AddTriangle(Part& part, std::array<Vec3, 3> corners, std::array<Paint, 3> paint, Vec3 outward,
                 float v = 0) {
  Vec3 normal = Cross(Sub(corners[1], corners[0]), Sub(corners[2], corners[0]));
  if (Dot(normal, normal) < 1e-10f) return;
  if (Dot(normal, outward) < 0) {
    std::swap(corners[1], corners[2]);
    std::swap(paint[1], paint[2]);
    normal = {-normal.x, -normal.y, -normal.z};
  }
  normal = Normalized(normal);
  for (int i = 0; i < 3; ++i) {
    part.indices.push_back(static_cast<int>(part.positions.size()));
    part.positions.push_back(corners[i]);
    part.normals.push_back(normal);
    part.uvs.push_back({paint[i].u, v});
    part.colors.push_back(paint[i].color);
  }
}

void AddSolid(Part& part, std::array<Vec3, 3> corners, Vec3 outward) {
  AddTriangle(part, corners, {}, outward);
}

constexpr Vec3 kUp{0, 1, 0};

/// One quarter of a cell: the one round the corner at (x + sx / 2, z + sz / 2).
struct Quarter {
  int x, z, sx, sz;

  int ColumnX() const { return x + (sx > 0); }
  int ColumnZ() const { return z + (sz > 0); }
  /// (a, b) run from 0 at the corner to 1 at the cell's middle lines.
  float X(float a) const { return static_cast<float>(x) + 0.5f * sx * (1 - a); }
  float Z(float b) const { return static_cast<float>(z) + 0.5f * sz * (1 - b); }
  Quarter Across(bool acrossX) const {
    return acrossX ? Quarter{x, z, -sx, sz} : Quarter{x, z, sx, -sz};
  }
};

class Builder {
 public:
  Builder(const Shape& shape, std::uint32_t variant)
      : piece(Read(shape)),
        flat(shape.columns.size() == 1 && !shape.ramp),
        variant(variant),
        house(shape.coins > 0),
        stairs(shape.stairs),
        ramp(shape.ramp),
        bends(flat && !house && !shape.arch),
        shapeIndex(shape.shapeIndex) {}

  Terrain Build() {
    stripNav = ramp && StripIsWalked();
    for (int z = 0; z < piece.depth; ++z) {
      for (int x = 0; x < piece.width; ++x) {
        for (const int sz : {-1, 1}) {
          for (const int sx : {-1, 1}) AddTop({x, z, sx, sz});
        }
        for (const int side : {-1, 1}) {
          AddWall(x, z, side, false);
          AddWall(x, z, side, true);
        }
        AddWater(x, z);
        AddNav(x, z);
        if (flat && !house && shapeIndex > 0) AddStones(x, z);
      }
    }
    if (stripNav) AddStripNav();
    return std::move(terrain);
  }

  /// Every rectangle of the grid over a ramp's climbing strip is walked.
  bool StripIsWalked() const {
    for (int z = 0; z < piece.depth; ++z) {
      for (int j = 0; j < 3; ++j) {
        if (!KeepsNavRect(0, z, 2, j) || !KeepsNavRect(1, z, 0, j)) return false;
      }
    }
    return piece.width == 2;
  }

 private:
  const Top& TopOf(const Quarter& q) const { return piece.At(q.ColumnX(), q.ColumnZ()); }

  /// Where the middle of a cell moves to on its bottom (`top` false) or top face, so that a lone
  /// corner that stands out, or one that is cut in, is rounded off rather than square. It follows
  /// from that face's corners alone, as the cell above or below sees them.
  Vec3 BendOf(int x, int z, bool top) const {
    if (!flat) return {};
    int solid = 0;
    Vec3 towardSolid{}, towardEmpty{}, firstSolid{};
    for (const int sz : {-1, 1}) {
      for (const int sx : {-1, 1}) {
        const Kind kind = TopOf({x, z, sx, sz}).kind;
        const bool inside = top ? kind == Kind::Solid : kind != Kind::Empty;
        const Vec3 corner{static_cast<float>(sx), 0, static_cast<float>(sz)};
        if (inside && solid == 0) firstSolid = corner;
        solid += inside;
        (inside ? towardSolid : towardEmpty) = corner;
      }
    }
    // The middle comes as near the lone corner's column as the face middles are, so that a lone
    // column, or a pond round one, is a regular octagon and not a square with its corners cut.
    constexpr float kBend = 0.5f - 0.35355339f;
    if (solid == 1) return {towardSolid.x * kBend, 0, towardSolid.z * kBend};
    if (solid == 3) return {towardEmpty.x * kBend, 0, towardEmpty.z * kBend};
    if (solid == 2 && !top && piece.wet) return ShoreWander(firstSolid, towardSolid);
    return {};
  }

  /// A straight shore at sea level wanders a little, so that a coast does not run along the grid:
  /// the middle of the cell moves out or in and slides along the shore, by the piece's variant.
  /// Only the bottom of a sea-level cell moves so, which no cell below shares, and each side of the
  /// middle stays straight, so that the top, the walls, the water and the nav still meet. A
  /// mirrored copy slides the other way, and the solver picks a copy for each cell.
  Vec3 ShoreWander(Vec3 solidA, Vec3 solidB) const {
    // Two solid corners side by side share one coordinate; across a diagonal they share none.
    const bool alongX = solidA.z == solidB.z;
    const bool alongZ = solidA.x == solidB.x;
    if (!alongX && !alongZ) return {};
    const Vec3 out = alongX ? Vec3{0, 0, -solidA.z} : Vec3{-solidA.x, 0, 0};
    const Vec3 along = alongX ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    constexpr float kOut = 0.07f, kSlide = 0.13f;
    const float outward = (Hash(variant, 11, 3) * 2 - 1) * kOut;
    const float slide = (Hash(variant, 5, 17) < 0.5f ? -1.0f : 1.0f) * kSlide;
    return {out.x * outward + along.x * slide, 0, out.z * outward + along.z * slide};
  }

  /// Moves a point of a cell with its middle. Points on the cell's upright faces stay put; above
  /// the ground the bend turns to that of the top face.
  Vec3 Bent(Vec3 p, int x, int z) const {
    const float w =
        std::max(0.0f, 1 - 2 * std::abs(p.x - x)) * std::max(0.0f, 1 - 2 * std::abs(p.z - z));
    if (w <= 0) return p;
    const float up = std::clamp(p.y * 2, 0.0f, 1.0f);
    const Vec3 low = BendOf(x, z, false), high = BendOf(x, z, true);
    const Vec3 bend{low.x + (high.x - low.x) * up, 0, low.z + (high.z - low.z) * up};
    const Vec3 swing = Swing(p, x, z);
    return {p.x + bend.x * w + swing.x, p.y, p.z + bend.z * w + swing.z};
  }

  /// How far the ground inside a cell swings off its middle lines: a smooth bend, which is the
  /// piece's own shape, so that lips, shores and wall feet curve in one shape of a piece, run
  /// round in another and wave in a third. It is nothing on every face of the cell, and tapers off
  /// from the ground to the cell's top and bottom, where the cells above and below meet it; only
  /// the bottom of a sea-level shore, which no cell shares, keeps the whole swing.
  Vec3 Swing(Vec3 p, int x, int z) const {
    if (!bends) return {};
    const float u = p.x - x, v = p.z - z;
    if (std::abs(u) >= 0.4999f || std::abs(v) >= 0.4999f) return {};
    float height = std::max(0.0f, 1 - 2 * std::abs(p.y));
    if (p.y < 0 && piece.wet && HasMixedBottom(x, z)) height = 1;
    if (height <= 0) return {};
    constexpr float pi = std::numbers::pi_v<float>;
    // The three shapes: a bulge with a little wave, a bulge the other way, and a wave.
    constexpr std::array<std::array<float, 2>, 3> kShapes{
        {{0.55f, 0.3f}, {-0.6f, -0.25f}, {0.15f, 0.6f}}};
    const auto& across = kShapes[shapeIndex % 3];
    const auto& along = kShapes[(shapeIndex + 1) % 3];
    const float sign = Hash(variant, 23, 29) < 0.5f ? -1.0f : 1.0f;
    constexpr float kSwing = 0.15f;
    const float window = std::cos(pi * u) * std::cos(pi * v) * kSwing * height;
    return {window * sign * (across[0] + across[1] * std::sin(2 * pi * v)), 0,
            window * (along[0] + along[1] * std::sin(2 * pi * u))};
  }

  /// Whether some but not all of a cell's columns stand on its bottom.
  bool HasMixedBottom(int x, int z) const {
    int inside = 0;
    for (const int sz : {-1, 1}) {
      for (const int sx : {-1, 1}) inside += TopOf({x, z, sx, sz}).kind != Kind::Empty;
    }
    return inside > 0 && inside < 4;
  }

  bool IsWetEmpty(const Quarter& q) const { return piece.wet && TopOf(q).kind == Kind::Empty; }

  /// Ground at sea level, which runs into the sea as a beach. Ground on a cliff above the sea
  /// does not.
  bool IsShore(const Quarter& q) const {
    const Top& top = TopOf(q);
    return top.kind == Kind::Ground && top.level < 0.5f;
  }

  bool CellHasGround(int x, int z) const {
    for (const int sz : {-1, 1}) {
      for (const int sx : {-1, 1}) {
        if (IsShore({x, z, sx, sz})) return true;
      }
    }
    return false;
  }

  /// The surface of a quarter at (a, b): the corner is (0, 0) and the cell's middle is (1, 1).
  float Height(const Quarter& q, float a, float b) const {
    const Top& top = TopOf(q);
    switch (top.kind) {
      case Kind::Ground:
      case Kind::Solid:
        return top.level;
      case Kind::Strip:
        return std::clamp(q.Z(b), 0.0f, 1.0f);
      case Kind::Crag: {
        const float rise = 1 - std::max(a, b);
        return top.level + kCragHeight * std::pow(std::max(rise, 0.0f), 0.8f);
      }
      case Kind::Empty:
        break;
    }
    if (!piece.wet) return -0.5f;
    // Sand runs down from the ground beside it to the sea bed.
    const bool beachAlongZ = IsShore(q.Across(false));
    const bool beachAlongX = IsShore(q.Across(true));
    const float h00 = kSeaBed;
    const float h01 = beachAlongZ ? 0.0f : kSeaBed;
    const float h10 = beachAlongX ? 0.0f : kSeaBed;
    const float h11 = CellHasGround(q.x, q.z) ? 0.0f : kSeaBed;
    return (h00 * (1 - a) + h10 * a) * (1 - b) + (h01 * (1 - a) + h11 * a) * b;
  }

  float JitterOf(const Quarter& q) const {
    return Hash(variant, q.ColumnX() * 2 + q.sx, q.ColumnZ() * 2 + q.sz, 1);
  }

  /// The height of the land's own points: rocks and turf are uneven at the middle of a quarter,
  /// which lies on no face and no middle line.
  float SurfaceOf(const Quarter& q, float a, float b) const {
    float y = Height(q, a, b);
    if (std::abs(a - 0.5f) > 1e-4f || std::abs(b - 0.5f) > 1e-4f) return y;
    const Kind kind = TopOf(q).kind;
    if (kind == Kind::Crag) y += (JitterOf(q) - 0.5f) * 0.12f;
    if (kind == Kind::Ground) y -= JitterOf(q) * 0.015f;
    return y;
  }

  /// Whether a point of a ground quarter is where sand begins.
  bool NearBeach(const Quarter& q, float a, float b) const {
    if (!IsShore(q)) return false;
    return (b > 0.99f && IsWetEmpty(q.Across(false))) || (a > 0.99f && IsWetEmpty(q.Across(true)));
  }

  void AddTop(const Quarter& q) {
    const Top& top = TopOf(q);
    const bool seaBed = IsWetEmpty(q);
    if (top.kind == Kind::Solid || (top.kind == Kind::Empty && !seaBed)) return;
    if (seaBed && !CellHasGround(q.x, q.z) && !IsShore(q.Across(false)) &&
        !IsShore(q.Across(true))) {
      return;  // Open sea: the water hides its bed.
    }
    std::array<std::array<Vec3, 3>, 3> points;
    std::array<std::array<Paint, 3>, 3> paint;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        const float a = i * 0.5f, b = j * 0.5f;
        const float y = SurfaceOf(q, a, b);
        const float jitter = JitterOf(q);
        points[i][j] = Bent({q.X(a), y, q.Z(b)}, q.x, q.z);
        if (seaBed || top.kind == Kind::Crag) {
          const std::uint32_t rock = top.kind == Kind::Crag ? StoneAt(y + 0.3f, piece.wet) : kSand;
          paint[i][j] = {seaBed ? Mix(kSand, kSea, (kSeaLevel - y) * 2.0f) : rock, kRockU};
        } else if (NearBeach(q, a, b)) {
          paint[i][j] = {kSand, kRockU};
        } else if (house && i > 0 && j > 0 && BeforeDoor(points[i][j])) {
          // The turf before a house's door is trodden down to earth.
          paint[i][j] = {kEarth, kGrassU};
        } else {
          // Turf is lighter in the open and darker on a face, where neighbours must agree.
          const bool onFace = i == 0 || j == 0;
          const float tone = onFace ? 0.4f : 0.25f + 0.5f * jitter;
          paint[i][j] = {Mix(kGrassDark, kGrassLight, tone), kGrassU};
        }
      }
    }
    for (int i = 0; i < 2; ++i) {
      for (int j = 0; j < 2; ++j) {
        const auto p = [&](int di, int dj) { return points[i + di][j + dj]; };
        const auto c = [&](int di, int dj) { return paint[i + di][j + dj]; };
        const std::array<Vec3, 3> first{p(0, 0), p(1, 0), p(0, 1)};
        const std::array<Vec3, 3> second{p(1, 0), p(1, 1), p(0, 1)};
        // A climb is drawn as steps over its smooth collider.
        if (top.kind != Kind::Strip) {
          AddTriangle(terrain.land, first, {c(0, 0), c(1, 0), c(0, 1)}, kUp);
          AddTriangle(terrain.land, second, {c(1, 0), c(1, 1), c(0, 1)}, kUp);
        }
        if (!seaBed) {
          AddSolid(terrain.collider, first, kUp);
          AddSolid(terrain.collider, second, kUp);
        }
      }
    }
    if (top.kind == Kind::Strip) AddSteps(q);
  }

  /// Whether a point of a house's cell lies in the strip of ground before its door, which faces -z
  /// from the middle of the piece.
  bool BeforeDoor(Vec3 p) const {
    const float doorX = static_cast<float>(piece.width - 1) * 0.5f;
    return std::abs(p.z + 0.25f) < 0.01f && std::abs(p.x - doorX) < 0.3f;
  }

  /// The other shapes of a flat cell differ in more than the jitter of their turf: the second has a
  /// scatter of small stones in the grass, the third a boulder with a pebble beside it; on a cell
  /// that is not ground all round, a stone or two lie in one of its ground quarters, clear of the
  /// lips and shores. They keep off the corners, where the squads stand, and are drawn only: no one
  /// walks round them.
  void AddStones(int x, int z) {
    struct Stone {
      float dx, dz, radius, height;
    };
    std::vector<Quarter> ground;
    for (const int sz : {-1, 1}) {
      for (const int sx : {-1, 1}) {
        if (TopOf({x, z, sx, sz}).kind == Kind::Ground) ground.push_back({x, z, sx, sz});
      }
    }
    if (ground.empty()) return;
    const float level = TopOf(ground.front()).level;
    const float h0 = Hash(variant, x, z, 41), h1 = Hash(variant, x, z, 43);
    std::vector<Stone> stones;
    if (ground.size() == 4) {
      const float sx = h0 < 0.5f ? -1.0f : 1.0f, sz = h1 < 0.5f ? -1.0f : 1.0f;
      if (shapeIndex == 1) {
        stones = {{0.2f * sx, 0.17f * sz, 0.085f, 0.07f},
                  {0.31f * sx, 0.03f * sz, 0.055f, 0.05f},
                  {-0.13f * sx, -0.26f * sz, 0.07f, 0.06f}};
      } else {
        stones = {{0.18f * sx, -0.18f * sz, 0.15f, 0.14f}, {0.03f * sx, -0.32f * sz, 0.06f, 0.05f}};
      }
    } else {
      // Halfway between the quarter's corner and the cell's middle, well inside its ground.
      const Quarter& q = ground[std::min<size_t>(ground.size() - 1, h0 * ground.size())];
      const float cx = q.X(0.45f) - static_cast<float>(x), cz = q.Z(0.45f) - static_cast<float>(z);
      if (shapeIndex == 1) {
        stones = {{cx, cz, 0.075f, 0.065f}};
      } else {
        stones = {{cx + 0.04f * q.sx, cz, 0.06f, 0.05f},
                  {cx - 0.05f * q.sx, cz + 0.05f * q.sz, 0.045f, 0.04f}};
      }
    }
    for (int k = 0; k < std::ssize(stones); ++k) {
      const Stone& stone = stones[k];
      AddStone(Bent({x + stone.dx, level, z + stone.dz}, x, z), stone.radius, stone.height, k);
    }
  }

  /// A chipped stone sunk a little into the turf round `foot`: a ring of six corners under a
  /// ridge, each face flat shaded.
  void AddStone(Vec3 foot, float radius, float height, int salt) {
    constexpr int kSides = 6;
    const float turn = Hash(variant, salt, 3, 7) * 6.2831853f;
    std::array<Vec3, kSides> ring;
    for (int i = 0; i < kSides; ++i) {
      const float a = turn + 6.2831853f * static_cast<float>(i) / kSides;
      const float r = radius * (0.8f + 0.4f * Hash(variant, salt, i, 11));
      ring[i] = {foot.x + std::cos(a) * r, foot.y - 0.02f, foot.z + std::sin(a) * r * 0.8f};
    }
    const Vec3 ridge0{foot.x + std::cos(turn) * radius * 0.25f, foot.y + height,
                      foot.z + std::sin(turn) * radius * 0.2f};
    const Vec3 ridge1{foot.x - std::cos(turn) * radius * 0.2f, foot.y + height * 0.8f,
                      foot.z - std::sin(turn) * radius * 0.15f};
    const Paint paint{StoneAt(foot.y + 0.3f + 0.13f * static_cast<float>(salt), false), kRockU};
    for (int i = 0; i < kSides; ++i) {
      const Vec3 a = ring[i], b = ring[(i + 1) % kSides];
      // Faces toward the first ridge point on the near side of the stone, the second beyond.
      const Vec3 mid{(a.x + b.x) * 0.5f, a.y, (a.z + b.z) * 0.5f};
      const float toward = Dot(Sub(mid, foot), Sub(ridge0, ridge1));
      const Vec3 top = toward >= 0 ? ridge0 : ridge1;
      const Vec3 outward = Normalized({mid.x - foot.x, 0.5f, mid.z - foot.z});
      AddTriangle(terrain.land, {a, b, top}, {paint, paint, paint}, outward);
    }
    // The ridge between the two points, over the faces that meet under it.
    for (int i = 0; i < kSides; ++i) {
      const Vec3 a = ring[i], b = ring[(i + 1) % kSides];
      const Vec3 mid{(a.x + b.x) * 0.5f, a.y, (a.z + b.z) * 0.5f};
      const bool near0 = Dot(Sub(mid, foot), Sub(ridge0, ridge1)) >= 0;
      const Vec3 nextMid{(b.x + ring[(i + 2) % kSides].x) * 0.5f, a.y,
                         (b.z + ring[(i + 2) % kSides].z) * 0.5f};
      const bool nextNear0 = Dot(Sub(nextMid, foot), Sub(ridge0, ridge1)) >= 0;
      if (near0 == nextNear0) continue;
      const Vec3 outward = Normalized({b.x - foot.x, 0.5f, b.z - foot.z});
      AddTriangle(terrain.land, {b, ridge0, ridge1}, {paint, paint, paint}, outward);
    }
  }

  /// The land of a quarter of a climb: a path up its middle, cut into steps an eighth of a level
  /// high, each a worn tread with the shadow of its riser at its foot, between edges of turf (or
  /// of dressed stone on a stair). It follows the same slope as the collider and the nav.
  void AddSteps(const Quarter& q) {
    constexpr int kSteps = 8;
    constexpr float kPath = 0.6f;  ///< Of the way from the middle column to the wall.
    constexpr float kRiser = 0.3f;
    const float zLow = std::min(q.Z(0), q.Z(1)), zHigh = std::max(q.Z(0), q.Z(1));
    const Paint edge = stairs ? Paint{Mix(kStoneLight, kStoneDark, 0.35f), kRockU}
                              : Paint{Mix(kGrassDark, kGrassLight, 0.4f), kGrassU};
    const std::uint32_t treadColor = stairs ? Mix(kStoneLight, kSand, 0.4f) : 0xB08A5E;
    const Paint tread{treadColor, kRockU};
    const Paint riser{Mix(treadColor, kStoneDark, 0.75f), kRockU};
    const auto strip = [&](float aFrom, float aTo, float zFrom, float zTo, Paint paint) {
      const Vec3 p00{q.X(aFrom), zFrom, zFrom}, p10{q.X(aTo), zFrom, zFrom};
      const Vec3 p01{q.X(aFrom), zTo, zTo}, p11{q.X(aTo), zTo, zTo};
      AddTriangle(terrain.land, {p00, p10, p01}, {paint, paint, paint}, kUp);
      AddTriangle(terrain.land, {p10, p11, p01}, {paint, paint, paint}, kUp);
    };
    for (int k = 0; k < kSteps; ++k) {
      const float from = std::max(zLow, static_cast<float>(k) / kSteps);
      const float to = std::min(zHigh, static_cast<float>(k + 1) / kSteps);
      if (to - from < 1e-4f) continue;
      const float foot = from + (to - from) * kRiser;
      strip(0, kPath, from, foot, riser);
      strip(0, kPath, foot, to, tread);
      strip(kPath, 1, from, to, edge);
    }
  }

  /// Heights at which a wall from `low` to `high` has a row of vertices. They depend on the two
  /// heights alone, so that the neighbour's wall on a shared face has the same rows.
  static std::vector<float> Rows(float low, float high, bool turf) {
    std::vector<float> rows{low};
    if (high - low < 1e-4f) return rows;
    for (float step = std::ceil((low + 0.01f) * 4) / 4; step < high - 0.01f; step += 0.25f) {
      rows.push_back(step);
    }
    if (turf && high - 0.07f > rows.back() + 0.02f) rows.push_back(high - 0.07f);
    rows.push_back(high);
    return rows;
  }

  /// The wall on one half of a middle line: along z = cell's z when `acrossX` is false, from the
  /// face at x + side / 2 to the middle; along x = cell's x otherwise.
  void AddWall(int x, int z, int side, bool acrossX) {
    // The two quarters either side of the line, and where along it the line runs.
    const Quarter p = acrossX ? Quarter{x, z, -1, side} : Quarter{x, z, side, -1};
    const Quarter q = p.Across(acrossX);
    constexpr std::array<float, 5> kSteps{0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    struct Line {
      float low, high;
      bool pHigh;
    };
    std::array<Line, kSteps.size()> lines;
    float rise = 0;
    for (int i = 0; i < std::ssize(kSteps); ++i) {
      const float t = kSteps[i];
      const float hp = acrossX ? Height(p, 1, t) : Height(p, t, 1);
      const float hq = acrossX ? Height(q, 1, t) : Height(q, t, 1);
      lines[i] = {std::min(hp, hq), std::max(hp, hq), hp >= hq};
      rise += hp - hq;
    }
    const bool pHigh = rise >= 0;
    const Quarter& highQ = pHigh ? p : q;
    const Quarter& lowQ = pHigh ? q : p;
    const bool flat =
        std::ranges::all_of(lines, [](const Line& l) { return l.high - l.low < 1e-4f; });
    if (flat) {
      // A beach: the ground runs on into sand, but the collider stops and drops into the sea.
      const bool beach = IsWetEmpty(lowQ) || IsWetEmpty(highQ);
      if (beach && TopOf(lowQ).kind != TopOf(highQ).kind) AddBeachDrop(p, acrossX);
      return;
    }
    const bool turf = TopOf(highQ).kind == Kind::Ground;
    // Out of the wall, towards the lower quarter.
    const Vec3 outward =
        acrossX ? Vec3{static_cast<float>(lowQ.sx), 0, 0} : Vec3{0, 0, static_cast<float>(lowQ.sz)};
    std::array<std::vector<Vec3>, kSteps.size()> columns;
    for (int i = 0; i < std::ssize(kSteps); ++i) {
      const float t = kSteps[i];
      const float along = 0.5f * side * (1 - t);
      const std::vector<float> rows = Rows(lines[i].low, lines[i].high, turf);
      for (int r = 0; r < std::ssize(rows); ++r) {
        Vec3 point = Bent(acrossX ? Vec3{static_cast<float>(x), rows[r], z + along}
                                  : Vec3{x + along, rows[r], static_cast<float>(z)},
                          x, z);
        // Rows on a cell's top or bottom meet the wall of the cell above or below.
        const bool onLayerFace = std::abs(rows[r] - std::round(rows[r] - 0.5f) - 0.5f) < 1e-3f;
        const bool inner = i > 0 && i + 1 < std::ssize(kSteps);
        if (inner && r + 1 < std::ssize(rows) && !onLayerFace) {
          // Chipped and leaning: the foot spreads out, and the rock between bulges or breaks in.
          const float span = lines[i].high - lines[i].low;
          const float f = span > 0 ? (rows[r] - lines[i].low) / span : 0;
          const float chip = Hash(variant, x * 7 + side + (acrossX ? 3 : 0), z * 5 + i, r) - 0.5f;
          const float push =
              0.05f * (1 - f) + 0.07f * chip * std::sin(std::numbers::pi_v<float> * f);
          point.x += outward.x * push;
          point.z += outward.z * push;
        }
        columns[i].push_back(point);
      }
    }
    for (int i = 0; i + 1 < std::ssize(kSteps); ++i) Zip(columns[i], columns[i + 1], outward, turf);
  }

  /// Joins two rows of wall vertices with triangles, taking the lower next vertex each time.
  void Zip(const std::vector<Vec3>& a, const std::vector<Vec3>& b, Vec3 outward, bool turf) {
    const auto fraction = [](const std::vector<Vec3>& line, size_t i) {
      const float span = line.back().y - line.front().y;
      return span > 1e-5f ? (line[i].y - line.front().y) / span : static_cast<float>(i);
    };
    const auto paintOf = [&](const Vec3& v, const std::vector<Vec3>& line) {
      const bool lip = turf && line.back().y - v.y < 0.075f && line.size() > 1;
      return lip ? Paint{Mix(kGrassDark, kGrassLight, 0.4f), kGrassU}
                 : Paint{StoneAt(v.y, piece.wet), kRockU};
    };
    size_t i = 0, j = 0;
    while (i + 1 < a.size() || j + 1 < b.size()) {
      const bool stepA =
          j + 1 >= b.size() || (i + 1 < a.size() && fraction(a, i + 1) <= fraction(b, j + 1));
      std::array<Vec3, 3> corners;
      std::array<Paint, 3> paint;
      if (stepA) {
        corners = {a[i], a[i + 1], b[j]};
        paint = {paintOf(a[i], a), paintOf(a[i + 1], a), paintOf(b[j], b)};
        ++i;
      } else {
        corners = {a[i], b[j + 1], b[j]};
        paint = {paintOf(a[i], a), paintOf(b[j + 1], b), paintOf(b[j], b)};
        ++j;
      }
      // Bands of stone: the whole triangle takes the tone of its lowest corner.
      const float lowest = std::min({corners[0].y, corners[1].y, corners[2].y});
      for (Paint& each : paint) {
        if (each.u == kRockU) each.color = StoneAt(lowest + 0.01f, piece.wet);
      }
      AddTriangle(terrain.land, corners, paint, outward);
      AddSolid(terrain.collider, corners, outward);
    }
  }

  /// A sheer face under the line where the ground meets sand, which landing boats hit.
  void AddBeachDrop(const Quarter& p, bool acrossX) {
    const auto at = [&](float t, float y) {
      const float along = 0.5f * (acrossX ? p.sz : p.sx) * (1 - t);
      return Bent(acrossX ? Vec3{static_cast<float>(p.x), y, p.z + along}
                          : Vec3{p.x + along, y, static_cast<float>(p.z)},
                  p.x, p.z);
    };
    const Quarter& sea = IsWetEmpty(p) ? p : p.Across(acrossX);
    const Vec3 outward =
        acrossX ? Vec3{static_cast<float>(sea.sx), 0, 0} : Vec3{0, 0, static_cast<float>(sea.sz)};
    AddSolid(terrain.collider, {at(0, 0), at(1, 0), at(0, kSeaBed)}, outward);
    AddSolid(terrain.collider, {at(1, 0), at(1, kSeaBed), at(0, kSeaBed)}, outward);
  }

  /// Water over the cell's empty quarters, which reaches every sea cliff and beach on their
  /// middle lines. v is 1 along the coast.
  void AddWater(int x, int z) {
    if (!piece.wet) return;
    bool land = false;
    for (const int sz : {-1, 1}) {
      for (const int sx : {-1, 1}) land |= !IsWetEmpty({x, z, sx, sz});
    }
    for (const int sz : {-1, 1}) {
      for (const int sx : {-1, 1}) {
        const Quarter q{x, z, sx, sz};
        if (!IsWetEmpty(q)) continue;
        const auto coast = [&](float a, float b) {
          if (a > 0.99f && b > 0.99f) return land;
          if (b > 0.99f) return !IsWetEmpty(q.Across(false));
          if (a > 0.99f) return !IsWetEmpty(q.Across(true));
          return false;
        };
        const auto at = [&](float a, float b) { return Bent({q.X(a), kSeaLevel, q.Z(b)}, x, z); };
        // Where rock or a cliff stands across a middle line, and the coast runs along both, the
        // quarter is split from its corner: the coast then falls away from each wall and each
        // beach, where split across the corner it lay at 1 over a whole triangle of open water, a
        // slab of foam that read as a wall standing in the sea. Between two beaches the sand
        // covers that triangle, and the foam it gives lies along the water's edge.
        const bool walled =
            coast(1, 0) && coast(0, 1) && !(IsShore(q.Across(false)) && IsShore(q.Across(true)));
        using Triangles = std::array<std::array<std::pair<float, float>, 3>, 2>;
        constexpr Triangles kAcrossCorner{{{{{0, 0}, {1, 0}, {0, 1}}}, {{{1, 0}, {1, 1}, {0, 1}}}}};
        constexpr Triangles kFromCorner{{{{{0, 0}, {1, 0}, {1, 1}}}, {{{0, 0}, {1, 1}, {0, 1}}}}};
        for (const auto& corners : walled ? kFromCorner : kAcrossCorner) {
          std::array<Paint, 3> paint;
          std::array<Vec3, 3> points;
          for (int k = 0; k < 3; ++k) {
            const bool shore = coast(corners[k].first, corners[k].second);
            points[k] = at(corners[k].first, corners[k].second);
            paint[k] = {Mix(kSea, kShallows, shore ? 1.0f : 0.0f), shore ? 1.0f : 0.0f};
          }
          // The coast is carried in v; u stays 0.
          const size_t first = terrain.water.positions.size();
          AddTriangle(terrain.water, points, paint, kUp);
          for (size_t k = first; k < terrain.water.uvs.size(); ++k) {
            terrain.water.uvs[k] = {0, terrain.water.uvs[k].u};
          }
        }
      }
    }
  }

  bool Walkable(const Quarter& q) const {
    const Kind kind = TopOf(q).kind;
    return kind == Kind::Ground || kind == Kind::Strip;
  }

  /// Whether one walks from one quarter to the one across a middle line without a step.
  bool Joined(const Quarter& p, bool acrossX) const {
    const Quarter q = p.Across(acrossX);
    for (const float t : {0.0f, 1.0f}) {
      const float hp = acrossX ? Height(p, 1, t) : Height(p, t, 1);
      const float hq = acrossX ? Height(q, 1, t) : Height(q, t, 1);
      if (std::abs(hp - hq) > 1e-3f) return false;
    }
    return true;
  }

  int NavVertex(Vec3 point) {
    const auto key = std::tuple{std::lround(point.x * 1000), std::lround(point.y * 1000),
                                std::lround(point.z * 1000)};
    const auto [found, added] =
        navIndex.try_emplace(key, static_cast<int>(terrain.nav.positions.size()));
    if (added) {
      terrain.nav.positions.push_back(point);
      terrain.nav.normals.push_back(kUp);
    }
    return found->second;
  }

  /// The nav mesh of a cell: a grid cut 0.08 either side of the middle lines, whose rectangles
  /// are kept where every quarter they touch can be walked and no step parts them. The climbing
  /// strip of a ramp is laid by `AddStripNav` instead.
  void AddNav(int x, int z) {
    if (house) {
      if (x == 0 && z == 0) AddHouseNav();
      return;
    }
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        if (!KeepsNavRect(x, z, i, j) || (stripNav && OnStrip(x, i))) continue;
        const int v00 = NavPoint(x, z, i, j, i, j), v10 = NavPoint(x, z, i, j, i + 1, j),
                  v01 = NavPoint(x, z, i, j, i, j + 1), v11 = NavPoint(x, z, i, j, i + 1, j + 1);
        for (const int index : {v00, v01, v10, v10, v01, v11}) terrain.nav.indices.push_back(index);
      }
    }
    for (const int sz : {-1, 1}) {
      for (const int sx : {-1, 1}) AddCragTop({x, z, sx, sz});
    }
  }

  static constexpr std::array<float, 4> kNavCuts{-0.5f, -kNavInset, kNavInset, 0.5f};

  /// Whether the rectangle (i, j) of a cell's nav grid is walked: every quarter it touches can be
  /// walked, and no step parts them across the middle lines it covers.
  bool KeepsNavRect(int x, int z, int i, int j) const {
    const auto sides = [](int k) -> std::vector<int> {
      if (k == 0) return {-1};
      if (k == 2) return {1};
      return {-1, 1};
    };
    for (const int sz : sides(j)) {
      for (const int sx : sides(i)) {
        const Quarter q{x, z, sx, sz};
        if (!Walkable(q)) return false;
        if (i == 1 && !Joined(q, true)) return false;
        if (j == 1 && !Joined(q, false)) return false;
      }
    }
    return true;
  }

  /// The nav vertex at the cuts (ci, cj) of a cell, for its rectangle (i, j).
  int NavPoint(int x, int z, int i, int j, int ci, int cj) {
    const float px = x + kNavCuts[ci], pz = z + kNavCuts[cj];
    const Quarter q{x, z, kNavCuts[ci] < 0 ? -1 : 1, kNavCuts[cj] < 0 ? -1 : 1};
    const float a = 1 - std::abs(kNavCuts[ci]) * 2, b = 1 - std::abs(kNavCuts[cj]) * 2;
    const float ground =
        Height(Walkable(q) ? q : Quarter{x, z, i == 0 ? -1 : 1, j == 0 ? -1 : 1}, a, b);
    // Bent at the ground's own height, so that it stays over the ground it lies on.
    Vec3 point = Bent({px, ground, pz}, x, z);
    point.y += ground < 0.5f && NearSea(px, pz, x, z) ? 0.0f : kNavLift;
    return NavVertex(point);
  }

  /// Whether the rectangles in column i of the cells in column x lie over a ramp's climbing
  /// strip, the quarters of its middle column of corners.
  static bool OnStrip(int x, int i) { return (x == 0 && i == 2) || (x == 1 && i == 0); }

  /// A ramp's climbing strip, from its low face to its high one, one rectangle wide where it is
  /// walled or dropped on both sides: the middle column's line keeps its vertices only at the
  /// corners, where the tiles of the strip are, so that the walkway between two tiles is a single
  /// quad, which the island's roads find. The strip's other vertices are those of the grid, so its
  /// neighbours meet it as before.
  void AddStripNav() {
    for (int z = 0; z < piece.depth; ++z) {
      // Cell 0's cut 2 and cell 1's cut 1 are the strip's sides; cell 0's cut 3 is its middle.
      const auto side = [&](int j, int cj, bool right) {
        return right ? NavPoint(1, z, 0, j, 1, cj) : NavPoint(0, z, 2, j, 2, cj);
      };
      const auto middle = [&](int j, int cj) { return NavPoint(0, z, 2, j, 3, cj); };
      // The band over the cell's middle line: one quad.
      const int l0 = side(1, 1, false), r0 = side(1, 1, true);
      const int l1 = side(1, 2, false), r1 = side(1, 2, true);
      for (const int index : {l0, l1, r0, r0, l1, r1}) terrain.nav.indices.push_back(index);
      // Between the band and the corners' row at either end: a fan from the corner.
      for (const auto& [j, corner, inner] : {std::tuple{0, 0, 1}, std::tuple{2, 3, 2}}) {
        const int cl = side(j, corner, false), cm = middle(j, corner), cr = side(j, corner, true);
        const int il = side(j, inner, false), ir = side(j, inner, true);
        for (const auto& [p, a, b] :
             {std::tuple{cm, cl, il}, std::tuple{cm, il, ir}, std::tuple{cm, ir, cr}}) {
          AddUpTriangle(p, a, b);
        }
      }
    }
  }

  /// Adds a nav triangle, turned to face up.
  void AddUpTriangle(int p, int a, int b) {
    const std::vector<Vec3>& at = terrain.nav.positions;
    const Vec3 pp = at[p], pa = at[a], pb = at[b];
    if ((pa.z - pp.z) * (pb.x - pp.x) - (pa.x - pp.x) * (pb.z - pp.z) < 0) std::swap(a, b);
    for (const int index : {p, a, b}) terrain.nav.indices.push_back(index);
  }

  /// The top of a crag, which nobody reaches: a patch of nav round its column, well clear of the
  /// ground about it, where the island's woods grow. It reaches halfway to the middle lines, on
  /// points of the rock itself, and on to a middle line where a crag stands across it, so that
  /// crags side by side carry one wood. How far it reaches along a face follows from that face's
  /// columns alone, so that the patches of the cells round one column meet on their faces; on a
  /// middle line whose patch across reaches only halfway, it has a vertex there too, so that the
  /// two share an edge and never a lone vertex.
  void AddCragTop(const Quarter& q) {
    if (TopOf(q).kind != Kind::Crag) return;
    const auto crag = [&](const Quarter& other) { return TopOf(other).kind == Kind::Crag; };
    const Quarter acrossX = q.Across(true), acrossZ = q.Across(false);
    const float reachA = crag(acrossX) ? 1.0f : 0.5f;
    const float reachB = crag(acrossZ) ? 1.0f : 0.5f;
    const bool diagonal = crag(acrossX.Across(false));
    std::vector<std::pair<float, float>> rim{{0, 0}, {reachA, 0}};
    if (reachA == 1 && reachB == 1 && !diagonal) rim.emplace_back(1, 0.5f);
    rim.emplace_back(reachA, reachB);
    if (reachA == 1 && reachB == 1 && !diagonal) rim.emplace_back(0.5f, 1);
    rim.emplace_back(0, reachB);
    std::vector<Vec3> points;
    for (const auto& [a, b] : rim) {
      Vec3 point = Bent({q.X(a), SurfaceOf(q, a, b), q.Z(b)}, q.x, q.z);
      point.y += kNavLift;
      points.push_back(point);
    }
    // A fan from the column, each triangle turned to face up.
    for (size_t k = 1; k + 1 < points.size(); ++k) {
      const Vec3 p = points[0];
      Vec3 a = points[k], b = points[k + 1];
      if ((a.z - p.z) * (b.x - p.x) - (a.x - p.x) * (b.z - p.z) < 0) std::swap(a, b);
      for (const Vec3& v : {p, a, b}) terrain.nav.indices.push_back(NavVertex(v));
    }
  }

  /// The nav mesh of a house: a ring round a hole of half a cell, in which the house stands. Its
  /// outer rim meets the neighbours as flat ground does; its inner rim has a vertex at the door,
  /// in the middle of its front (-z) side.
  void AddHouseNav() {
    const float y = static_cast<float>(TopOf({0, 0, -1, -1}).level) + kNavLift;
    const float w = static_cast<float>(piece.width), d = static_cast<float>(piece.depth);
    // Along one side of the piece, the points at which its cells' faces meet their neighbours.
    const auto outer = [&](int cells) {
      std::vector<float> at;
      for (int c = 0; c < cells; ++c) {
        for (const float cut : {-0.5f, -kNavInset, kNavInset}) at.push_back(c + cut);
      }
      at.push_back(cells - 0.5f);
      return at;
    };
    const float x0 = -kHouseHole, x1 = w - 1 + kHouseHole, z0 = -kHouseHole,
                z1 = d - 1 + kHouseHole;
    const float door = (w - 1) / 2;
    using Chain = std::vector<Vec3>;
    Chain front, back, left, right;
    for (const float x : outer(piece.width)) {
      front.push_back({x, y, -0.5f});
      back.push_back({x, y, d - 0.5f});
    }
    for (const float z : outer(piece.depth)) {
      left.push_back({-0.5f, y, z});
      right.push_back({w - 0.5f, y, z});
    }
    Zip(front, {{x0, y, z0}, {door, y, z0}, {x1, y, z0}});
    Zip(back, {{x0, y, z1}, {door, y, z1}, {x1, y, z1}});
    Zip(left, {{x0, y, z0}, {x0, y, z1}});
    Zip(right, {{x1, y, z0}, {x1, y, z1}});
  }

  /// Joins two chains that run side by side, from one end to the other, with triangles facing up.
  void Zip(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
    const auto along = [](const std::vector<Vec3>& chain, size_t k) {
      const Vec3 first = chain.front(), last = chain.back(), p = chain[k];
      const float dx = last.x - first.x, dz = last.z - first.z;
      return ((p.x - first.x) * dx + (p.z - first.z) * dz) / (dx * dx + dz * dz);
    };
    const auto triangle = [&](Vec3 p, Vec3 q, Vec3 r) {
      const float up = (q.z - p.z) * (r.x - p.x) - (q.x - p.x) * (r.z - p.z);
      if (up < 0) std::swap(q, r);
      for (const Vec3& v : {p, q, r}) terrain.nav.indices.push_back(NavVertex(v));
    };
    size_t i = 0, j = 0;
    while (i + 1 < a.size() || j + 1 < b.size()) {
      const bool stepA =
          j + 1 == b.size() || (i + 1 < a.size() && along(a, i + 1) <= along(b, j + 1));
      if (stepA) {
        triangle(a[i], a[i + 1], b[j]);
        ++i;
      } else {
        triangle(a[i], b[j + 1], b[j]);
        ++j;
      }
    }
  }

  /// Whether a point of the nav mesh borders the sea, where beaches are drawn at ground height.
  bool NearSea(float px, float pz, int x, int z) const {
    if (!piece.wet) return false;
    for (const int sz : {-1, 1}) {
      for (const int sx : {-1, 1}) {
        const Quarter q{x, z, sx, sz};
        if (!IsWetEmpty(q)) continue;
        const float x0 = std::min<float>(x, x + 0.5f * sx), x1 = std::max<float>(x, x + 0.5f * sx);
        const float z0 = std::min<float>(z, z + 0.5f * sz), z1 = std::max<float>(z, z + 0.5f * sz);
        const float dx = std::max({x0 - px, px - x1, 0.0f});
        const float dz = std::max({z0 - pz, pz - z1, 0.0f});
        if (std::max(dx, dz) <= kNavInset + 1e-4f) return true;
      }
    }
    return false;
  }

  Piece piece;
  bool flat;  ///< One layer high, without a climbing strip.
  std::uint32_t variant;
  bool house;
  bool stairs;
  bool ramp;
  bool stripNav = false;  ///< The ramp's climbing strip is laid as one walkway.
  bool bends;             ///< Whether the ground swings off the middle lines, by the piece's shape.
  int shapeIndex;
  Terrain terrain;
  std::map<std::tuple<long, long, long>, int> navIndex;
};

}  // namespace

Terrain MakeTerrain(const Shape& shape, std::uint32_t variant) {
  return Builder(shape, variant).Build();
}

namespace {

/// A strip of quads between two lines of points; v runs along it.
void AddRibbon(Part& part, const std::vector<std::array<Vec3, 2>>& rows,
               const std::vector<float>& vs, Vec3 outward) {
  for (size_t r = 0; r < rows.size(); ++r) {
    for (int side = 0; side < 2; ++side) {
      part.positions.push_back(rows[r][side]);
      part.uvs.push_back({static_cast<float>(side), vs[r]});
      part.colors.push_back(0xFFFFFF);
      const Vec3 along =
          r + 1 < rows.size() ? Sub(rows[r + 1][0], rows[r][0]) : Sub(rows[r][0], rows[r - 1][0]);
      Vec3 normal = Normalized(Cross(along, Sub(rows[r][1], rows[r][0])));
      if (Dot(normal, outward) < 0) normal = {-normal.x, -normal.y, -normal.z};
      part.normals.push_back(normal);
    }
  }
  const int first = static_cast<int>(part.positions.size() - rows.size() * 2);
  for (int r = 0; r + 1 < static_cast<int>(rows.size()); ++r) {
    const int a = first + r * 2, b = a + 1, c = a + 2, d = a + 3;
    for (const int index : {a, c, b, b, c, d}) part.indices.push_back(index);
  }
}

}  // namespace

Part MakeArch(const Shape& shape) {
  Part arch;
  if (!shape.arch) return arch;
  // A half ring of rock in the plane x = 0, whose inner foot is buried in the cliff and whose outer
  // one stands in the sea: the sea has worn a way through a spur of the cliff.
  constexpr int kSegments = 12;
  constexpr float kZ = 0.2f, kY = -0.25f, kInner = 0.22f, kOuter = 0.4f, kHalfWidth = 0.16f;
  const auto at = [&](int segment, float radius, float x) {
    const float angle = std::numbers::pi_v<float> * static_cast<float>(segment) / kSegments;
    // The rock is rougher outside than in.
    const float rough = radius > kInner ? 0.04f * (Hash(11, segment, 0) - 0.5f) : 0.0f;
    return Vec3{x, kY + (radius + rough) * std::sin(angle),
                kZ - (radius + rough) * std::cos(angle)};
  };
  const auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
    const float low = std::min({a.y, b.y, c.y, d.y});
    const Paint stone{StoneAt(low + 0.01f, true), kRockU};
    AddTriangle(arch, {a, b, c}, {stone, stone, stone}, outward);
    AddTriangle(arch, {b, d, c}, {stone, stone, stone}, outward);
  };
  for (int i = 0; i < kSegments; ++i) {
    const float angle = std::numbers::pi_v<float> * (i + 0.5f) / kSegments;
    const Vec3 out{0, std::sin(angle), -std::cos(angle)};
    const Vec3 in{0, -out.y, -out.z};
    quad(at(i, kOuter, -kHalfWidth), at(i + 1, kOuter, -kHalfWidth), at(i, kOuter, kHalfWidth),
         at(i + 1, kOuter, kHalfWidth), out);
    quad(at(i, kInner, -kHalfWidth), at(i + 1, kInner, -kHalfWidth), at(i, kInner, kHalfWidth),
         at(i + 1, kInner, kHalfWidth), in);
    for (const float x : {-kHalfWidth, kHalfWidth}) {
      quad(at(i, kInner, x), at(i + 1, kInner, x), at(i, kOuter, x), at(i + 1, kOuter, x),
           {x, 0, 0});
    }
  }
  return arch;
}

Part MakeFalls(const Shape& shape) {
  Part falls;
  if (!shape.waterfall) return falls;
  // The stream wells up in a small round spring, winds over the turf, widening as it goes, to the
  // lip on the cell's middle line, where it tips over and falls, curving out, to the sea.
  const float top = static_cast<float>(shape.columns.size()) - 1.0f;
  const float drop = top - kSeaLevel;
  constexpr float kSpring = -0.4f;
  std::vector<std::array<Vec3, 2>> rows;
  std::vector<float> vs;
  for (const float z : {kSpring, -0.32f, -0.24f, -0.16f, -0.08f, 0.0f}) {
    const float t = (z - kSpring) / -kSpring;
    const float half = 0.035f + 0.075f * std::sqrt(t);
    const float wind = 0.03f * std::sin(t * 5.5f) * (1 - t);
    rows.push_back({Vec3{wind - half, top + 0.012f, z}, Vec3{wind + half, top + 0.012f, z}});
    vs.push_back(kWaterfallLip * t);
  }
  AddRibbon(falls, rows, vs, {0, 1, 0});
  {
    // The spring: a pool that fades into the turf at its rim.
    constexpr int kRim = 12;
    constexpr float kRadius = 0.07f;
    const int centre = static_cast<int>(falls.positions.size());
    falls.positions.push_back({0, top + 0.013f, kSpring});
    falls.normals.push_back({0, 1, 0});
    falls.uvs.push_back({0.5f, 0});
    falls.colors.push_back(0xFFFFFF);
    for (int i = 0; i < kRim; ++i) {
      const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kRim;
      falls.positions.push_back(
          {kRadius * std::cos(angle), top + 0.013f, kSpring + kRadius * std::sin(angle)});
      falls.normals.push_back({0, 1, 0});
      falls.uvs.push_back({0, 0});
      falls.colors.push_back(0xFFFFFF);
    }
    for (int i = 0; i < kRim; ++i) {
      for (const int index : {centre, centre + 1 + (i + 1) % kRim, centre + 1 + i}) {
        falls.indices.push_back(index);
      }
    }
  }
  rows.clear();
  vs.clear();
  constexpr int kRows = 8;
  for (int r = 0; r <= kRows; ++r) {
    const float t = static_cast<float>(r) / kRows;
    const float half = 0.11f + 0.07f * t;
    const float y = top + 0.012f - (drop + 0.012f) * t;
    const float z = 0.02f + 0.12f * t + 0.06f * t * t;
    rows.push_back({Vec3{-half, y, z}, Vec3{half, y, z}});
    vs.push_back(kWaterfallLip + (1 - kWaterfallLip) * t);
  }
  AddRibbon(falls, rows, vs, {0, 0.3f, 1});
  // The churned pool where it lands: a fan round the foot.
  const Vec3 foot = kWaterfallFoot;
  constexpr int kSegments = 10;
  const int centre = static_cast<int>(falls.positions.size());
  falls.positions.push_back({foot.x, foot.y + 0.004f, foot.z});
  falls.normals.push_back({0, 1, 0});
  falls.uvs.push_back({0.5f, 1});
  falls.colors.push_back(0xFFFFFF);
  for (int i = 0; i <= kSegments; ++i) {
    const float angle = std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
    falls.positions.push_back(
        {foot.x + 0.3f * std::cos(angle), foot.y, foot.z - 0.06f + 0.22f * std::sin(angle)});
    falls.normals.push_back({0, 1, 0});
    falls.uvs.push_back({0.2f, 0.9f});
    falls.colors.push_back(0xFFFFFF);
  }
  for (int i = 0; i < kSegments; ++i) {
    for (const int index : {centre, centre + 1 + i + 1, centre + 1 + i}) {
      falls.indices.push_back(index);
    }
  }
  return falls;
}

}  // namespace bake
