/*
 * Sums light along a fixed tree of rays from every voxel corner into a 3D texture, then derives
 * two flat textures of the light at the water's level from it. A second pass stores voxel normals
 * and openness, and packs the openness again for fewer reads. The first entry finds the voxels,
 * makes the textures and steps through both passes; each entry then publishes what was baked as
 * shader globals. Order matters: the sea's light is read from the corner texels just written, and
 * the packed openness from the normals' texels. The mesh tool at the end shares no state with the
 * baker.
 */
#include "game/render/island/ao_baker.h"

#include <map>

#include "engine/gfx/mesh.h"
#include "engine/gfx/shader_globals.h"
#include "engine/gfx/texture.h"
#include "engine/math/random.h"
#include "engine/physics/mesh_collider.h"
#include "game/foundation/meshes/fake_3d_tex.h"
#include "game/foundation/pools/texture_pool.h"
#include "game/foundation/threads/side_by_side.h"
#include "game/gameflow/island/island.h"
#include "game/islandgen/solver/saved_wave.h"
#include "game/islandgen/space/island_ground.h"
#include "game/islandgen/space/vavuv_opace.h"
#include "game/render/island/island_textures.h"
#include "game/render/island/land_noise.h"
#include "game/render/island/voxel_light.h"
#include "game/render/shader_constants.h"

namespace skerwind {

DECLARE(AoBaker) {}

namespace {

// Exclusive: a ray reaches 4 corners along an axis, and the offset (3, 4, 0), exactly 5 away, is
// left out.
constexpr int kMarcherRadius = 5;

/// How far the shaders lift a point off its surface before they read the corners' light, and the
/// light of a fully open corner from +x, above and -x, by which they divide it (`CornerLight`).
constexpr float kCornerLift = 0.42f;
constexpr Vec3 kOpenCornerLight(0.0649f, 0.0608f, 0.0649f);
constexpr float kLightGamma = 2.2f;

/// Trees not in use; a bake borrows one and gives it back, so two bakes never share one.
std::vector<std::unique_ptr<Marcher>>& MarcherStack() {
  static std::vector<std::unique_ptr<Marcher>> stack = [] {
    std::vector<std::unique_ptr<Marcher>> made;
    made.reserve(2);
    return made;
  }();
  return stack;
}

// Ownership passes to the caller, who pushes the tree back when done. The stack has no lock, so
// borrowing and returning belong outside the side-by-side work.
std::unique_ptr<Marcher> BorrowMarcher() {
  std::vector<std::unique_ptr<Marcher>>& stack = MarcherStack();
  if (stack.empty()) return std::make_unique<Marcher>(kMarcherRadius);
  std::unique_ptr<Marcher> top = std::move(stack.back());
  stack.pop_back();
  return top;
}

/// A tree of rays laid out in the order in which a walk from its root visits it, each node
/// followed by its subtree, beside the coverage of every corner that its rays can reach from a
/// corner of the grid: a corner's light is summed as `AoBaker::GetAo` sums it, node by node in
/// the same order, without a call for each node.
class FlatTree {
 public:
  /// A node whose children are still being summed.
  struct Open {
    Vec4 sum;
    float keep;  ///< What its coverage leaves of the sum.
    int child;   ///< The child being summed.
    int end;     ///< Past its last descendant.
  };

  // Copies the nodes' colours, so `PropagateColor` must have run on the tree first. The coverage
  // is read once here, and the walks from all corners then share it without changing it.
  FlatTree(const Marcher::Node& root, const IVoxelLight& voxels, Vec3Int size)
      : size(size), span(size + Vec3Int(3)) {
    Add(root);
    // A ray inside the grid reads a corner from -1 to size + 1 along each axis once rounded.
    coverage.resize(static_cast<size_t>(span.x) * span.y * span.z);
    for (int z = 0; z < span.z; ++z) {
      for (int y = 0; y < span.y; ++y) {
        for (int x = 0; x < span.x; ++x) {
          coverage[Index({x - 1, y - 1, z - 1})] = voxels.CornerCoverage({x - 1, y - 1, z - 1});
        }
      }
    }
  }

