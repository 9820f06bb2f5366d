#include "game/world/wind/wind.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>
#include <span>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/shader_globals.h"
#include "engine/gfx/texture.h"
#include "engine/physics/physics.h"
#include "game/foundation/math/extra_math.h"
#include "game/foundation/meshes/fake_3d_tex.h"
#include "game/foundation/pools/texture_pool.h"
#include "game/foundation/scene/layer_master.h"
#include "game/foundation/threads/side_by_side.h"
#include "game/gameflow/island/island.h"
#include "game/islandgen/space/island_ground.h"
#include "game/render/island/fog.h"
#include "game/render/island/island_textures.h"
#include "game/world/wind/wind_smoke.h"
#include "game/world/wind/world_wind.h"

namespace skerwind {

namespace {

const PropertyId kWindTexId("_WindTex");
const PropertyId kWindDirId("_WindDir");
const PropertyId kTex2WorldId("_Tex2World");
const PropertyId kWorld2TexId("_World2Tex");

/// Grid coordinates as a shader reads them back: v / 4 + 0.5, so -2..2 fits a byte.
Color EncodeWind(Vec3 v) {
  const Vec3 rgb = (v * 0.5f + Vec3(1)) / 2.0f;
  return {rgb.x, rgb.y, rgb.z, 1};
}

/// The offsets to the +z, +x and diagonal neighbours, so that each pair is linked once.
constexpr std::array<Vec3, 4> kLinkOffsets{Vec3(0, 0, 1), Vec3(1, 0, -1), Vec3(1, 0, 0),
                                           Vec3(1, 0, 1)};

/// A link as the relaxation's passes read it: its nodes by their place in the node list.
struct Flowing {
  uint32_t node0;
  uint32_t node1;
  float openness;  ///< One less the link's coverage.
  float length;
};

/// Four values worked out side by side, each lane as it would be alone, to the bit.
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int32_t __attribute__((vector_size(16)));
constexpr size_t kLanes = 4;

size_t LanesFor(size_t count) { return (count + kLanes - 1) / kLanes * kLanes; }
template <class Lane>
Lane Load(const void* at) {
  Lane lanes;
  std::memcpy(&lanes, at, sizeof lanes);
  return lanes;
}
void Store(float* at, Lanes lanes) { std::memcpy(at, &lanes, sizeof lanes); }

/// The flow of each link that is not an edge, from the pressures of its nodes, four links at a
/// time. `keep` is all ones for an edge, which keeps its flow.
void PassFlows(std::span<const Flowing> links, std::span<const int32_t> keep,
               std::span<const float> pressure, std::span<float> flow, float dt) {
  const auto single = [&](size_t i) {
    const Flowing& link = links[i];
    return flow[i] * 0.99f +
           (pressure[link.node0] - pressure[link.node1]) * link.openness / link.length * dt;
  };
  size_t i = 0;
  for (; i + kLanes <= links.size(); i += kLanes) {
    const Flowing* l = &links[i];
    const Lanes p0{pressure[l[0].node0], pressure[l[1].node0], pressure[l[2].node0],
                   pressure[l[3].node0]};
    const Lanes p1{pressure[l[0].node1], pressure[l[1].node1], pressure[l[2].node1],
                   pressure[l[3].node1]};
    const Lanes openness{l[0].openness, l[1].openness, l[2].openness, l[3].openness};
    const Lanes length{l[0].length, l[1].length, l[2].length, l[3].length};
    const Lanes old = Load<Lanes>(&flow[i]);
    const Lanes next = old * 0.99f + (p0 - p1) * openness / length * dt;
    Store(&flow[i], Load<LaneMask>(&keep[i]) ? old : next);
  }
  for (; i < links.size(); ++i) {
    if (!keep[i]) flow[i] = single(i);
  }
}

/// Each node's shares of the links' flows, in the order in which a pass over the links would
/// hand them to it: taken from the first node of a link, given to the second. The nodes go in
/// fours, side by side: a four's `j`th shares are `link[4 j]` to `link[4 j + 3]`, one for each of
/// its nodes, and a node with fewer shares than another of its four takes shares of the flow
/// `pad`, which is 0, times -1: adding -0 leaves every sum as it was, to the bit.
struct Shares {
  Shares(std::span<const Flowing> links, size_t nodeCount, uint32_t pad) {
    std::vector<uint32_t> first(nodeCount + 1, 0);
    for (const Flowing& link : links) {
      ++first[link.node0 + 1];
      ++first[link.node1 + 1];
    }
    std::partial_sum(first.begin(), first.end(), first.begin());
    std::vector<std::pair<uint32_t, float>> byNode(first.back());
    std::vector<uint32_t> next(first.begin(), first.end() - 1);
    for (size_t i = 0; i < links.size(); ++i) {
      byNode[next[links[i].node0]++] = {static_cast<uint32_t>(i), -1};
      byNode[next[links[i].node1]++] = {static_cast<uint32_t>(i), 1};
    }
    firstOfFour.push_back(0);
    for (size_t four = 0; four < nodeCount; four += kLanes) {
      uint32_t most = 0;
      for (size_t n = four; n < std::min(four + kLanes, nodeCount); ++n) {
        most = std::max(most, first[n + 1] - first[n]);
      }
      for (uint32_t j = 0; j < most; ++j) {
        for (size_t n = four; n < four + kLanes; ++n) {
          const bool has = n < nodeCount && j < first[n + 1] - first[n];
          link.push_back(has ? byNode[first[n] + j].first : pad);
          sign.push_back(has ? byNode[first[n] + j].second : -1.0f);
        }
      }
      firstOfFour.push_back(static_cast<uint32_t>(link.size() / kLanes));
    }
  }

