#include "game/navigation/mesh/navigation_mesh.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/gfx/mesh.h"
#include "game/foundation/debug/extra_gizmos.h"
#include "game/foundation/threads/side_by_side.h"
#include "game/navigation/mesh/spread_distance.h"

namespace skerwind {

DECLARE(NavigationMesh) { FIELDS(grass); }

void NavigationMesh::OnDrawGizmos() {
  if (gizmoMode != GizmoMode::Weight) return;
  Gizmos::matrix = ExtraGizmos::CloserToCameraMatrix() * transform->LocalToWorld();
  Gizmos::color = kWhite;
  DrawPipeWeights();
}

void NavigationMesh::DrawPipeWeights() const {
  for (const Vert* vert : verts)
    for (const Pipe* pipe : vert->pipes)
      Gizmos::DrawRay(vert->pos, pipe->Dir() * pipe->weight * kPipeRayScale);
}

namespace {

// Input points closer than 0.01 become one vertex; edges match by their midpoints alike.
constexpr float kWeldSqr = 1e-4f;
/// Vertices or triangles that a thread sets up at a time where they are set up side by side.
constexpr size_t kElementsARange = 512;

/// Finds the first-made element within the weld distance of a point, as a scan of the list in
/// order would, without scanning it: elements are filed by cells twice as wide as that distance,
/// each cell's in a chain from its slot of an open-addressed table, so that a look-up allocates
/// nothing. A point's matches lie in the cells that the weld distance reaches from it on each
/// axis, two at the most; the look-up reaches half as far again, clear of any rounding.
template <class Element>
class WeldGrid {
 public:
  explicit WeldGrid(size_t expected) {
    size_t slots = 64;
    while (slots < expected * 2) slots *= 2;
    keys.assign(slots, kFree);
    heads.assign(slots, -1);
    elements.reserve(expected);
    next.reserve(expected);
  }

  Element* Find(Vec3 p) const {
    const Vec3 reach(1.5f * std::sqrt(kWeldSqr));
    const Vec3Int low = Cell(p - reach);
    const Vec3Int high = Cell(p + reach);
    Element* best = nullptr;
    for (int x = low.x; x <= high.x; ++x) {
      for (int y = low.y; y <= high.y; ++y) {
        for (int z = low.z; z <= high.z; ++z) {
          const uint64_t key = Key(Vec3Int(x, y, z));
          const size_t slot = SlotOf(key);
          if (keys[slot] != key) continue;
          for (int k = heads[slot]; k >= 0; k = next[k]) {
            Element* e = elements[k];
            if (SqrDistance(e->pos, p) < kWeldSqr && (!best || e->index < best->index)) best = e;
          }
        }
      }
    }
    return best;
  }

  void Add(Element* e) {
    if ((elements.size() + 1) * 2 > keys.size()) Grow();
    const uint64_t key = Key(Cell(e->pos));
    const size_t slot = SlotOf(key);
    keys[slot] = key;
    next.push_back(heads[slot]);
    heads[slot] = static_cast<int>(elements.size());
    elements.push_back(e);
  }

 private:
  /// Keys take 63 bits, so none is all ones.
  static constexpr uint64_t kFree = ~uint64_t(0);

  static Vec3Int Cell(Vec3 p) { return Vec3Int(glm::floor(p / (2 * std::sqrt(kWeldSqr)))); }
  static uint64_t Key(Vec3Int c) {
    constexpr uint64_t kMask = (1u << 21) - 1;
    return (static_cast<uint64_t>(c.x) & kMask) | ((static_cast<uint64_t>(c.y) & kMask) << 21) |
           ((static_cast<uint64_t>(c.z) & kMask) << 42);
  }
  /// The key's slot, or the free slot where it would go.
  size_t SlotOf(uint64_t key) const {
    const size_t mask = keys.size() - 1;
    size_t slot = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (keys[slot] != key && keys[slot] != kFree) slot = (slot + 1) & mask;
    return slot;
  }
  void Grow() {
    const std::vector<uint64_t> oldKeys =
        std::exchange(keys, std::vector<uint64_t>(keys.size() * 2, kFree));
    const std::vector<int> oldHeads = std::exchange(heads, std::vector<int>(keys.size(), -1));
    for (size_t i = 0; i < oldKeys.size(); ++i) {
      if (oldKeys[i] == kFree) continue;
      const size_t slot = SlotOf(oldKeys[i]);
      keys[slot] = oldKeys[i];
      heads[slot] = oldHeads[i];
    }
  }

