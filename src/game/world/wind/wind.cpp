#include "game/world/wind/wind.h"

#include <algorithm>
#include <cstring>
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

/// The nodes linked in one step of the set-up.
constexpr size_t kNodesAStep = 32;

/// The offsets to the +z, +x and diagonal neighbours, so that each pair is linked once.
constexpr std::array<Vec3, 4> kLinkOffsets{Vec3(0, 0, 1), Vec3(1, 0, -1), Vec3(1, 0, 0),
                                           Vec3(1, 0, 1)};

/// Four values worked out side by side, each lane as it would be alone, to the bit.
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int32_t __attribute__((vector_size(16)));
constexpr size_t kLanes = 4;

template <class Lane>
Lane Load(const void* at) {
  Lane lanes;
  std::memcpy(&lanes, at, sizeof lanes);
  return lanes;
}
template <class Lane>
void Store(void* at, Lane lanes) {
  std::memcpy(at, &lanes, sizeof lanes);
}

/// One horizontal layer of the air, laid out as its grid. Links join only neighbours of one
/// height, so a layer's air flows as it would with the others beside it; only the end of the
/// relaxation, when every cell of every layer has settled in the same pass, is common to all.
///
/// Each cell has a plane of its own in four arrays of links, one for each of `kLinkOffsets`: the
/// link that the cell's node makes that way, or none, whose flow stays 0. A row has a spare cell
/// before it and spares after it, and the grid a spare row on either side, so that the passes
/// read their neighbours without wrapping; what they read there is never kept. A node sums its
/// shares of the flows in the order of the links' places in the link list, as the whole grid's
/// pass always summed them: for a node inside the grid that order is the same everywhere (the
/// link from its -x -z neighbour, from its -z one, from its -x one, its own four, from its -x +z
/// one), and four nodes of a row are summed side by side. A node whose order is another, where
/// the grid wraps or a link is missing out of turn, is summed apart, share by share. A share of a
/// link that is missing is 0, and adding 0 to a sum that began at +0 leaves it as it was.
class Layer {
 public:
  /// `nodes` and `links` are the layer's places in the node and link lists, in their order.
  Layer(const Wind& wind, Vec3Int size, std::vector<uint32_t> nodes, std::vector<uint32_t> links)
      : nodes(std::move(nodes)),
        links(std::move(links)),
        width(static_cast<size_t>(size.x)),
        depth(static_cast<size_t>(size.z)),
        stride((width + 4 + kLanes - 1) / kLanes * kLanes),
        plane((depth + 2) * stride + kLanes) {
    const std::vector<Wind::Node*>& list = wind.NodeList();
    const std::vector<Wind::Link>& all = wind.Links();
    coverage.assign(plane, 0);
    amount.assign(plane, 0);
    delta.assign(plane, 0);
    pressure.assign(plane, 0);
    together.assign(plane, 0);
    flow.assign(kLinkOffsets.size() * plane, 0);
    keep.assign(flow.size(), -1);
    openness.assign(flow.size(), 0);
    length.assign(flow.size(), 1);
    std::vector<int32_t> nodeAt(plane, -1);
    for (size_t n = 0; n < this->nodes.size(); ++n) {
      const Wind::Node& node = *list[this->nodes[n]];
      const size_t cell = Cell(node.pos);
      nodeAt[cell] = static_cast<int32_t>(n);
      cells.push_back(static_cast<uint32_t>(cell));
      coverage[cell] = node.coverage;
      amount[cell] = node.amount;
      delta[cell] = node.delta;
      pressure[cell] = coverage[cell] + amount[cell];
    }
    // Each node's shares in the order of the links' places: taken from the first node of a link,
    // given to the second.
    std::vector<std::array<Share, 8>> shares(this->nodes.size());
    std::vector<uint8_t> shareCount(this->nodes.size(), 0);
    std::vector<bool> real(flow.size(), false);
    const auto share = [&](Vec3 pos, Share given) {
      const auto n = static_cast<size_t>(nodeAt[Cell(pos)]);
      shares[n][shareCount[n]++] = given;
    };
    for (const uint32_t place : this->links) {
      const Wind::Link& link = all[place];
      const auto way =
          static_cast<size_t>(std::ranges::find(kLinkOffsets, link.diff) - kLinkOffsets.begin());
      const auto slot = static_cast<uint32_t>(way * plane + Cell(link.node0->pos));
      slots.push_back(slot);
      flow[slot] = link.flow;
      keep[slot] = link.edge ? -1 : 0;
      openness[slot] = 1 - link.coverage;
      length[slot] = link.length;
      real[slot] = true;
      share(link.node0->pos, {slot, -1});
      share(link.node1->pos, {slot, 1});
    }
    std::vector<size_t> apart;
    for (size_t n = 0; n < this->nodes.size(); ++n) {
      const size_t cell = cells[n];
      const std::span<const Share> own(shares[n].data(), shareCount[n]);
      std::array<Share, 8> inTurn;
      size_t count = 0;
      for (const Share& s : InTurn(cell)) {
        if (real[s.slot]) inTurn[count++] = s;
      }
      if (std::ranges::equal(std::span<const Share>(inTurn.data(), count), own)) {
        together[cell] = -1;
        continue;
      }
      apart.push_back(n);
    }
    // The nodes summed apart go in fours, side by side, each lane as it would be alone. A lane
    // with fewer shares than another of its four takes shares of a spare cell's link, whose flow
    // stays 0, times -1; a lane past the last node works on a spare cell that no pass reads.
    firstOfFour.push_back(0);
    for (size_t four = 0; four < apart.size(); four += kLanes) {
      uint8_t most = 0;
      for (size_t a = four; a < std::min(four + kLanes, apart.size()); ++a) {
        most = std::max(most, shareCount[apart[a]]);
      }
      for (size_t lane = 0; lane < kLanes; ++lane) {
        const size_t a = four + lane;
        apartCells.push_back(static_cast<uint32_t>(a < apart.size() ? cells[apart[a]] : plane - 1));
      }
      for (uint8_t j = 0; j < most; ++j) {
        for (size_t lane = 0; lane < kLanes; ++lane) {
          const size_t a = four + lane;
          const bool has = a < apart.size() && j < shareCount[apart[a]];
          apartSlots.push_back(has ? shares[apart[a]][j].slot : 0);
          apartSigns.push_back(has ? shares[apart[a]][j].sign : -1.0f);
        }
      }
      firstOfFour.push_back(static_cast<uint32_t>(apartSlots.size() / kLanes));
    }
  }

