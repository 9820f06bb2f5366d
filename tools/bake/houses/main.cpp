// Builds the village's houses as meshes: for each kind a standing house, its ruin and, for all of
// them, the flames of a burning roof. One cell is a unit across; a house stands about 0.5 of it
// wide, its door toward -z.
//
//     bake-houses build/baked/data/Houses.yaml

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "model.h"

namespace houses {
namespace {

// The village's palette.
constexpr std::uint32_t kTimber = 0x4A3A31;
constexpr std::uint32_t kTimberDark = 0x35291F;
constexpr std::uint32_t kTimberTop = 0x5C4A3D;
constexpr std::uint32_t kThatch = 0xB98A4A;
constexpr std::uint32_t kThatchUnder = 0x7D5B32;
constexpr std::uint32_t kThatchDark = 0x9C7440;
constexpr std::uint32_t kLimewash = 0xEFE6D2;
constexpr std::uint32_t kStone = 0x8C6F55;
constexpr std::uint32_t kStoneTop = 0x6B5443;
constexpr std::uint32_t kDoor = 0x2B211B;
constexpr std::uint32_t kSoot = 0x2B2D33;
constexpr std::uint32_t kEmber = 0x6A3122;
constexpr std::uint32_t kGlow = 0xC8552A;  ///< Embers still alight in the ashes.
constexpr std::uint32_t kAsh = 0x57524C;

/// What a kind of house is made of.
struct Kind {
  std::string name;
  std::function<void(Model&)> build;
  /// Its walls, for the ruin it leaves.
  V3 wallMin, wallMax;
  /// Its chimney, which still stands in the ruin.
  V3 chimneyMin, chimneyMax;
};

/// Corner posts and a sill in dark timber round limewashed or timber walls.
void Frame(Model& m, V3 min, V3 max) {
  constexpr float kPost = 0.018f;
  for (const float x : {min.x - 0.004f, max.x - kPost + 0.004f}) {
    for (const float z : {min.z - 0.004f, max.z - kPost + 0.004f}) {
      m.Box({x, 0, z}, {x + kPost, max.y + 0.005f, z + kPost}, kTimberDark, kTimberDark);
    }
  }
  m.Box({min.x - 0.006f, 0, min.z - 0.006f}, {max.x + 0.006f, 0.022f, max.z + 0.006f}, kTimberDark,
        kTimberTop);
}

/// A door in the middle of the front wall at `x`, and a window either side of it if there is room.
void Front(Model& m, float x, float frontZ, float sill, float windowsAt) {
  m.Box({x - 0.045f, sill, frontZ - 0.008f}, {x + 0.045f, sill + 0.125f, frontZ + 0.002f}, kDoor,
        kTimberDark);
  m.Box({x - 0.058f, sill + 0.125f, frontZ - 0.012f}, {x + 0.058f, sill + 0.143f, frontZ + 0.002f},
        kTimberDark, kTimberTop);
  if (windowsAt <= 0) return;
  for (const float side : {-1.0f, 1.0f}) {
    const float wx = x + side * windowsAt;
    m.Box({wx - 0.022f, sill + 0.07f, frontZ - 0.006f},
          {wx + 0.022f, sill + 0.11f, frontZ + 0.002f}, kDoor, kTimberDark);
  }
}

/// Windows either side of `x` in the wall at `wallZ`, standing out of it toward `outward` (-1 for
/// the front, 1 for the back), so that the hearth shows from every side.
void Windows(Model& m, float x, float wallZ, float sill, float windowsAt, float outward) {
  const float out = wallZ + outward * 0.006f, in = wallZ - outward * 0.002f;
  for (const float side : {-1.0f, 1.0f}) {
    const float wx = x + side * windowsAt;
    m.Box({wx - 0.022f, sill + 0.07f, std::min(in, out)},
          {wx + 0.022f, sill + 0.11f, std::max(in, out)}, kDoor, kTimberDark);
  }
}

void Back(Model& m, float x, float backZ, float sill, float windowsAt) {
  Windows(m, x, backZ, sill, windowsAt, 1);
}

/// A small window high in each gable, at `from` and `to` along x, which the eaves never hide.
void GableWindows(Model& m, float from, float to, float sill) {
  for (const float gx : {from, to}) {
    const float out = gx < (from + to) * 0.5f ? -1.0f : 1.0f;
    const float a = gx - out * 0.002f, b = gx + out * 0.006f;
    m.Box({std::min(a, b), sill, -0.024f}, {std::max(a, b), sill + 0.045f, 0.024f}, kDoor,
          kTimberDark);
  }
}

void Chimney(Model& m, V3 min, V3 max) {
  m.Box(min, max, kStone, kStoneTop);
  m.Box({min.x - 0.008f, max.y - 0.02f, min.z - 0.008f}, {max.x + 0.008f, max.y, max.z + 0.008f},
        kStoneTop, kSoot);
}

void SmallHouse(Model& m) {
  const V3 min{-0.2f, 0, -0.15f}, max{0.2f, 0.16f, 0.15f};
  m.Box(min, max, kLimewash, kLimewash);
  Frame(m, min, max);
  Front(m, 0, min.z, 0.02f, 0.12f);
  Back(m, 0, max.z, 0.02f, 0.09f);
  GableWindows(m, -0.205f, 0.205f, 0.2f);
  m.GableRoof({0, 0, 0}, 0.24f, 0.195f, 0.15f, 0.43f, kThatch, kThatchUnder, kLimewash, 0.035f,
              Model::Cover::Thatch);
  Chimney(m, {0.1f, 0.18f, 0.03f}, {0.16f, 0.47f, 0.09f});
}

void LongHouse(Model& m) {
  const V3 min{-0.24f, 0, -0.17f}, max{1.24f, 0.17f, 0.17f};
  m.Box(min, max, kTimber, kTimber);
  Frame(m, min, max);
  // Limewashed panels between the posts of the long walls.
  for (float x = -0.16f; x < 1.2f; x += 0.24f) {
    m.Box({x, 0.04f, min.z - 0.003f}, {x + 0.16f, 0.15f, min.z + 0.002f}, kLimewash, kLimewash);
    m.Box({x, 0.04f, max.z - 0.002f}, {x + 0.16f, 0.15f, max.z + 0.003f}, kLimewash, kLimewash);
  }
  Front(m, 0.5f, min.z - 0.003f, 0.02f, 0);
  for (const float x : {0.14f, 0.86f}) Windows(m, x, min.z - 0.003f, 0.02f, 0.1f, -1);
  Back(m, 0.26f, max.z + 0.003f, 0.02f, 0.12f);
  Back(m, 0.74f, max.z + 0.003f, 0.02f, 0.12f);
  GableWindows(m, -0.24f, 1.24f, 0.215f);
  m.GableRoof({0.5f, 0, 0}, 0.78f, 0.22f, 0.16f, 0.47f, kThatch, kThatchUnder, kLimewash, 0.04f,
              Model::Cover::Thatch);
  // A ridge beam whose ends cross above the gables.
  m.Box({-0.3f, 0.455f, -0.012f}, {1.3f, 0.48f, 0.012f}, kTimberDark, kTimberTop);
  Chimney(m, {0.86f, 0.2f, 0.04f}, {0.93f, 0.53f, 0.11f});
  Chimney(m, {0.1f, 0.2f, 0.04f}, {0.16f, 0.5f, 0.1f});
}

void HilltopHouse(Model& m) {
  m.Box({-0.23f, 0, -0.19f}, {0.23f, 0.05f, 0.19f}, kStone, kStoneTop);
  const V3 min{-0.2f, 0.05f, -0.16f}, max{0.2f, 0.2f, 0.16f};
  m.Box(min, max, kTimber, kTimber);
  Front(m, 0, min.z, 0.05f, 0.12f);
  Back(m, 0, max.z, 0.05f, 0.1f);
  GableWindows(m, -0.21f, 0.21f, 0.245f);
  m.GableRoof({0, 0, 0}, 0.245f, 0.205f, 0.19f, 0.45f, kThatchDark, kThatchUnder, kTimber, 0.035f,
              Model::Cover::Thatch);
  Chimney(m, {-0.15f, 0.22f, 0.02f}, {-0.09f, 0.5f, 0.08f});
}

void SeedHouse(Model& m) {
  // A storehouse up on posts, out of the damp, with steps to its door.
  for (const float x : {-0.14f, 0.11f}) {
    for (const float z : {-0.12f, 0.09f}) {
      m.Box({x, 0, z}, {x + 0.03f, 0.08f, z + 0.03f}, kTimberDark, kTimberTop);
    }
  }
  const V3 min{-0.16f, 0.08f, -0.14f}, max{0.16f, 0.25f, 0.14f};
  m.Box(min, max, kTimber, kTimber);
  m.Box({-0.18f, 0.075f, -0.16f}, {0.18f, 0.095f, 0.16f}, kTimberDark, kTimberTop);
  Front(m, 0, min.z, 0.095f, 0);
  GableWindows(m, -0.185f, 0.185f, 0.27f);
  m.Box({-0.05f, 0, -0.24f}, {0.05f, 0.035f, -0.2f}, kTimber, kTimberTop);
  m.Box({-0.05f, 0, -0.2f}, {0.05f, 0.07f, -0.16f}, kTimber, kTimberTop);
  m.GableRoof({0, 0, 0}, 0.215f, 0.205f, 0.22f, 0.5f, kThatchDark, kThatchUnder, kLimewash, 0.03f,
              Model::Cover::Thatch);
  Chimney(m, {0.07f, 0.3f, 0.03f}, {0.12f, 0.53f, 0.08f});
}

void Church(Model& m) {
  const V3 min{-0.14f, 0, -0.13f}, max{0.24f, 0.2f, 0.13f};
  m.Box(min, max, kLimewash, kLimewash);
  Frame(m, min, max);
  Front(m, 0.05f, min.z, 0.02f, 0.12f);
  Back(m, 0.05f, max.z, 0.02f, 0.1f);
  m.GableRoof({0.05f, 0, 0}, 0.22f, 0.18f, 0.18f, 0.43f, kTimber, kTimberDark, kLimewash, 0.03f,
              Model::Cover::Boards);
  // The tower at its west end, with a steep spire and a cross.
  const V3 tMin{-0.3f, 0, -0.085f}, tMax{-0.14f, 0.43f, 0.085f};
  m.Box(tMin, tMax, kLimewash, kLimewash);
  Frame(m, tMin, tMax);
  m.Box({-0.245f, 0.31f, tMin.z - 0.006f}, {-0.195f, 0.37f, tMin.z + 0.002f}, kDoor, kTimberDark);
  m.Box({-0.31f, 0.43f, -0.095f}, {-0.13f, 0.45f, 0.095f}, kTimberDark, kTimberTop);
  m.Spire({-0.22f, 0, 0}, 0.095f, 0.45f, 0.76f, kTimber);
  m.Box({-0.227f, 0.74f, -0.007f}, {-0.213f, 0.86f, 0.007f}, kTimberDark, kTimberDark);
  m.Box({-0.26f, 0.8f, -0.007f}, {-0.18f, 0.814f, 0.007f}, kTimberDark, kTimberDark);
  Chimney(m, {0.15f, 0.24f, 0.04f}, {0.2f, 0.46f, 0.09f});
}

/// What a fire leaves: a floor of ash, jagged charred stumps of wall and posts, a heap of fallen
/// beams and thatch with a few embers still glowing in it, and the stone chimney.
void Ruin(Model& m, const Kind& kind) {
  const V3 lo = kind.wallMin, hi = kind.wallMax;
  m.Box({lo.x - 0.02f, 0, lo.z - 0.02f}, {hi.x + 0.02f, 0.01f, hi.z + 0.02f}, kSoot, kAsh);
  const float width = hi.x - lo.x, depth = hi.z - lo.z;
  constexpr float kWall = 0.025f;
  const int pieces = std::max(3, static_cast<int>(width / 0.07f));
  for (int i = 0; i < pieces; ++i) {
    const float x0 = lo.x + width * static_cast<float>(i) / pieces;
    const float x1 = lo.x + width * static_cast<float>(i + 1) / pieces - 0.008f;
    // Burnt to stumps of uneven height, highest at the corners, where the posts held.
    const bool corner = i == 0 || i == pieces - 1;
    const float h = (corner ? 0.16f : 0.04f) + 0.035f * static_cast<float>((i * 7) % 4);
    const float h2 = (corner ? 0.13f : 0.03f) + 0.04f * static_cast<float>((i * 5 + 1) % 3);
    m.Box({x0, 0, lo.z}, {x1, lo.y + h, lo.z + kWall}, kTimberDark, kSoot);
    m.Box({x0, 0, hi.z - kWall}, {x1, lo.y + h2, hi.z}, kTimberDark, kSoot);
  }
  m.Box({lo.x, 0, lo.z + kWall}, {lo.x + kWall, lo.y + 0.12f, hi.z - kWall}, kTimberDark, kSoot);
  m.Box({hi.x - kWall, 0, lo.z + kWall}, {hi.x, lo.y + 0.07f, hi.z - kWall}, kTimberDark, kSoot);
  // The fallen roof: beams leaning on the stumps and a low heap of charred thatch between them.
  m.TurnedBox({lo.x + width * 0.5f, 0.03f, lo.z + depth * 0.5f},
              {width * 0.34f, 0.03f, depth * 0.26f}, 8, kSoot);
  m.TurnedBox({lo.x + width * 0.45f, 0.07f, lo.z + depth * 0.52f},
              {width * 0.22f, 0.025f, depth * 0.16f}, -14, kTimberDark);
  m.TurnedBox({lo.x + width * 0.35f, 0.09f, lo.z + depth * 0.45f}, {width * 0.42f, 0.012f, 0.016f},
              18, kTimberDark);
  m.TurnedBox({lo.x + width * 0.6f, 0.1f, lo.z + depth * 0.6f}, {width * 0.34f, 0.012f, 0.016f},
              -27, kSoot);
  m.TurnedBox({lo.x + width * 0.28f, 0.06f, lo.z + depth * 0.68f}, {width * 0.2f, 0.011f, 0.014f},
              63, kTimberDark);
  // Embers glowing in the heap.
  m.TurnedBox({lo.x + width * 0.5f, 0.085f, lo.z + depth * 0.36f}, {0.03f, 0.012f, 0.022f}, 40,
              kGlow);
  m.TurnedBox({lo.x + width * 0.62f, 0.07f, lo.z + depth * 0.62f}, {0.022f, 0.01f, 0.018f}, -20,
              kGlow);
  m.TurnedBox({lo.x + width * 0.38f, 0.075f, lo.z + depth * 0.58f}, {0.018f, 0.01f, 0.016f}, 75,
              kEmber);
  if (kind.chimneyMax.y > 0) {
    Chimney(m, {kind.chimneyMin.x, 0, kind.chimneyMin.z}, kind.chimneyMax);
  }
}

/// Tongues of fire over a roof, drawn from both sides and raised by the fire's strength.
void Flames(Model& m) {
  constexpr std::uint32_t kBase = 0xD9562B, kMiddle = 0xF2A03A, kTip = 0xF7D26B;
  const struct {
    float x, z, h, w, turn;
  } tongues[] = {{0, 0, 0.22f, 0.06f, 0},
                 {-0.09f, 0.03f, 0.16f, 0.05f, 50},
                 {0.08f, -0.02f, 0.18f, 0.05f, 100},
                 {0.03f, 0.06f, 0.13f, 0.04f, 140},
                 {-0.04f, -0.05f, 0.12f, 0.04f, 20}};
  for (const auto& t : tongues) {
    for (const float turn : {t.turn, t.turn + 90}) {
      const float a = turn * 3.14159265f / 180;
      const V3 across{std::cos(a) * t.w, 0, -std::sin(a) * t.w};
      const V3 foot{t.x, -0.03f, t.z}, waist{t.x, t.h * 0.45f, t.z}, tip{t.x, t.h, t.z};
      for (const float side : {1.0f, -1.0f}) {
        const V3 s = across * side;
        m.Face({foot, foot + s * 0.6f, waist + s}, kBase);
        m.Face({foot, waist + s, waist}, kMiddle);
        m.Face({waist, waist + s, tip}, kTip);
      }
    }
  }
}

/// The ground that a house's hearth lights after dusk: a square whose shader rounds it off.
void Hearth(Model& m) {
  constexpr float kHalf = 0.5f;
  m.Face({{-kHalf, 0, -kHalf}, {-kHalf, 0, kHalf}, {kHalf, 0, kHalf}, {kHalf, 0, -kHalf}},
         0xFFFFFF);
}

/// The flat ring of gold round a house that pays its coins.
void GoldRing(Model& m) {
  constexpr std::uint32_t kGold = 0xF2C14E;
  constexpr int kSegments = 32;
  constexpr float kInner = 0.3f, kOuter = 0.36f;
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = 6.2831853f * static_cast<float>(i) / kSegments;
    const float a1 = 6.2831853f * static_cast<float>(i + 1) / kSegments;
    const V3 i0{std::cos(a0) * kInner, 0.02f, std::sin(a0) * kInner};
    const V3 o0{std::cos(a0) * kOuter, 0.02f, std::sin(a0) * kOuter};
    const V3 i1{std::cos(a1) * kInner, 0.02f, std::sin(a1) * kInner};
    const V3 o1{std::cos(a1) * kOuter, 0.02f, std::sin(a1) * kOuter};
    m.Face({o0, i0, i1, o1}, kGold);
  }
}

}  // namespace

