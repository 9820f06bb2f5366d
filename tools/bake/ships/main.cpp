// Builds the raiders' longships as meshes: for each size a clinker-built hull with a striped sail,
// shields along the rail and a dragon at the prow, and the flat deck its crew stands on. The bow
// points to +z, the ship's middle is the origin and the waterline is at 0.
//
//     bake-ships build/baked/data/Ships.yaml

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "model.h"

namespace ships {
namespace {

using houses::Model;
using houses::V3;

constexpr float kPi = 3.14159265f;

// The raiders' palette: tarred and weathered timber, bone, rust sails, charcoal.
constexpr std::uint32_t kStrakeLight = 0x6E5340;
constexpr std::uint32_t kStrakeDark = 0x56402F;
constexpr std::uint32_t kInside = 0x3E2F25;
constexpr std::uint32_t kKeel = 0x2B2D33;
constexpr std::uint32_t kPlanks = 0x8A6A4C;
constexpr std::uint32_t kRust = 0xA5402D;
constexpr std::uint32_t kBone = 0xDDD5C0;
constexpr std::uint32_t kCharcoal = 0x2B2D33;
constexpr std::uint32_t kMast = 0x4A3A31;
constexpr std::uint32_t kGold = 0xC9A24A;

/// One size of longship.
struct Size {
  const char* name;
  float length;  ///< Stem to stern, at the rail.
  float beam;    ///< Across the middle.
  float height;  ///< Keel to rail amidships.
  int shields;   ///< Along each side.
  V3 deckHalf;   ///< Of the crew's deck: x and z.
};

V3 Cross(V3 a, V3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

/// A face turned so that it looks along `outward`.
void FaceOut(Model& m, std::vector<V3> corners, V3 outward, std::uint32_t color) {
  V3 normal{};
  for (size_t k = 1; k + 1 < corners.size(); ++k)
    normal = normal + Cross(corners[k] - corners[0], corners[k + 1] - corners[0]);
  if (Dot(normal, outward) < 0) std::reverse(corners.begin(), corners.end());
  m.Face(corners, color);
}

/// A point on the hull: `t` from stern (-1) to stem (1), `s` from keel (0) to rail (1), `side` ±1.
V3 HullPoint(const Size& size, float t, float s, float side) {
  const float half = size.beam * 0.5f * std::pow(std::max(0.0f, 1 - t * t), 0.55f);
  // The sheer rises towards both ends, the keel towards the stem and stern.
  const float sheer = 0.09f * size.height * 3 * std::pow(std::abs(t), 4.0f);
  const float keelRise = 0.6f * size.height * std::pow(std::abs(t), 3.0f);
  const float bottom = -0.35f * size.height + keelRise;
  const float top = 0.65f * size.height + sheer;
  const float y = bottom + (top - bottom) * s;
  const float x = side * half * (0.25f + 0.75f * std::sqrt(s));
  return {x, y, t * size.length * 0.5f};
}

void Hull(Model& m, const Size& size) {
  constexpr int kSections = 16;
  constexpr int kStrakes = 5;
  for (int i = 0; i < kSections; ++i) {
    const float t0 = -1 + 2.0f * i / kSections, t1 = -1 + 2.0f * (i + 1) / kSections;
    for (int j = 0; j < kStrakes; ++j) {
      const float s0 = static_cast<float>(j) / kStrakes, s1 = static_cast<float>(j + 1) / kStrakes;
      // Each strake overlaps the one below it a little, as clinker planks do.
      const float lap = 1.04f;
      for (const float side : {-1.0f, 1.0f}) {
        V3 a = HullPoint(size, t0, s0, side), b = HullPoint(size, t1, s0, side);
        V3 c = HullPoint(size, t1, s1, side), d = HullPoint(size, t0, s1, side);
        a.x *= lap;
        b.x *= lap;
        const std::uint32_t color = j % 2 ? kStrakeLight : kStrakeDark;
        FaceOut(m, {a, b, c, d}, {side, -0.2f, 0}, j == 0 ? kKeel : color);
        FaceOut(m, {a, b, c, d}, {-side, 0.3f, 0}, kInside);
      }
    }
    // A white band under the rail, where the shields hang.
    for (const float side : {-1.0f, 1.0f}) {
      const V3 a = HullPoint(size, t0, 0.9f, side) + V3{side * 0.004f, 0, 0};
      const V3 b = HullPoint(size, t1, 0.9f, side) + V3{side * 0.004f, 0, 0};
      const V3 c = HullPoint(size, t1, 1.0f, side) + V3{side * 0.004f, 0, 0};
      const V3 d = HullPoint(size, t0, 1.0f, side) + V3{side * 0.004f, 0, 0};
      FaceOut(m, {a, b, c, d}, {side, 0, 0}, kCharcoal);
    }
    // The deck's planking across the hull.
    const float deckS = 0.45f;
    const V3 a = HullPoint(size, t0, deckS, -1), b = HullPoint(size, t1, deckS, -1);
    const V3 c = HullPoint(size, t1, deckS, 1), d = HullPoint(size, t0, deckS, 1);
    FaceOut(m, {a, b, c, d}, {0, 1, 0}, i % 2 ? kPlanks : kStrakeLight);
  }
}

/// A square timber from `a` to `b`, both at one x, `half` thick either way and turned along its
/// length, so that the pieces of a curve follow it instead of stepping like stairs. Its ends run on
/// a little, so that the pieces overlap where the curve bends. The faces that look up are `top`.
void Timber(Model& m, V3 a, V3 b, float half, std::uint32_t color, std::uint32_t top) {
  const V3 d = b - a;
  const float length = std::sqrt(d.y * d.y + d.z * d.z);
  if (length <= 0) return;
  const V3 along = d * (1 / length), across{0, -along.z, along.y};
  const V3 from = a - along * (half * 0.4f), to = b + along * (half * 0.4f);
  const V3 side{half, 0, 0}, over = across * half;
  const auto corner = [&](V3 end, float x, float n) { return end + side * x + over * n; };
  const auto face = [&](std::vector<V3> corners, V3 outward) {
    FaceOut(m, std::move(corners), outward, outward.y > 0.3f ? top : color);
  };
  for (const float x : {-1.0f, 1.0f}) {
    face({corner(from, x, -1), corner(to, x, -1), corner(to, x, 1), corner(from, x, 1)}, {x, 0, 0});
  }
  for (const float n : {-1.0f, 1.0f}) {
    face({corner(from, -1, n), corner(to, -1, n), corner(to, 1, n), corner(from, 1, n)},
         across * n);
  }
  face({corner(to, -1, -1), corner(to, 1, -1), corner(to, 1, 1), corner(to, -1, 1)}, along);
}

/// A post that curls up from `from` along a spiral, as the stem's and stern's timbers do.
void Post(Model& m, V3 from, float direction, float scale, int pieces, float curl) {
  V3 at = from;
  float angle = 0.25f * kPi;
  const float step = 0.055f * scale;
  for (int k = 0; k < pieces; ++k) {
    const V3 next = at + V3{0, std::sin(angle) * step, direction * std::cos(angle) * step};
    const float half = 0.016f * scale * (1.0f - 0.04f * k);
    Timber(m, at, next, half, kStrakeDark, kStrakeLight);
    at = next;
    angle += curl;
  }
}

/// The dragon at the prow: a neck rising from the stem and a head looking out ahead.
void Dragon(Model& m, const Size& size) {
  const float scale = size.length / 1.4f;
  V3 at = HullPoint(size, 1, 1, 0);
  for (int k = 0; k < 6; ++k) {
    const float rise = 0.06f * scale, lean = 0.028f * scale * (k < 3 ? 1.0f : 0.3f);
    const V3 next = at + V3{0, rise, lean};
    Timber(m, at, next, 0.02f * scale, kCharcoal, kCharcoal);
    at = next;
  }
  // The head, its snout ahead, a bone jaw, horns back and a red eye either side.
  const float h = 0.035f * scale;
  m.Box({-h, at.y - h * 0.5f, at.z - h}, {h, at.y + h * 1.3f, at.z + h * 1.2f}, kCharcoal,
        kCharcoal);
  m.Box({-h * 0.7f, at.y - h * 0.2f, at.z + h}, {h * 0.7f, at.y + h * 0.8f, at.z + h * 2.8f},
        kCharcoal, kCharcoal);
  m.Box({-h * 0.65f, at.y - h * 0.55f, at.z + h * 0.8f},
        {h * 0.65f, at.y - h * 0.15f, at.z + h * 2.6f}, kBone, kBone);
  for (const float side : {-1.0f, 1.0f}) {
    m.Box({side * h * 0.35f - h * 0.25f, at.y + h * 1.2f, at.z - h * 1.4f},
          {side * h * 0.35f + h * 0.25f, at.y + h * 2.2f, at.z - h * 0.6f}, kBone, kBone);
    m.Box({side * (h + 0.002f) - 0.006f * scale, at.y + h * 0.5f, at.z + h * 0.3f},
          {side * (h + 0.002f) + 0.006f * scale, at.y + h * 0.9f, at.z + h * 0.8f}, kRust, kRust);
  }
}

/// Round shields hung over the rail on both sides, in alternating colours.
void Shields(Model& m, const Size& size) {
  constexpr int kCorners = 8;
  const float r = 0.05f + 0.012f * size.length;
  const std::uint32_t colors[] = {kRust, kBone, kCharcoal, kBone};
  for (int k = 0; k < size.shields; ++k) {
    const float t = -0.62f + 1.24f * (k + 0.5f) / size.shields;
    for (const float side : {-1.0f, 1.0f}) {
      const V3 rail = HullPoint(size, t, 0.93f, side);
      const V3 centre = rail + V3{side * 0.012f, -r * 0.2f, 0};
      std::vector<V3> disc;
      for (int c = 0; c < kCorners; ++c) {
        const float a = 2 * kPi * (c + 0.5f) / kCorners;
        disc.push_back(centre + V3{0, std::sin(a) * r, std::cos(a) * r});
      }
      const int pick = (k + (side > 0 ? 1 : 0)) % 4;
      FaceOut(m, disc, {side, 0, 0}, colors[pick]);
      // The boss.
      const float b = r * 0.3f;
      m.Box(centre + V3{side > 0 ? 0.0f : -0.01f, -b, -b},
            centre + V3{side > 0 ? 0.01f : 0.0f, b, b}, kGold, kGold);
    }
  }
}

/// The mast, its yard and a square rust sail with two bone stripes, full of wind from astern.
void Sail(Model& m, const Size& size) {
  const float z = 0.06f * size.length;
  const float deckY = HullPoint(size, 0, 0.45f, 1).y;
  const float top = deckY + 0.62f * size.length;
  const float mast = 0.014f + 0.006f * size.length;
  m.Box({-mast, deckY, z - mast}, {mast, top, z + mast}, kMast, kMast);
  const float half = 0.48f * size.beam + 0.12f * size.length;
  const float yard = top - 0.04f * size.length;
  m.Box({-half - 0.02f, yard - mast, z - mast}, {half + 0.02f, yard + mast, z + mast}, kMast,
        kMast);
  const float foot = deckY + 0.2f * size.length;
  constexpr int kStripes = 6;
  constexpr int kRows = 4;
  constexpr float kClothHalf = 0.003f;
  for (int i = 0; i < kStripes; ++i) {
    const float x0 = -half + 2 * half * i / kStripes, x1 = -half + 2 * half * (i + 1) / kStripes;
    for (int j = 0; j < kRows; ++j) {
      const float v0 = static_cast<float>(j) / kRows, v1 = static_cast<float>(j + 1) / kRows;
      const auto billow = [&](float x, float v) {
        const float across = 1 - (x / half) * (x / half);
        return z + 0.012f + 0.16f * size.beam * across * std::sin(kPi * v);
      };
      const auto at = [&](float x, float v) {
        return V3{x, yard - (yard - foot) * v, billow(x, v)};
      };
      // Rust cloth with two bone stripes, which reads as one sail rather than a chequer.
      const std::uint32_t color = i == 1 || i == kStripes - 2 ? kBone : kRust;
      // The two sides stand a cloth's thickness apart: faces that shared their corners would
      // cancel each other's smooth normals, and the ink shell would lie in the cloth and show
      // through it in patches.
      const V3 apart{0, 0, kClothHalf};
      const std::vector<V3> front = {at(x0, v0) + apart, at(x1, v0) + apart, at(x1, v1) + apart,
                                     at(x0, v1) + apart};
      const std::vector<V3> back = {at(x0, v0) - apart, at(x1, v0) - apart, at(x1, v1) - apart,
                                    at(x0, v1) - apart};
      FaceOut(m, front, {0, 0, 1}, color);
      FaceOut(m, back, {0, 0, -1}, color);
    }
  }
}

void Longship(Model& m, const Size& size) {
  Hull(m, size);
  Post(m, HullPoint(size, -1, 1, 0), -1, size.length / 1.4f, 7, 0.32f);
  Dragon(m, size);
  Shields(m, size);
  Sail(m, size);
}

/// The crew's deck: a flat grid whose corners are shared, so that it walks as one mesh. Authored
/// as walkable parts are, a little above where the crew stand.
std::string Deck(const Size& size, const std::string& name) {
  constexpr float kAuthoredLift = 0.09f;
  constexpr int kAcross = 2, kAlong = 6;
  const float y = HullPoint(size, 0, 0.45f, 1).y + 0.005f + kAuthoredLift;
  std::vector<std::string> positions, normals, colors, uvs;
  for (int j = 0; j <= kAlong; ++j) {
    for (int i = 0; i <= kAcross; ++i) {
      const float x = -size.deckHalf.x + 2 * size.deckHalf.x * i / kAcross;
      const float z = -size.deckHalf.z + 2 * size.deckHalf.z * j / kAlong;
      positions.push_back(fmt::format("[{:.4f},{:.4f},{:.4f}]", x, y, z));
      normals.push_back("[0,1,0]");
      colors.push_back("\"#000000\"");  // No blood yet.
      uvs.push_back("[0,0]");
    }
  }
  std::vector<int> indices;
  const auto v = [](int i, int j) { return j * (kAcross + 1) + i; };
  for (int j = 0; j < kAlong; ++j) {
    for (int i = 0; i < kAcross; ++i) {
      indices.insert(indices.end(), {v(i, j), v(i, j + 1), v(i + 1, j + 1)});
      indices.insert(indices.end(), {v(i, j), v(i + 1, j + 1), v(i + 1, j)});
    }
  }
  return fmt::format(
      "---\nname: {}\nclass: Mesh\ngeometry:\n  positions: [{}]\n  normals: [{}]\n"
      "  colors: [{}]\n  uvs: [[{}], [], [], []]\n  indices: [{}]\n",
      name, fmt::join(positions, ","), fmt::join(normals, ","), fmt::join(colors, ","),
      fmt::join(uvs, ","), fmt::join(indices, ","));
}

}  // namespace
}  // namespace ships

int main(int argc, char** argv) {
  using namespace ships;
  if (argc != 2) {
    fmt::print(stderr, "usage: bake-ships OUTPUT\n");
    return 2;
  }
  // The decks are sized for their crews: two, nine and nineteen raiders.
  const Size sizes[] = {
      {"Small", 1.0f, 0.36f, 0.16f, 3, {0.06f, 0, 0.12f}},
      {"Medium", 1.45f, 0.5f, 0.19f, 5, {0.15f, 0, 0.4f}},
      {"Large", 1.9f, 0.66f, 0.22f, 7, {0.25f, 0, 0.7f}},
  };
  std::string text = "# Built by the ship baker: do not edit.\n";
  for (const Size& size : sizes) {
    houses::Model ship;
    Longship(ship, size);
    text += ship.Text(fmt::format("Ships/{}", size.name));
    text += Deck(size, fmt::format("Ships/{}Deck", size.name));
  }
  const std::filesystem::path output = argv[1];
  std::filesystem::create_directories(output.parent_path());
  std::ofstream(output) << text;
  return 0;
}