  bool Settled() const { return passes > 0 && !(lastChange > Wind::kSettled); }

  /// Passes until at least `least` are done and the last settled this layer, or `most` are done.
  void RunTo(int least, int most) {
    while (passes < most && (passes < least || !Settled())) Pass();
  }
  int Passes() const { return passes; }

  /// Hands the flows and the air back to the links and nodes.
  void Return(std::vector<Wind::Link>& all, std::vector<Wind::Node>& room) const {
    for (size_t k = 0; k < links.size(); ++k) all[links[k]].flow = flow[slots[k]];
    for (size_t n = 0; n < nodes.size(); ++n) {
      Wind::Node& node = room[nodes[n]];
      node.amount = amount[cells[n]];
      node.delta = delta[cells[n]];
    }
  }

 private:
  struct Share {
    uint32_t slot;
    float sign;
    bool operator==(const Share&) const = default;
  };

  size_t Cell(Vec3 pos) const {
    return (static_cast<size_t>(pos.z) + 1) * stride + static_cast<size_t>(pos.x) + 1;
  }

  /// The shares of the node at `cell` in the order that the grid's inside gives them.
  std::array<Share, 8> InTurn(size_t cell) const {
    const auto at = [&](size_t way, size_t c) { return static_cast<uint32_t>(way * plane + c); };
    return {{{at(3, cell - stride - 1), 1},
             {at(0, cell - stride), 1},
             {at(2, cell - 1), 1},
             {at(0, cell), -1},
             {at(1, cell), -1},
             {at(2, cell), -1},
             {at(3, cell), -1},
             {at(1, cell + stride - 1), 1}}};
  }