  std::vector<uint64_t> keys;
  std::vector<int> heads;  ///< Each slot's newest element, or -1.
  std::vector<Element*> elements;
  std::vector<int> next;  ///< Each element's older neighbour in its cell, or -1.
};

Ref<NavigationMesh>& CurrentMesh() {
  static Ref<NavigationMesh> mesh;
  return mesh;
}

}  // namespace

/// The elements of a build in progress; they reach the mesh only when it succeeds.
struct NavigationMesh::Build {
  Storage made;
  std::vector<Tri*> tris;
  std::vector<Vert*> verts;
  std::vector<Edge*> edges;
  std::vector<Tri*> removed;
  bool broken = false;  ///< A vertex could not be set up again after the pruning.
};

void NavigationMesh::Storage::Release() {
  for (auto& edge : edges) {
    for (Pipe* pipe : edge->pipes) {
      if (pipe) pipe->Release();
    }
  }
  for (auto& tri : tris) tri->Release();
  for (auto& vert : verts) vert->Release();
  for (auto& edge : edges) edge->Release();
  verts.clear();
  tris.clear();
  edges.clear();
}

Routine<GenInfo> NavigationMesh::Setup(std::vector<Vec3> positions, std::vector<int> indices,
                                       GroundProbe groundProbe) {
  Build build;
  footprints.Clear();
  const bool island = static_cast<bool>(groundProbe);

  WorkSlice slice;
  std::vector<Vert*> lookup(positions.size());
  WeldGrid<Vert> vertGrid(positions.size());
  for (size_t j = 0; j < positions.size(); ++j) {
    const Vec3 p = positions[j] - Vec3(0, kAuthoredLift, 0);
    if (Vert* found = vertGrid.Find(p)) {
      lookup[j] = found;
    } else {
      auto& vert = build.made.verts.emplace_back(std::make_unique<Vert>(p));
      vert->index = static_cast<uint16_t>(build.verts.size());
      build.verts.push_back(vert.get());
      vertGrid.Add(vert.get());
      lookup[j] = vert.get();
    }
    if (slice.Spend()) co_yield {"navmesh vert"};
  }

  WeldGrid<Edge> edgeGrid(indices.size());
  for (size_t j = 0; j + 2 < indices.size(); j += 3) {
    auto& tri = build.made.tris.emplace_back(std::make_unique<Tri>());
    tri->navigationMesh = this;
    tri->index = static_cast<uint16_t>(j / 3);
    build.tris.push_back(tri.get());
    for (int k = 0; k < 3; ++k) {
      Vert* a = lookup.at(indices[j + k]);
      Vert* b = lookup.at(indices[j + (k + 1) % 3]);
      tri->verts[k] = a;
      a->tris.push_back(tri.get());
      const Vec3 middle = (a->pos + b->pos) * 0.5f;
      Edge* edge = edgeGrid.Find(middle);
      if (edge) {
        edge->border = false;
        edge->tris[1] = tri.get();
      } else {
        edge = build.made.edges.emplace_back(std::make_unique<Edge>(a, b)).get();
        edge->index = static_cast<uint16_t>(build.edges.size());
        edge->tris[0] = tri.get();
        build.edges.push_back(edge);
        edgeGrid.Add(edge);
      }
      tri->edges[(k + 2) % 3] = edge;
    }
    if (slice.Spend()) co_yield {"navmesh tri"};
  }

  for (Edge* edge : build.edges) {
    edge->Setup();
    if (slice.Spend()) co_yield {"EdgeList.Setup"};
  }
  // A triangle's set-up and a vertex's fan each write only their own, from the edges as they
  // stand, so both are made side by side.
  SideBySide(build.tris.size(), kElementsARange, [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) build.tris[i]->Setup();
  });
  co_yield {"VertList.Setup2"};
  // The border edges' casts for the ground below their lips read only the triangles and the
  // colliders, so they are cast side by side, all but the first, which brings the colliders up
  // to date for the casts here.
  std::vector<int8_t> ground(build.edges.size(), -1);
  if (groundProbe) {
    std::vector<std::pair<size_t, std::array<Vec3, 2>>> rays;
    for (size_t i = 0; i < build.edges.size(); ++i) {
      if (const std::optional<std::array<Vec3, 2>> ray = build.edges[i]->CliffRay()) {
        rays.emplace_back(i, *ray);
      }
    }
    const auto cast = [&](size_t k) {
      ground[rays[k].first] = groundProbe(rays[k].second[0], rays[k].second[1]) ? 1 : 0;
    };
    if (!rays.empty()) cast(0);
    SideBySide(rays.size() - std::min<size_t>(rays.size(), 1), 16, [&](size_t begin, size_t end) {
      for (size_t k = begin; k < end; ++k) cast(k + 1);
    });
    co_yield {"EdgeList.Setup2"};
  }
  for (size_t i = 0; i < build.edges.size(); ++i) {
    build.edges[i]->Setup2(ground[i] < 0 ? std::nullopt : std::optional<bool>(ground[i] == 1));
    if (slice.Spend()) co_yield {"EdgeList.Setup2"};
  }
  std::vector<uint8_t> fanned(build.verts.size());
  SideBySide(build.verts.size(), kElementsARange, [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) fanned[i] = build.verts[i]->Setup2();
  });
  if (std::ranges::find(fanned, 0) != fanned.end()) {
    build.made.Release();
    co_yield {"VertList.Setup2", GenInfo::Mode::broken};
    co_return;
  }
  co_yield {"VertList.Setup2"};

  co_await SpreadFromBorder(build.verts, &Vert::distanceToCliff, "Calulating cliff distance");
  co_await SpreadFromBorder(build.verts, &Vert::distanceToWall, "Calulating wall distance");

  onIsland = island;
  // Nothing walkable at all gives nothing to keep.
  if (build.tris.empty()) build.broken = true;
  if (island && !build.broken) co_await KeepLargestPiece(build);
  if (build.broken) {
    build.made.Release();
    co_yield {"Navmesh: nothing to keep", GenInfo::Mode::broken};
    co_return;
  }

  co_yield {"pre-reachables"};
  onReachables(build.tris);
  co_yield {"post-reachables"};
  Finish(build);
}