  /// The light of the whole tree from the corner at `offset`; `open` is room for the walk.
  Vec4 LightAt(Vec3 offset, std::vector<Open>& open) const {
    open.clear();
    int at = 0;
    for (;;) {
      const Node& node = nodes[static_cast<size_t>(at)];
      Vec3 c = node.pos + offset;
      // Rays that dip below the floor are mirrored: one at y -2 reads the coverage at y 2, while
      // its colour still belongs to the downward direction.
      c.y = std::abs(c.y);
      Vec4 light;
      if (c.x < -0.5f || c.y < -0.5f || c.z < -0.5f || c.x > size.x + 0.5f || c.y > size.y + 0.5f ||
          c.z > size.z + 0.5f) {
        // Beyond the grid the ray counts as open. The colour already holds the sum of the whole
        // subtree, so none of the nodes below need a visit.
        light = node.color;
      } else if (const float covered = coverage[Index(RoundToInt(c))]; covered >= 1) {
        light = Vec4(0);
      } else if (node.end == at + 1) {
        // A leaf that is not fully covered keeps all its light; partial coverage dims only nodes
        // with children, just as in `GetAo`.
        light = node.color;
      } else {
        // Coverage dims by its square: 0.5 leaves 0.75 of what the children bring. The first child
        // sits right behind its parent, hence `at + 1`.
        open.push_back({Vec4(0), 1 - covered * covered, at + 1, node.end});
        at = at + 1;
        continue;
      }
      // Each finished light goes to the node above it, which ends with its last child.
      for (;;) {
        if (open.empty()) return light;
        Open& above = open.back();
        above.sum += light;
        // A child's end is its next sibling's index. For a node whose children sit at 4 and 6 and
        // which ends at 7, this goes from 4 to 6 to 7, and the node is then complete.
        above.child = nodes[static_cast<size_t>(above.child)].end;
        if (above.child != above.end) break;
        // The finished node's dimmed sum becomes the light that the next turn adds to its own
        // parent, so one leaf can close several levels.
        light = above.sum * above.keep;
        open.pop_back();
      }
      at = open.back().child;
    }
  }

 private:
  struct Node {
    Vec3 pos;
    Vec4 color;
    int end;  ///< Past its last descendant.
  };

  // Appends the node and then its subtree. The end is known only once the children are in, and it
  // is written by index because growing the vector may move the nodes.
  void Add(const Marcher::Node& node) {
    const size_t at = nodes.size();
    nodes.push_back({node.pos, node.color, 0});
    for (const Marcher::Node* child : node.nodes) Add(*child);
    nodes[at].end = static_cast<int>(nodes.size());
  }
  // Shifts every axis by one so that corner -1 lands on 0, with x running fastest. With a span of
  // 11 each way, corner (0, 0, 0) is 1 + 11 * (1 + 11) = 133.
  size_t Index(Vec3Int corner) const {
    return static_cast<size_t>(corner.x + 1) +
           static_cast<size_t>(span.x) *
               (static_cast<size_t>(corner.y + 1) + static_cast<size_t>(span.y) * (corner.z + 1));
  }