  void Pass() {
    const float dt = ExtraMath::RemapValue(static_cast<float>(passes), 0, 500, 0.5f, 0.2f);
    const size_t row = stride;
    float* __restrict const flows = flow.data();
    const int32_t* __restrict const kept = keep.data();
    const float* __restrict const open = openness.data();
    const float* __restrict const lengths = length.data();
    float* __restrict const air = amount.data();
    float* __restrict const change = delta.data();
    float* __restrict const pressures = pressure.data();
    const float* __restrict const cover = coverage.data();
    const int32_t* __restrict const mine = together.data();
    // The flow of a link reads only the pressures, which change at the end of a pass. The four
    // ways in the order of `kLinkOffsets`: +z, +x -z, +x, +x +z.
    const size_t ahead[4] = {row, 1 - row, 1, row + 1};
    for (size_t z = 0; z < depth; ++z) {
      for (size_t x = 0; x < width; x += kLanes) {
        const size_t cell = (z + 1) * row + x + 1;
        const Lanes p0 = Load<Lanes>(&pressures[cell]);
        for (size_t way = 0; way < 4; ++way) {
          const size_t slot = way * plane + cell;
          const Lanes p1 = Load<Lanes>(&pressures[cell + ahead[way]]);
          const Lanes old = Load<Lanes>(&flows[slot]);
          const Lanes next =
              old * 0.99f + (p0 - p1) * Load<Lanes>(&open[slot]) / Load<Lanes>(&lengths[slot]) * dt;
          Store(&flows[slot], Load<LaneMask>(&kept[slot]) ? old : next);
        }
      }
    }
    Lanes most{};
    const float* f0 = flows;
    const float* f1 = flows + plane;
    const float* f2 = flows + 2 * plane;
    const float* f3 = flows + 3 * plane;
    for (size_t z = 0; z < depth; ++z) {
      for (size_t x = 0; x < width; x += kLanes) {
        const size_t cell = (z + 1) * row + x + 1;
        Lanes sum = Load<Lanes>(&change[cell]);
        sum += Load<Lanes>(&f3[cell - row - 1]);
        sum += Load<Lanes>(&f0[cell - row]);
        sum += Load<Lanes>(&f2[cell - 1]);
        sum -= Load<Lanes>(&f0[cell]);
        sum -= Load<Lanes>(&f1[cell]);
        sum -= Load<Lanes>(&f2[cell]);
        sum -= Load<Lanes>(&f3[cell]);
        sum += Load<Lanes>(&f1[cell + row - 1]);
        const LaneMask summed = Load<LaneMask>(&mine[cell]);
        const Lanes counted = summed ? sum : Lanes{};
        most = most < counted ? counted : most;
        const Lanes before = Load<Lanes>(&air[cell]);
        const Lanes after = before + sum * dt;
        Store(&air[cell], summed ? after : before);
        Store(&change[cell], summed ? Lanes{} : Load<Lanes>(&change[cell]));
        Store(&pressures[cell],
              summed ? Load<Lanes>(&cover[cell]) + after : Load<Lanes>(&pressures[cell]));
      }
    }
    for (size_t four = 0; four + 1 < firstOfFour.size(); ++four) {
      const uint32_t* c = &apartCells[four * kLanes];
      Lanes sum{change[c[0]], change[c[1]], change[c[2]], change[c[3]]};
      for (uint32_t j = firstOfFour[four]; j < firstOfFour[four + 1]; ++j) {
        const uint32_t* at = &apartSlots[j * kLanes];
        const Lanes shares{flows[at[0]], flows[at[1]], flows[at[2]], flows[at[3]]};
        sum += shares * Load<Lanes>(&apartSigns[j * kLanes]);
      }
      most = most < sum ? sum : most;
      for (size_t lane = 0; lane < kLanes; ++lane) {
        air[c[lane]] += sum[lane] * dt;
        change[c[lane]] = 0;
        pressures[c[lane]] = cover[c[lane]] + air[c[lane]];
      }
    }
    float largest = 0;
    for (size_t lane = 0; lane < kLanes; ++lane) largest = std::max(largest, most[lane]);
    lastChange = largest;
    ++passes;
  }