/// The smoke of a hearth over a chimney: a few puffs that all start at the chimney's top, each
/// four corners at the origin with its corner in the first texture coordinates and, in the
/// second, where it is in the climb and how it differs; the shader lifts and spreads them.
std::string ChimneySmoke(const std::string& name) {
  constexpr int kPuffs = 6;
  std::vector<std::string> positions, normals, colors, corners, phases, indices;
  const int cornerX[] = {-1, -1, 1, 1}, cornerY[] = {-1, 1, 1, -1};
  for (int puff = 0; puff < kPuffs; ++puff) {
    const float phase = static_cast<float>(puff) / kPuffs;
    const float variation = static_cast<float>((puff * 5) % kPuffs) / (kPuffs - 1);
    for (int k = 0; k < 4; ++k) {
      positions.push_back("[0,0,0]");
      normals.push_back("[0,1,0]");
      colors.push_back("\"#FFFFFF\"");
      corners.push_back(fmt::format("[{},{}]", cornerX[k], cornerY[k]));
      phases.push_back(fmt::format("[{},{}]", phase, variation));
    }
    const int first = puff * 4;
    indices.push_back(
        fmt::format("{},{},{},{},{},{}", first, first + 1, first + 2, first, first + 2, first + 3));
  }
  return fmt::format(
      "---\nname: {}\nclass: Mesh\ngeometry:\n  positions: [{}]\n  normals: [{}]\n"
      "  colors: [{}]\n  uvs: [[{}], [{}], [], []]\n  indices: [{}]\n",
      name, fmt::join(positions, ","), fmt::join(normals, ","), fmt::join(colors, ","),
      fmt::join(corners, ","), fmt::join(phases, ","), fmt::join(indices, ","));
}

}  // namespace houses