  Vec3Int size;
  Vec3Int span;
  std::vector<Node> nodes;
  std::vector<float> coverage;
};

struct ComparePos {
  bool operator()(Vec3Int a, Vec3Int b) const {
    return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
  }
};

}  // namespace

// The root has no direction, and normalizing its zero vector would give NaN, so its normal stays
// zero.
Marcher::Node::Node(Vec3 pos)
    : pos(pos), normal(glm::length(pos) > 0 ? glm::normalize(pos) : Vec3(0)) {}

// Splits a node's share evenly among its children, so its own `alpha` must be set before the call.
// From a root of 1, each of its 26 neighbours gets 1/26.
void Marcher::Node::PropagateAlpha() {
  for (Node* child : nodes) {
    child->alpha = alpha / static_cast<float>(nodes.size());
    child->PropagateAlpha();
  }
}

Marcher::Marcher(int radius) {
  for (int a = 0; a <= 2 * radius; ++a) {
    for (int b = 0; b <= 2 * radius; ++b) {
      for (int c = 0; c <= 2 * radius; ++c) {
        const Vec3 v(a - radius, b - radius, c - radius);
        if (1 - glm::length(v) / static_cast<float>(radius) <= 0) continue;
        nodes.push_back(std::make_unique<Node>(v));
        if (v == Vec3(0)) center = nodes.back().get();
      }
    }
  }
  Setup();
}

Marcher::Marcher(Vec3Int extents) {
  for (int x = 0; x < 2 * extents.x + 1; ++x) {
    for (int y = 0; y < 2 * extents.y + 1; ++y) {
      for (int z = 0; z < 2 * extents.z + 1; ++z) {
        const Vec3 v = Vec3(x, y, z) - Vec3(extents);
        nodes.push_back(std::make_unique<Node>(v));
        if (v == Vec3(0)) center = nodes.back().get();
      }
    }
  }
  Setup();
}

// Links the loose nodes into a tree by giving each one a parent one step nearer the root, then
// hands out the shares. The constructors must have filled `nodes` and `center` by now.
void Marcher::Setup() {
  std::map<Vec3Int, Node*, ComparePos> byPos;
  for (const auto& node : nodes) byPos[RoundToInt(node->pos)] = node.get();
  for (const auto& node : nodes) {
    // The root has no parent, and its `m` of 0 would make the remainder below a division by zero.
    if (node.get() == center) continue;
    const Vec3Int p = RoundToInt(node->pos);
    const int m = std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)});
    // Axes at the largest magnitude step inwards, and shorter ones only when above this threshold,
    // so `m` falls by exactly one and every chain ends at the root. For m = 3 it is 8 % 3 = 2, and
    // (3, 2, 1) hangs under (2, 2, 1); for m = 4 it is 0, and (4, 2, 1) hangs under (3, 1, 0). The
    // cap at 30 keeps the shift within an int.
    const int t = (1 << std::min(m, 30)) % m;
    Vec3Int step(0);
    for (int i = 0; i < 3; ++i) {
      if (p[i] == 0) continue;
      const int magnitude = std::abs(p[i]);
      if (magnitude == m || magnitude > t) step[i] = p[i] > 0 ? 1 : -1;
    }
    const auto parent = byPos.find(p - step);
    if (parent != byPos.end()) parent->second->nodes.push_back(node.get());
  }
  if (!center) return;
  center->alpha = 1;
  center->PropagateAlpha();
}

// Children go first, since erasing the node frees the very list that the loop walks.
void Marcher::RemoveBranch(Node* node) {
  if (!node) return;
  for (Node* child : node->nodes) RemoveBranch(child);
  std::erase_if(nodes, [node](const std::unique_ptr<Node>& held) { return held.get() == node; });
}

// Defined here, where `Fake3dTex` is a complete type, as the `unique_ptr` members need in order to
// destroy it.
AoBaker::AoBaker() = default;
AoBaker::~AoBaker() = default;

// The fifth power narrows each light to directions close to its own, and the clamp drops those
// facing away. A ray along +x gets about 0.91 from the first light, nothing from above or from -x,
// and 0.5 of the sky.
Vec4 AoBaker::GetColor(Vec3 n) {
  const Vec3 l1 = glm::normalize(Vec3(1, 0.2f, 0));
  const Vec3 l3 = glm::normalize(Vec3(-1, 0.2f, 0));
  const auto fifth = [](float value) { return std::pow(std::clamp(value, 0.0f, 1.0f), 5.0f); };
  return {fifth(glm::dot(n, l1)), fifth(n.y), fifth(glm::dot(n, l3)), (n.y + 1) * 0.5f};
}