  std::vector<uint32_t> nodes;
  std::vector<uint32_t> links;
  size_t width;
  size_t depth;
  size_t stride;                ///< Cells from one row to the next.
  size_t plane;                 ///< Cells in the grid, its spares among them.
  std::vector<uint32_t> cells;  ///< Each node's cell.
  std::vector<uint32_t> slots;  ///< Each link's place in the arrays of links.
  std::vector<float> coverage;
  std::vector<float> amount;
  std::vector<float> delta;
  std::vector<float> pressure;
  std::vector<int32_t> together;  ///< All ones where the cell's node is summed in a row's four.
  std::vector<float> flow;
  std::vector<int32_t> keep;    ///< All ones for an edge, which keeps its flow, and for no link.
  std::vector<float> openness;  ///< One less the link's coverage.
  std::vector<float> length;
  std::vector<uint32_t> apartCells;   ///< The cells of the nodes summed apart, in fours.
  std::vector<uint32_t> firstOfFour;  ///< Where each four's shares begin, in fours.
  std::vector<uint32_t> apartSlots;   ///< A four's `j`th shares, one for each of its nodes.
  std::vector<float> apartSigns;
  int passes = 0;
  float lastChange = 0;  ///< The largest change of the last pass.
};

}  // namespace

DECLARE(Wind) {}

Wind::Wind() = default;
Wind::~Wind() = default;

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
  for (size_t i = 0; i < nodeList.size(); ++i) {
    LinkNode(*nodeList[i]);
    if ((i + 1) % kNodesAStep == 0) co_yield {};
  }
  co_yield {};
}

void Wind::LinkNode(Node& node) {
  for (const Vec3& d : kLinkOffsets) {
    const Vec3 p = node.pos + d;
    if (p.y < 0 || p.y >= static_cast<float>(size.y)) continue;
    // Whole coordinates, so wrapping them is exact.
    const Vec3Int at(p);
    const Vec3Int wrapped((at.x + size.x) % size.x, at.y, (at.z + size.z) % size.z);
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

  // The passes run over each layer's grid, and the results go back to the nodes and links once
  // the air has settled. Each sum is taken in the same order as it would be over the objects
  // themselves, so the flow comes out the same to the bit. Links join only nodes of one height.
  // `nodeList` is `nodeRoom` in its order.
  const auto place = [this](const Node* node) {
    return static_cast<size_t>(node - nodeRoom.data());
  };
  std::vector<std::vector<uint32_t>> nodesOf(static_cast<size_t>(size.y));
  std::vector<std::vector<uint32_t>> linksOf(nodesOf.size());
  for (size_t i = 0; i < nodeCount; ++i) {
    nodesOf[static_cast<size_t>(nodeRoom[i].pos.y)].push_back(static_cast<uint32_t>(i));
  }
  for (size_t i = 0; i < linkCount; ++i) {
    linksOf[static_cast<size_t>(nodeRoom[place(links[i].node0)].pos.y)].push_back(
        static_cast<uint32_t>(i));
  }
  std::vector<Layer> layers;
  for (size_t y = 0; y < nodesOf.size(); ++y) {
    if (!nodesOf[y].empty())
      layers.emplace_back(*this, size, std::move(nodesOf[y]), std::move(linksOf[y]));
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
    for (const Layer& layer : layers) furthest = std::max(furthest, layer.Passes());
    const bool together = std::ranges::all_of(
        layers, [furthest](const Layer& layer) { return layer.Passes() == furthest; });
    const bool settled =
        std::ranges::all_of(layers, [](const Layer& layer) { return layer.Settled(); });
    if (layers.empty() || (together && (settled || furthest >= kMaxIterations))) {
      iterationCount = layers.empty() ? 1 : furthest;
      if (!settled) Log::Warning("The wind did not settle in {} passes", kMaxIterations);
      break;
    }
    least = together ? furthest + 1 : furthest;
  }
  for (const Layer& layer : layers) layer.Return(links, nodeRoom);
  // Each node's wind gathers the flows that leave it, link by link in their order, as seen from
  // its end of each.
  for (Node& node : nodeRoom) node.flow = Vec3(0);
  for (const Link& link : links) {
    const float open = 1 - link.coverage;
    if (link.flow > 0) link.node0->flow += link.dir * link.flow * open;
    if (-link.flow > 0) link.node1->flow += -link.dir * -link.flow * open;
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