  std::vector<uint32_t> firstOfFour;
  std::vector<uint32_t> link;
  std::vector<float> sign;
};

/// Hands each node its shares of the flows, then lets the air in it move and sets its pressure
/// anew, four nodes at a time. The node arrays reach past the last node to a whole four. Returns
/// the largest change, from `maxDelta` up.
float SettleNodes(const Shares& shares, std::span<const float> flow,
                  std::span<const float> coverage, std::span<float> amount, std::span<float> delta,
                  std::span<float> pressure, float dt, float maxDelta) {
  Lanes most{maxDelta, maxDelta, maxDelta, maxDelta};
  for (size_t four = 0; four + 1 < shares.firstOfFour.size(); ++four) {
    const size_t n = four * kLanes;
    Lanes change = Load<Lanes>(&delta[n]);
    for (uint32_t j = shares.firstOfFour[four]; j < shares.firstOfFour[four + 1]; ++j) {
      const uint32_t* link = &shares.link[j * kLanes];
      const Lanes flows{flow[link[0]], flow[link[1]], flow[link[2]], flow[link[3]]};
      change += flows * Load<Lanes>(&shares.sign[j * kLanes]);
    }
    most = most < change ? change : most;
    const Lanes air = Load<Lanes>(&amount[n]) + change * dt;
    Store(&amount[n], air);
    Store(&delta[n], Lanes{});
    Store(&pressure[n], Load<Lanes>(&coverage[n]) + air);
  }
  for (size_t lane = 0; lane < kLanes; ++lane) maxDelta = std::max(maxDelta, most[lane]);
  return maxDelta;
}

/// One horizontal layer of the air. Links join only neighbours of one height, so a layer's air
/// flows as it would with the others beside it; only the end of the relaxation, when every cell
/// of every layer has settled in the same pass, is common to all. The arrays are as the whole
/// grid's were: the nodes in the order of the node list, the links in the order of theirs.
struct Layer {
  std::vector<uint32_t> nodes;  ///< Their places in the node list.
  std::vector<uint32_t> links;  ///< Their places in the link list.
  std::vector<Flowing> flowing;
  std::vector<float> flow;
  std::vector<int32_t> keep;
  std::vector<float> coverage;
  std::vector<float> amount;
  std::vector<float> delta;
  std::vector<float> pressure;
  std::optional<Shares> shares;
  int passes = 0;
  float lastChange = 0;  ///< The largest change of the last pass.

  bool Settled() const { return passes > 0 && !(lastChange > Wind::kSettled); }