// Only leaves take light from their direction; an inner node holds the sum of its children. The
// share is split at each branching, so a leaf in a crowded branch weighs less than one in a sparse
// branch.
void AoBaker::PropagateColor(Marcher::Node& node, float share) {
  node.hasColor = true;
  if (node.nodes.empty()) {
    node.color = GetColor(node.normal) * share;
    return;
  }
  // A borrowed tree still holds the sums of its last bake, so they are cleared before adding.
  node.color = Vec4(0);
  const float childShare = share / static_cast<float>(node.nodes.size());
  for (Marcher::Node* child : node.nodes) {
    PropagateColor(*child, childShare);
    node.color += child->color;
  }
}

Vec4 AoBaker::GetAo(const Marcher::Node& node, Vec3 offset) const {
  return GetAo(node, offset, voxels->Size());
}

// `FlatTree::LightAt` repeats these tests in the same order, so a change to the rule belongs in
// both.
Vec4 AoBaker::GetAo(const Marcher::Node& node, Vec3 offset, Vec3Int size) const {
  Vec3 c = node.pos + offset;
  c.y = std::abs(c.y);
  // The corner grid runs from -0.5 to size + 0.5.
  if (c.x < -0.5f || c.y < -0.5f || c.z < -0.5f || c.x > size.x + 0.5f || c.y > size.y + 0.5f ||
      c.z > size.z + 0.5f) {
    return node.color;
  }
  const float coverage = voxels->CornerCoverage(RoundToInt(c));
  if (coverage >= 1) return Vec4(0);
  if (node.nodes.empty()) return node.color;
  Vec4 sum(0);
  for (const Marcher::Node* child : node.nodes) sum += GetAo(*child, offset, size);
  return sum * (1 - coverage * coverage);
}

Vec2 AoBaker::DirToLatLong(Vec3 dir) {
  const float degrees = std::atan2(dir.x, dir.z) * 180.0f / kPi;
  return {std::fmod(degrees / 360.0f + 1, 1.0f), (dir.y + 1) * 0.5f};
}

// Sources that are already set are kept, so voxels supplied from outside win over the island's
// own.
bool AoBaker::FindSources(const Ref<Island>& owner) {
  if (!voxels && owner && owner->vavuvOpace) {
    voxels = std::make_shared<VavuvOpaceLight>(owner->vavuvOpace);
  }
  if (!voxels && owner && owner->savedWave) {
    voxels = std::make_shared<LayoutVoxels>(*owner->savedWave);
  }
  if (!texturePool) texturePool = IslandTexturePool(owner);
  return voxels && texturePool;
}

// Needs `voxels` and `textureAO`, which it does not test; `OnIslandFirstEnter` and `InstaBake`
// make sure of them before they start it.
Routine<GenInfo> AoBaker::BakeAo(Ref<Island>) {
  std::unique_ptr<Marcher> marcher = BorrowMarcher();
  co_yield {"Baking light"};
  PropagateColor(*marcher->center, 1);
  const Vec3Int size = voxels->Size();
  const Vec3Int corners = size + Vec3Int(1);
  // A corner's light reads only the voxels and the tree, so the rows of corners are lit side by
  // side, each corner as it would be alone.
  const size_t row = static_cast<size_t>(corners.x);
  std::vector<Vec4> lights(row * static_cast<size_t>(corners.y) * static_cast<size_t>(corners.z));
  const FlatTree tree(*marcher->center, *voxels, size);
  SideBySide(lights.size() / row, 2, [&](size_t first, size_t end) {
    std::vector<FlatTree::Open> open;
    for (size_t r = first; r < end; ++r) {
      // A row index counts y first and then z: with 5 corners along y, row 7 is y 2, z 1. The copy
      // into the texture below relies on this order.
      const int y = static_cast<int>(r % static_cast<size_t>(corners.y));
      const int z = static_cast<int>(r / static_cast<size_t>(corners.y));
      for (int x = 0; x < corners.x; ++x) lights[r * row + x] = tree.LightAt(Vec3(x, y, z), open);
    }
  });
  co_yield {"Baking light"};
  const Vec4* light = lights.data();
  for (int z = 0; z < corners.z; ++z) {
    for (int y = 0; y < corners.y; ++y) {
      for (int x = 0; x < corners.x; ++x, ++light) {
        // The three directional lights are stored gamma-encoded and the sky's share as it is, so
        // `BakeSeaLight` undoes the curve for the first three only.
        textureAO->SetPixel({x, y, z}, Color(LinearToGamma(light->x), LinearToGamma(light->y),
                                             LinearToGamma(light->z), light->w));
      }
    }
  }
  textureAO->SampleLinearly();
  textureAO->ApplyPixels();
  MarcherStack().push_back(std::move(marcher));
  co_yield {"Baking light"};
  BakeSeaLight();
  co_yield {"Baking light"};
}