Routine<GenInfo> NavigationMesh::SpreadFromBorder(std::vector<Vert*> verts, float Vert::* distance,
                                                  GenInfo::Literal label) {
  std::erase_if(verts, [distance](const Vert* v) { return v->*distance != 0; });
  auto spread = SpreadDistance(
      verts, [distance](const Vert* v) { return v->*distance; },
      [distance](Vert* v, float d) { v->*distance = d; });
  while (spread.Step()) co_yield {label};
}

Routine<GenInfo> NavigationMesh::KeepLargestPiece(Build& build) {
  const size_t total = build.tris.size();
  WorkSlice slice;
  std::vector<bool> taken(total, false);
  // Until the end of the build a triangle's index is its place in the input.
  auto number = [](const Tri* t) { return static_cast<size_t>(t->index); };

  std::vector<std::vector<Tri*>> pieces;
  std::vector<Tri*> left = build.tris;
  for (Tri* first : left) {
    if (taken[number(first)]) continue;
    std::vector<Tri*>& piece = pieces.emplace_back();
    piece.push_back(first);
    taken[number(first)] = true;
    for (size_t i = 0; i < piece.size(); ++i) {
      for (Tri* next : piece[i]->tris) {
        if (next == nullptr || taken[number(next)]) continue;
        piece.push_back(next);
        taken[number(next)] = true;
      }
    }
    if (slice.Spend(piece.size())) co_yield {"Sorting reachability"};
  }
  co_yield {"Navmesh: Island pt1"};

  std::ranges::stable_sort(pieces, std::greater{}, &std::vector<Tri*>::size);
  build.tris = pieces[0];
  std::ranges::stable_sort(build.tris, {}, [](const Tri* t) { return t->pos.y; });
  build.removed.clear();
  for (size_t i = 1; i < pieces.size(); ++i) {
    build.removed.insert(build.removed.end(), pieces[i].begin(), pieces[i].end());
    if (slice.Spend()) co_yield {};
  }
  reachRatio = static_cast<float>(total - build.removed.size()) / static_cast<float>(total);
  co_yield {"pre-unreachables"};
  onUnreacables(build.removed);
  co_yield {"post-unreachables"};

  // What is kept is marked by the elements' indices, which are still their places as made.
  build.verts.clear();
  build.edges.clear();
  std::vector<bool> keptVerts(build.made.verts.size()), keptEdges(build.made.edges.size());
  const auto keep = [](std::vector<bool>& kept, size_t index) {
    if (kept[index]) return false;
    kept[index] = true;
    return true;
  };
  for (Tri* tri : build.tris) {
    for (int k = 0; k < 3; ++k) {
      if (keep(keptVerts, tri->verts[k]->index)) build.verts.push_back(tri->verts[k]);
      if (keep(keptEdges, tri->edges[k]->index)) build.edges.push_back(tri->edges[k]);
    }
    if (slice.Spend()) co_yield {"removedTris.AddRange"};
  }

  // A kept vertex that touches a dropped piece would lead searches into it; forget those links,
  // then walk what is left of its fan again, so that its order and weights hold once more.
  if (!build.removed.empty()) {
    std::vector<bool> keptTris(total);
    for (const Tri* tri : build.tris) keptTris[number(tri)] = true;
    for (Vert* vert : build.verts) {
      const size_t links = vert->tris.size() + vert->pipes.size();
      std::erase_if(vert->tris, [&](const Tri* t) { return !keptTris[number(t)]; });
      std::erase_if(vert->pipes, [&](const Pipe* p) { return !keptEdges[p->edge->index]; });
      if (vert->tris.size() + vert->pipes.size() == links) continue;
      if (!vert->Setup2()) {
        build.broken = true;
        co_return;
      }
      co_yield {"VertList.Setup2"};
    }
  }
}