  void Pass() {
    const float dt = ExtraMath::RemapValue(static_cast<float>(passes), 0, 500, 0.5f, 0.2f);
    // The flow of a link reads only the pressures, which change at the end of a pass.
    PassFlows(flowing, keep, pressure, flow, dt);
    lastChange = SettleNodes(*shares, flow, coverage, amount, delta, pressure, dt, 0);
    ++passes;
  }

  /// Passes until at least `least` are done and the last settled this layer, or `most` are done.
  void RunTo(int least, int most) {
    while (passes < most && (passes < least || !Settled())) Pass();
  }
};

}  // namespace

DECLARE(Wind) {}

Wind::Wind() = default;
Wind::~Wind() = default;

Wind::Node* Wind::Pipe::Node0() const { return forward ? link->node0 : link->node1; }
Wind::Node* Wind::Pipe::Node1() const { return forward ? link->node1 : link->node0; }
Vec3 Wind::Pipe::Dir() const { return forward ? link->dir : -link->dir; }
float Wind::Pipe::Flow() const { return forward ? link->flow : -link->flow; }

Wind::Link::Link(Node* node0, Node* node1, Vec3 diff)
    : node0(node0), node1(node1), diff(diff), dir(Normalized(diff)), length(Length(diff)) {}

Vec3 Wind::GetBestWindDir() const {
  Vec3 best = directions[0];
  float bestScore = -1;
  for (const Vec3& candidate : directions) {
    float score = 0;
    for (const Vec3& target : site.houseTargets) {
      if (const std::optional<float> hit = CastForHouse(target, candidate)) {
        score += std::max(0.0f, kHouseReach - *hit);
      }
    }
    if (score > bestScore) {
      best = candidate;
      bestScore = score;
    }
  }
  return best;
}

std::optional<float> Wind::CastForHouse(Vec3 origin, Vec3 direction) const {
  if (site.voxelSphereCast) {
    return site.voxelSphereCast(origin, direction, kHouseCastRadius, kHouseReach);
  }
  const RaycastHit hit = Physics::SphereCast(Ray(origin, direction), kHouseCastRadius, kHouseReach,
                                             LayerMaster::voxelMask);
  return hit ? std::optional<float>(hit.distance) : std::nullopt;
}

bool Wind::HouseBetween(Vec3 origin, Vec3 direction, float length) const {
  if (site.houseRay) return site.houseRay(origin, direction, length);
  return static_cast<bool>(
      Physics::Raycast(Ray(origin, Normalized(direction)), length, LayerMaster::houseMask));
}

Routine<GenInfo> Wind::Setup() {
  size = site.size;
  if (!site.texturePool) site.texturePool = sceneObject->AddComponent<TexturePool>();
  if (windTex) windTex->Destroy();
  if (glm::any(glm::lessThan(size, Vec3Int(1))) ||
      site.corners.size() != static_cast<size_t>(size.x * size.y * size.z)) {
    // An island whose voxel space was never handed over keeps still air rather than failing, and
    // shows it, so that no other island's wind is drawn on it.
    Log::Warning("The wind of '{}' has no voxel space to blow through", Name());
    size = Vec3Int(0);
    windTex = std::make_unique<Fake3dTex>(Vec3(1), Color(0.5f, 0.5f, 0.5f, 1), site.texturePool);
    co_return;
  }
  windTex = std::make_unique<Fake3dTex>(Vec3(size), Color(0.5f, 0.5f, 0.5f, 1), site.texturePool);
  windOffset = (Vec3(size) - Vec3(1)) / -2.0f;
  windOffset.y = -0.5f;

  const float r = site.fogRadius;
  const float height = static_cast<float>(size.y) + 2;
  const Vec3 boxSize(2 * r, height, 2 * r);
  const Vec3 boxMin = Vec3(0, height * 0.5f - 0.5f, 0) - boxSize * 0.5f;
  wind2World = TranslationMatrix(boxMin) * ScaleMatrix(boxSize);
  world2Wind = Inverse(wind2World);

  nodes.assign(site.corners.size(), nullptr);
  nodeList.clear();
  links.clear();
  nodeRoom.clear();
  nodeRoom.reserve(std::ranges::count_if(
      site.corners, [](const Site::Corner& corner) { return corner.coverage < 1; }));
  for (size_t i = 0; i < site.corners.size(); ++i) {
    const Site::Corner& corner = site.corners[i];
    if (corner.coverage >= 1) continue;
    Node& node = nodeRoom.emplace_back();
    node.pos = Vec3(corner.pos);
    node.coverage = corner.coverage;
    node.amount = 1 - corner.coverage;
    nodes[i] = &node;
    nodeList.push_back(&node);
  }
  links.reserve(nodeList.size() * kLinkOffsets.size());
  for (Node* node : nodeList) {
    LinkNode(*node);
    co_yield {};
  }
}

void Wind::LinkNode(Node& node) {
  for (const Vec3& d : kLinkOffsets) {
    const Vec3 p = node.pos + d;
    if (p.y < 0 || p.y >= static_cast<float>(size.y)) continue;
    const float wx = std::fmod(p.x + static_cast<float>(size.x), static_cast<float>(size.x));
    const float wz = std::fmod(p.z + static_cast<float>(size.z), static_cast<float>(size.z));
    const Vec3Int wrapped(static_cast<int>(wx), static_cast<int>(p.y), static_cast<int>(wz));
    Node* neighbour = nodes.at(CellIndex(wrapped));
    if (!neighbour) continue;
    if (node.coverage > 0 && neighbour->coverage > 0 &&
        HouseBetween(node.pos + windOffset, d, Length(d) * 0.5f)) {
      continue;
    }
    Link& link = links.emplace_back(&node, neighbour, d);
    link.edge = Vec3(wrapped) != p;
    if (!link.edge && site.coverageLinear) {
      link.coverage = site.coverageLinear(node.pos + d * 0.5f + windOffset);
    }
    node.pipes.push_back({true, &link});
    neighbour->pipes.push_back({false, &link});
  }
}

Routine<GenInfo> Wind::UpdateWind() {
  const size_t linkCount = links.size();
  const size_t nodeCount = nodeList.size();
  const Vec3 n = Normalized(windDir);
  for (Link& link : links) {
    const float height = link.node0->pos.y / static_cast<float>(size.y);
    link.flow = engine::Lerp(0.5f, 1.5f, height) * Dot(link.dir, n) * 0.5f;
  }

  // The passes run over flat arrays, layer by layer, the nodes by their place in `nodeList`, and
  // the results go back to the nodes and links once the air has settled. Each sum is taken in the
  // same order as it would be over the objects themselves, so the flow comes out the same to the
  // bit. Padded to whole fours: the link past a layer's last keeps a flow of 0 for the nodes'
  // padding, and the nodes past its last hold nothing.
  // `nodeList` is `nodeRoom` in its order.
  const auto place = [this](const Node* node) {
    return static_cast<uint32_t>(node - nodeRoom.data());
  };
  std::vector<Layer> layers;
  std::vector<uint32_t> layerOf(nodeCount);
  std::vector<uint32_t> local(nodeCount);
  {
    std::map<float, uint32_t> byHeight;
    for (size_t i = 0; i < nodeCount; ++i) {
      byHeight.try_emplace(nodeRoom[i].pos.y, static_cast<uint32_t>(byHeight.size()));
    }
    // A link between heights would join their layers: then all the air is one.
    const bool flat = std::ranges::all_of(
        links, [](const Link& link) { return link.node0->pos.y == link.node1->pos.y; });
    layers.resize(flat ? byHeight.size() : std::min<size_t>(byHeight.size(), 1));
    for (size_t i = 0; i < nodeCount; ++i) {
      layerOf[i] = flat ? byHeight[nodeRoom[i].pos.y] : 0;
      Layer& layer = layers[layerOf[i]];
      local[i] = static_cast<uint32_t>(layer.nodes.size());
      layer.nodes.push_back(static_cast<uint32_t>(i));
    }
  }
  for (size_t i = 0; i < linkCount; ++i) {
    layers[layerOf[place(links[i].node0)]].links.push_back(static_cast<uint32_t>(i));
  }
  for (Layer& layer : layers) {
    const size_t count = layer.nodes.size();
    layer.flowing.resize(layer.links.size());
    layer.flow.assign(LanesFor(layer.links.size() + 1), 0);
    layer.keep.assign(LanesFor(layer.links.size()), 0);
    layer.coverage.assign(LanesFor(count), 0);
    layer.amount.assign(layer.coverage.size(), 0);
    layer.delta.assign(layer.coverage.size(), 0);
    layer.pressure.assign(layer.coverage.size(), 0);
    for (size_t n = 0; n < count; ++n) {
      const Node& node = nodeRoom[layer.nodes[n]];
      layer.coverage[n] = node.coverage;
      layer.amount[n] = node.amount;
      layer.delta[n] = node.delta;
      layer.pressure[n] = layer.coverage[n] + layer.amount[n];
    }
    for (size_t k = 0; k < layer.links.size(); ++k) {
      const Link& link = links[layer.links[k]];
      layer.flowing[k] = {local[place(link.node0)], local[place(link.node1)], 1 - link.coverage,
                          link.length};
      layer.flow[k] = link.flow;
      layer.keep[k] = link.edge ? -1 : 0;
    }
    // A node sums its own shares, so that a pass over the links writes nothing but their flows.
    layer.shares.emplace(layer.flowing, count, static_cast<uint32_t>(layer.links.size()));
  }
  co_yield {};

  // The air has settled after the first pass in which no cell of any layer gained more than
  // `kSettled`. Each layer, side by side, runs on to its own next settled pass; no layer can pass
  // the first pass in which all have settled, so the furthest of them is the next candidate, and
  // the others are brought up to it. All settled there ends the relaxation.
  int least = 1;
  for (;;) {
    SideBySide(layers.size(), 1, [&](size_t begin, size_t end) {
      for (size_t l = begin; l < end; ++l) layers[l].RunTo(least, kMaxIterations);
    });
    co_yield {"Simulating Wind"};
    int furthest = 0;
    for (const Layer& layer : layers) furthest = std::max(furthest, layer.passes);
    const bool together = std::ranges::all_of(
        layers, [furthest](const Layer& layer) { return layer.passes == furthest; });
    const bool settled =
        std::ranges::all_of(layers, [](const Layer& layer) { return layer.Settled(); });
    if (layers.empty() || (together && (settled || furthest >= kMaxIterations))) {
      iterationCount = layers.empty() ? 1 : furthest;
      if (!settled) Log::Warning("The wind did not settle in {} passes", kMaxIterations);
      break;
    }
    least = together ? furthest + 1 : furthest;
  }
  for (const Layer& layer : layers) {
    for (size_t k = 0; k < layer.links.size(); ++k) links[layer.links[k]].flow = layer.flow[k];
    for (size_t n = 0; n < layer.nodes.size(); ++n) {
      Node& node = nodeRoom[layer.nodes[n]];
      node.amount = layer.amount[n];
      node.delta = layer.delta[n];
    }
  }
  for (size_t i = 0; i < nodeCount; ++i) {
    Node& node = nodeRoom[i];
    node.flow = Vec3(0);
    for (const Pipe& pipe : node.pipes) {
      if (pipe.Flow() > 0) node.flow += pipe.Dir() * pipe.Flow() * (1 - pipe.link->coverage);
    }
  }
  co_yield {};
}

void Wind::ApplyWindTexture() {
  // Still air stays still.
  if (!windTex || glm::any(glm::lessThan(size, Vec3Int(1)))) return;
  windTex->SetAllPixels(EncodeWind(Normalized(windDir)));
  vectors.assign(
      static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * static_cast<size_t>(size.z),
      Vec3(0));
  for (size_t i = 0; i < nodes.size(); ++i) {
    Color color(0.5f, 0.5f, 0.5f, 0);
    if (const Node* node = nodes[i]) {
      vectors.at(CellIndex(Vec3Int(node->pos))) = node->flow;
      color = EncodeWind(node->flow);
    }
    windTex->SetPixel(site.corners[i].pos, color);
  }
  windTex->ApplyPixels();
}

void Wind::ApplyWindMatrix() const {
  staticWind2World = wind2World;
  staticWorld2Wind = world2Wind;
  ShaderGlobals().SetMatrix(kTex2WorldId, wind2World);
  ShaderGlobals().SetMatrix(kWorld2TexId, world2Wind);
}

void Wind::ForceSimulate() {
  UpdateWind().Finish();
  ApplyWindTexture();
}

Vec3 Wind::GetWindDirectionLinear(Vec3 worldPos) const {
  if (vectors.empty()) return Vec3(0);
  const Vec3 v = worldPos - windOffset;
  const Vec3 floor = glm::floor(v);
  const Vec3 t = v - floor;
  const Vec3Int top = size - Vec3Int(1);
  const Vec3Int i0 = glm::clamp(Vec3Int(floor), Vec3Int(0), top);
  const Vec3Int i1 = glm::min(i0 + Vec3Int(1), top);
  // Each axis's two cells and their weights, taken below in the corners' order.
  const float wx[2] = {1 - t.x, t.x}, wy[2] = {1 - t.y, t.y}, wz[2] = {1 - t.z, t.z};
  const int xs[2] = {i0.x, i1.x}, ys[2] = {i0.y, i1.y}, zs[2] = {i0.z, i1.z};
  const Vec3* cells = vectors.data();
  Vec3 sum(0);
  for (int corner = 0; corner < 8; ++corner) {
    const int hx = corner & 1, hy = (corner >> 1) & 1, hz = (corner >> 2) & 1;
    const float weight = wx[hx] * wy[hy] * wz[hz];
    sum += cells[CellIndex(Vec3Int(xs[hx], ys[hy], zs[hz]))] * weight;
  }
  return sum;
}

Vec3 Wind::GetWindLinear(Vec3 worldPos) const {
  return GetWindDirectionLinear(worldPos) * GlobalWindSpeed();
}

Vec3 Wind::GetWindPoint(Vec3 worldPos) const {
  if (vectors.empty()) return Vec3(0);
  const Vec3Int cell =
      glm::clamp(Vec3Int(ExtraMath::Round(worldPos - windOffset)), Vec3Int(0), size - Vec3Int(1));
  return vectors[CellIndex(cell)] * GlobalWindSpeed();
}

float Wind::GlobalWindSpeed() {
  const Ref<WorldWind> world = WorldWind::Instance();
  return world ? world->WindSpeed() : WorldWind::minWindSpeed;
}

Routine<GenInfo> Wind::OnIslandFirstEnter(Ref<Island> island) {
  if (site.corners.empty() && island && island->vavuvOpace) {
    const Ref<Fog> fog = island->GetComponentInChildren<Fog>(Inactive::Include);
    site = MakeWindSite(island->vavuvOpace, IslandHouses(island),
                        fog && fog->maxRad() > 0 ? fog->maxRad() : site.fogRadius);
    site.texturePool = IslandTexturePool(island);
  }
  windDir = GetBestWindDir();
  auto setup = Setup();
  while (setup.Step()) co_yield {"Creating wind space"};
  auto relax = UpdateWind();
  while (relax.Step()) co_yield {"Simulating Wind"};
  ApplyWindTexture();
  settled = true;
  co_yield {"Wind"};
  // The houses' smoke came ahead of the wind in the island's order and waited for it.
  std::vector<Ref<WindSmoke>> waiting = std::move(waitingSmoke);
  waitingSmoke.clear();
  for (const Ref<WindSmoke>& smoke : waiting) {
    if (!smoke) continue;
    Routine<GenInfo> trace = smoke->OnIslandFirstEnter(island);
    while (trace.Step()) co_yield trace.Current();
  }
}

Routine<GenInfo> Wind::OnIslandEnter(Ref<Island>) {
  if (windTex) ShaderGlobals().SetTexture(kWindTexId, windTex->texture);
  ShaderGlobals().SetVector(kWindDirId, Vec4(windDir, 0));
  ApplyWindMatrix();
  if (const Ref<WorldWind> world = WorldWind::Instance()) world->Reset();
  SetEnabled(true);
  co_yield {"Wind"};
}

Routine<GenInfo> Wind::OnIslandLeave(Ref<Island>) {
  SetEnabled(false);
  StopAllRoutines();
  co_yield {};
}

void Wind::OnIslandDestroyEntered(Ref<Island>) {
  if (windTex) windTex->Destroy();
  windTex.reset();
}

}  // namespace skerwind