void AoBaker::BakeSeaLight() {
  if (!textureAO || !voxels || !texturePool) return;
  const Vec3Int cells = textureAO->Size();
  // The layer that the sea's surface reads, lifted as the shaders lift it.
  const float level =
      (voxels->World2Voxel() * Vec4(0, ShaderConstants::kWaterLevel + kCornerLift, 0, 1)).y - 0.5f;
  // Held inside the grid, so a surface below or above it reads the end layer alone. A level of
  // 1.25 blends three quarters of layer 1 with one quarter of layer 2.
  const float heldLevel = std::clamp(level, 0.0f, static_cast<float>(cells.y - 1));
  const int below = static_cast<int>(std::floor(heldLevel));
  const int above = std::min(below + 1, cells.y - 1);
  const float up = heldLevel - static_cast<float>(below);
  const auto cell = [&](int x, int y, int z) -> Vec4 {
    const Color c = textureAO->pixels.at(textureAO->GetIndex({x, y, z}));
    return {c.r, c.g, c.b, c.a};
  };
  // The two layers round the surface blended, once for each column of cells.
  std::vector<Vec4> layers(static_cast<size_t>(cells.x * cells.z));
  for (int z = 0; z < cells.z; ++z) {
    for (int x = 0; x < cells.x; ++x) {
      layers[static_cast<size_t>(x + z * cells.x)] =
          glm::mix(cell(x, below, z), cell(x, above, z), up);
    }
  }
  const auto layer = [&](int x, int z) { return layers[static_cast<size_t>(x + z * cells.x)]; };
  static_assert(kHazeLightTexels % kSeaLightTexels == 0);
  // Texels run from the first cell's middle to the last one's, both included: 9 cells give 8 * 16
  // + 1 = 129.
  const Vec2Int size((cells.x - 1) * kHazeLightTexels + 1, (cells.z - 1) * kHazeLightTexels + 1);
  // Each row of texels is its own, so the rows are worked out side by side; the brightest of
  // all is the brightest of the rows', whatever their order.
  constexpr size_t kRowsARange = 16;
  const size_t rows = static_cast<size_t>(size.y);
  const size_t rowLength = static_cast<size_t>(size.x);
  std::vector<Vec4> light(rows * rowLength);
  // Rounded up so that a short last range has a slot too: 129 rows make 9.
  std::vector<float> brightestOfRange((rows + kRowsARange - 1) / kRowsARange, 1.0f);
  SideBySide(rows, kRowsARange, [&](size_t first, size_t end) {
    float brightest = 1;
    for (size_t row = first; row < end; ++row) {
      // Row 37 lies between cells 2 and 3, at 5/16 of the way. The last row falls exactly on the
      // last cell, where the held neighbour has no weight.
      const int k = static_cast<int>(row);
      const int z = k / kHazeLightTexels;
      const int nextZ = std::min(z + 1, cells.z - 1);
      const float fz = static_cast<float>(k % kHazeLightTexels) / kHazeLightTexels;
      for (int i = 0; i < size.x; ++i) {
        const int x = i / kHazeLightTexels;
        const int nextX = std::min(x + 1, cells.x - 1);
        const float fx = static_cast<float>(i % kHazeLightTexels) / kHazeLightTexels;
        const Vec4 ao = glm::mix(glm::mix(layer(x, z), layer(nextX, z), fx),
                                 glm::mix(layer(x, nextZ), layer(nextX, nextZ), fx), fz);
        // Made linear after the blend, since blending linear values would give another result. A
        // stored 0.25 from above becomes about 0.047, or 0.78 of a fully open corner's light.
        const Vec3 linear = glm::pow(Vec3(ao), Vec3(kLightGamma)) / kOpenCornerLight;
        light[static_cast<size_t>(i) + row * rowLength] = Vec4(linear, ao.w);
        brightest = std::max({brightest, linear.x, linear.y, linear.z});
      }
    }
    // Each range writes its own slot, so the threads need no lock. This relies on ranges starting
    // at multiples of `kRowsARange`.
    brightestOfRange[first / kRowsARange] = brightest;
  });
  float brightest = 1;
  for (const float each : brightestOfRange) brightest = std::max(brightest, each);
  // At least 1, so dark islands are not brightened and the division below cannot meet zero. With a
  // brightest light of 1.25, a light of 1 is stored as 0.8; the sky's share is not scaled.
  seaLightScale = brightest;
  std::vector<Color32> texels(light.size());
  SideBySide(rows, kRowsARange, [&](size_t first, size_t end) {
    for (size_t n = first * rowLength; n < end * rowLength; ++n) {
      const Vec4& l = light[n];
      texels[n] = Color(l.x / brightest, l.y / brightest, l.z / brightest, l.w);
    }
  });
  // The sea's texels are every few of the haze's, both ways.
  constexpr int kStride = kHazeLightTexels / kSeaLightTexels;
  // Taking every fourth texel of 129 leaves 33, which is 8 * 4 + 1, so the first and last cells'
  // middles are both kept.
  const Vec2Int seaSize((size.x - 1) / kStride + 1, (size.y - 1) / kStride + 1);
  std::vector<Color32> seaTexels;
  seaTexels.reserve(static_cast<size_t>(seaSize.x * seaSize.y));
  for (int k = 0; k < size.y; k += kStride) {
    for (int i = 0; i < size.x; i += kStride) seaTexels.push_back(texels[i + k * size.x]);
  }
  const auto publish = [&](Ref<PixelTexture>& texture, Vec2Int of, TextureFilter filter,
                           const std::vector<Color32>& pixels) {
    // A new bake of the same size fills the texture it already has; the pool is asked only for the
    // first one or when the size changes.
    if (!texture || texture->Size() != of) {
      texturePool->ReturnTexture(texture);
      texture = texturePool->GetTexture(of.x, of.y);
    }
    texture->filter = filter;
    texture->wrap = TextureWrap::Clamp;
    texture->SetPixels(pixels);
  };
  publish(textureSea, seaSize, TextureFilter::Bilinear, seaTexels);
  publish(textureHaze, size, TextureFilter::Point, texels);
}