void NavigationMesh::Finish(Build& build) {
  for (size_t i = 0; i < build.tris.size(); ++i) build.tris[i]->index = static_cast<uint16_t>(i);
  for (size_t i = 0; i < build.verts.size(); ++i) build.verts[i]->index = static_cast<uint16_t>(i);
  for (size_t i = 0; i < build.edges.size(); ++i) build.edges[i]->index = static_cast<uint16_t>(i);

  bounds = Bounds(build.verts[0]->pos, Vec3(0));
  pipes.clear();
  for (auto vert = build.verts.rbegin(); vert != build.verts.rend(); ++vert) {
    bounds.Encapsulate((*vert)->pos);
    pipes.insert(pipes.end(), (*vert)->pipes.begin(), (*vert)->pipes.end());
  }
  flowLinks.clear();
  flowLinkStart.assign(1, 0);
  for (const Vert* vert : build.verts) {
    for (const Pipe* pipe : vert->pipes) {
      flowLinks.push_back({pipe->Dir(), pipe->edge->length, pipe->weight, pipe->OutVert()->index,
                           pipe->edge->border});
    }
    flowLinkStart.push_back(static_cast<uint32_t>(flowLinks.size()));
  }
  triCount = static_cast<int>(build.tris.size());
  vertCount = static_cast<int>(build.verts.size());
  edgeCount = static_cast<int>(build.edges.size());
  tris = std::move(build.tris);
  verts = std::move(build.verts);
  edges = std::move(build.edges);

  // Positions on an earlier build are stale now; its elements go.
  storage.Release();
  storage = std::move(build.made);
  active = true;
  onProcess(this);
}

Ref<NavigationMesh> NavigationMesh::Instance() { return CurrentMesh(); }
void NavigationMesh::SetInstance(Ref<NavigationMesh> mesh) { CurrentMesh() = mesh; }

Vert* NavigationMesh::GetClosestVert(Vec3 localPosition) const {
  Vert* best = nullptr;
  float bestDistance = 0;
  for (Vert* vert : verts) {
    const float d = SqrDistance(vert->pos, localPosition);
    if (best == nullptr || d < bestDistance) {
      best = vert;
      bestDistance = d;
    }
  }
  return best;
}

Ref<engine::Mesh> NavigationMesh::GetNewMesh(Ref<engine::Mesh> mesh) const {
  if (!mesh) mesh = CreateAsset<engine::Mesh>();
  std::vector<Vec3> positions;
  positions.reserve(verts.size());
  for (const Vert* vert : verts) positions.push_back(vert->pos);
  std::vector<int> corners;
  corners.reserve(tris.size() * 3);
  for (const Tri* tri : tris) {
    for (const Vert* corner : tri->verts) corners.push_back(corner->index);
  }
  mesh->SetVertices(positions);
  mesh->SetTriangles(corners);
  return mesh;
}

void NavigationMesh::Wipe() {
  onWipe(this);
  footprints.Clear();
  active = false;
  pipes.clear();
  flowLinks.clear();
  flowLinkStart.clear();
  tris.clear();
  verts.clear();
  edges.clear();
}

Vec3 NavigationMesh::LocalToWorld(Vec3 p) const { return transform->TransformPoint(p); }
Vec3 NavigationMesh::WorldToLocal(Vec3 p) const { return transform->InverseTransformPoint(p); }

void NavigationMesh::OnDestroy() {
  if (CurrentMesh().Get() == this) CurrentMesh() = {};
  storage.Release();
  pipes.clear();
  flowLinks.clear();
  flowLinkStart.clear();
  tris.clear();
  verts.clear();
  edges.clear();
  onUnreacables.Clear();
  onReachables.Clear();
  onWipe.Clear();
  onProcess.Clear();
}

}  // namespace skerwind