int main(int argc, char** argv) {
  using namespace houses;
  if (argc != 2) {
    fmt::print(stderr, "usage: bake-houses HOUSES.yaml\n");
    return 2;
  }
  const Kind kinds[] = {
      {"Small",
       SmallHouse,
       {-0.2f, 0, -0.15f},
       {0.2f, 0.16f, 0.15f},
       {0.1f, 0, 0.03f},
       {0.16f, 0.2f, 0.09f}},
      {"Long",
       LongHouse,
       {-0.24f, 0, -0.17f},
       {1.24f, 0.17f, 0.17f},
       {0.86f, 0, 0.04f},
       {0.93f, 0.22f, 0.11f}},
      {"Hilltop",
       HilltopHouse,
       {-0.2f, 0, -0.16f},
       {0.2f, 0.2f, 0.16f},
       {-0.15f, 0, 0.02f},
       {-0.09f, 0.24f, 0.08f}},
      {"Seed", SeedHouse, {-0.16f, 0, -0.14f}, {0.16f, 0.1f, 0.14f}, {}, {}},
      {"Church",
       Church,
       {-0.3f, 0, -0.13f},
       {0.24f, 0.2f, 0.13f},
       {-0.3f, 0, -0.085f},
       {-0.14f, 0.16f, 0.085f}},
  };
  std::string text = "# Built by the house baker: do not edit.\n";
  for (const Kind& kind : kinds) {
    Model house, ruin;
    kind.build(house);
    Ruin(ruin, kind);
    // Drawn at this size, a house reads from the level's camera and still leaves its cell's
    // corners free for the squads.
    constexpr float kSize = 1.25f;
    const V3 center{kind.name == "Long" ? 0.5f : 0.0f, 0, 0};
    house.Scale(kSize, center);
    ruin.Scale(kSize, center);
    text += house.Text(fmt::format("Houses/{}", kind.name));
    text += ruin.Text(fmt::format("Houses/{}Ruin", kind.name));
  }
  Model flames;
  Flames(flames);
  text += flames.Text("Houses/Flames");
  Model ring;
  GoldRing(ring);
  text += ring.Text("Houses/GoldRing");
  Model hearth;
  Hearth(hearth);
  text += hearth.Text("Houses/Hearth");
  text += ChimneySmoke("Houses/ChimneySmoke");

  const std::filesystem::path output = argv[1];
  std::filesystem::create_directories(output.parent_path());
  std::ofstream(output) << text;
  return 0;
}