// Maps each normal from -1..1 to 0..1 to fit a colour, so a component of 0 is stored as 0.5, and
// puts the openness in alpha.
Routine<GenInfo> AoBaker::BakeNormal() {
  const Vec3Int size = voxels->Size();
  for (int z = 0; z < size.z; ++z) {
    for (int y = 0; y < size.y; ++y) {
      for (int x = 0; x < size.x; ++x) {
        const Vec3 n = (voxels->Normal({x, y, z}) + Vec3(1)) * 0.5f;
        textureNormal->SetPixel({x, y, z}, Color(n.x, n.y, n.z, voxels->Openness({x, y, z})));
        // Yields after every voxel, so a grid of 8 by 4 by 8 takes 256 steps here.
        co_yield {"Baking Normal"};
      }
    }
  }
  textureNormal->SampleLinearly();
  textureNormal->ApplyPixels();
  co_yield {"Baking Normal"};
  BakeOpenness();
  co_yield {"Baking Normal"};
}

void AoBaker::BakeOpenness() {
  if (!textureOpenness) return;
  const Vec3Int size = textureNormal->Size();
  const auto open = [&](int x, int y, int z) {
    // Past the far edge the last cell stands in for its missing neighbour: in a grid 8 wide, x 7
    // asks for 8 and gets 7 again.
    const Vec3Int held = glm::min(Vec3Int(x, y, z), size - 1);
    return textureNormal->pixels[textureNormal->GetIndex(held)].a;
  };
  for (int z = 0; z < size.z; ++z) {
    for (int y = 0; y < size.y; ++y) {
      for (int x = 0; x < size.x; ++x) {
        textureOpenness->pixels[textureOpenness->GetIndex({x, y, z})] =
            Color32(open(x, y, z), open(x + 1, y, z), open(x, y + 1, z), open(x + 1, y + 1, z));
      }
    }
  }
  textureOpenness->ApplyPixels();
}

Routine<GenInfo> AoBaker::BakeBoth(Ref<Island> owner) {
  Routine<GenInfo> light = BakeAo(owner);
  while (light.Step()) co_yield light.Current();
  co_yield light.Current();
  co_yield {"Updating Normals"};
  // Must come before `BakeNormal`, which stores whatever the voxels then give as normals.
  voxels->UpdateNormals();
  co_yield {"Updating Normals"};
  Routine<GenInfo> normals = BakeNormal();
  while (normals.Step()) co_yield normals.Current();
  co_yield normals.Current();
}

// Runs every step of the light bake at once and leaves normals and openness alone. Before the
// first entry has made `textureAO` it does nothing.
void AoBaker::InstaBake() {
  if (!voxels || !textureAO) return;
  BakeAo(island()).Finish();
}

Routine<GenInfo> AoBaker::OnIslandFirstEnter(Ref<Island> owner) {
  // With no voxels or no pool the textures stay unmade, and `ApplyShaderVariables` then publishes
  // nothing.
  if (!FindSources(owner)) co_return;
  const Vec3 size(voxels->Size());
  // One larger than the voxels along each axis, because it holds corners: 8 cells have 9.
  textureAO = std::make_unique<Fake3dTex>(size + Vec3(1), Color(0, 0, 0, 1), texturePool);
  textureAO->SampleLinearly();
  textureAO->ApplyPixels();
  co_yield {"AoBaker"};
  textureNormal = std::make_unique<Fake3dTex>(size, Color(0.5f, 0.5f, 0.5f, 0), texturePool);
  textureNormal->SampleLinearly();
  textureNormal->ApplyPixels();
  co_yield {"AoBaker"};
  textureOpenness = std::make_unique<Fake3dTex>(size, Color(0, 0, 0, 0), texturePool);
  Routine<GenInfo> bake = BakeBoth(owner);
  while (bake.Step()) co_yield bake.Current();
  co_yield {"AoBaker"};
}

Routine<GenInfo> AoBaker::OnIslandEnter(Ref<Island>) {
  // Shader globals hold one value a name, so each entry sets them again to this island's textures.
  ApplyShaderVariables();
  co_yield {"AoBaker"};
}

void AoBaker::ApplyShaderVariables() const {
  if (!textureAO || !textureNormal || !voxels) return;
  textureAO->SetShaderVariables("_AoTex", "_AoTexVolume", "_AoTexSize");
  textureNormal->SetShaderVariables("_NormalTex", "_NormalTexVolume", "_NormalTexSize");
  if (textureOpenness) textureOpenness->SetShaderVariables("_OpenTex", "", "");
  if (textureSea) {
    ShaderGlobals().SetTexture("_SeaLightTex", textureSea);
    // The scale travels with the texture, whose colours were divided by it.
    ShaderGlobals().SetVector("_SeaLightSize", Vec4(kSeaLightTexels, textureSea->Width(),
                                                    textureSea->Height(), seaLightScale));
  }
  if (textureHaze) {
    ShaderGlobals().SetTexture("_HazeLightTex", textureHaze);
    ShaderGlobals().SetVector("_HazeLightSize", Vec4(kHazeLightTexels, textureHaze->Width(),
                                                     textureHaze->Height(), seaLightScale));
  }
  ShaderGlobals().SetMatrix("_World2Voxel", voxels->World2Voxel());
  ShaderGlobals().SetMatrix("_Voxel2World", voxels->Voxel2World());
  PublishTurfNoise(voxels->Voxel2World(), voxels->Size());
}

void AoBaker::OnIslandDestroyEntered(Ref<Island>) {
  WithdrawTurfNoise();
  if (textureAO) textureAO->Destroy();
  if (textureNormal) textureNormal->Destroy();
  if (textureOpenness) textureOpenness->Destroy();
  if (texturePool) {
    texturePool->ReturnTexture(textureSea);
    texturePool->ReturnTexture(textureHaze);
  }
  // Without these, `ApplyShaderVariables` and `InstaBake` return at once until a first entry bakes
  // again. The voxels and the pool are kept, and `FindSources` will use them again.
  textureAO.reset();
  textureNormal.reset();
  textureOpenness.reset();
}

// Gives each vertex the mean openness of the triangles round it, every triangle counting alike
// whatever its size.
void ModuleAo::BakeAo(Ref<Mesh> mesh, Ref<MeshCollider> collider) {
  const std::vector<Vec3>& vertices = mesh->Vertices();
  const std::vector<int>& triangles = mesh->Triangles();
  std::vector<Vec4> sums(vertices.size(), Vec4(0));
  std::vector<float> weights(vertices.size(), 0);
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const int i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
    const Vec3 cross = glm::cross(vertices[i1] - vertices[i0], vertices[i2] - vertices[i0]);
    // A triangle without area has no normal to scale to length 1, so up is used instead.
    const Vec3 n = glm::length(cross) > 0 ? glm::normalize(cross) : Vec3(0, 1, 0);
    const Vec3 middle =
        collider->transform->TransformPoint((vertices[i0] + vertices[i1] + vertices[i2]) / 3.0f);
    for (int sample = 0; sample < kSamplesPerTriangle; ++sample) {
      Vec3 d = Random::OnUnitSphere();
      // Flips rays that point behind the triangle, which keeps them evenly spread over the
      // half-sphere in front.
      if (glm::dot(d, n) < 0) d = -d;
      // The reach is 1, so the distance itself serves as openness: a hit at 0.3 adds 0.3, and a
      // miss counts as 1.
      const RaycastHit hit = collider->Raycast(Ray(middle, d), 1);
      const Vec4 color = hit ? Vec4(hit.distance) : Vec4(1);
      for (const int i : {i0, i1, i2}) {
        // Sums and weights take the same third, so it cancels in the mean. A vertex shared by two
        // triangles averages 32 samples.
        sums[i] += color / 3.0f;
        weights[i] += 1 / 3.0f;
      }
    }
  }
  std::vector<Color32> colors;
  colors.reserve(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vec4 c = weights[i] > 0 ? sums[i] / weights[i] : Vec4(1);
    // Cuts off rather than rounds: 0.5 becomes 127.
    const auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255); };
    colors.emplace_back(byte(c.x), byte(c.y), byte(c.z), 255);
  }
  mesh->SetColors(colors);
}

}  // namespace skerwind
