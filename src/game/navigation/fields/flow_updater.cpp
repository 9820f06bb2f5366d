#include "game/navigation/fields/flow_updater.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "game/navigation/mesh/navigation_mesh.h"

namespace skerwind::triflow {

Updater::Updater(const NavigationMesh& mesh, std::string name, Color color)
    : flowField(mesh), color(color), islandName(std::move(name)), navMesh(&mesh), handBack(mesh) {}

void Updater::Clear() {
  flowField.Clear();
  pendingAdditions.clear();
  handBackFresh = false;
}

void Updater::ExtractResults(FlowField& results) {
  if (std::exchange(handBackFresh, false)) {
    results.SwapContents(handBack);
  } else {
    results.CopyFrom(flowField);
  }
}

void Updater::SetPendingAdditions(const std::vector<Addition>& additions, int count) {
  pendingAdditions.clear();
  if (count <= 0) return;
  pendingAdditions.reserve(count);
  pendingAdditions.insert(pendingAdditions.end(), additions.begin(), additions.begin() + count);
}

void Updater::TakePendingAdditions(std::vector<Addition>& additions, int count) {
  pendingAdditions.swap(additions);
  const auto kept = static_cast<size_t>(std::max(count, 0));
  if (pendingAdditions.size() > kept)
    pendingAdditions.erase(pendingAdditions.begin() + static_cast<std::ptrdiff_t>(kept),
                           pendingAdditions.end());
}

void Updater::Update() {
  handBackFresh = false;
  const NavigationMesh* mesh = navMesh;
  if (mesh == nullptr) return;
  Decay(*mesh);
  ProcessPendingAdds();
  Propagate(*mesh);
  ApplyChanges(*mesh);
  handBackFresh = true;
}

void Updater::Decay(const NavigationMesh& mesh) {
  const Data empty = Data::Empty();
  Content* contents = flowField.flowContents.data();
  for (size_t i = 0, count = mesh.verts.size(); i < count; ++i) {
    contents[i].Decay(FlowField::kMaxDistance, kDecay, empty);
  }
}

void Updater::ProcessPendingAdds() {
  for (const Addition& addition : pendingAdditions) {
    // A copy works out the place, so that the record taken into the field stays as reported.
    const NavPos place = addition.data.navPos;
    const Tri* tri = place.GetTri();
    if (tri == nullptr) continue;
    const Vec3 b = place.Bary();
    const Vec3 at = place.Pos();
    for (int i = 0; i < 3; ++i) {
      const Vert* v = tri->verts[i];
      // A report from another mesh would read past this field's vertices.
      Content& c = flowField.flowContents.at(v->index);
      const float d = Distance(at, v->pos) + addition.data.distance;
      if (d < c.newDistance) {
        c.distance = c.newDistance = d;
        c.data = c.newData = addition.data;
        c.occupied = true;
        c.direction = c.inVector = at - v->pos;
      }
      c.amount = Lerp(c.amount, FlowField::kScale, b[i] * addition.data.amount);
    }
  }
}

void Updater::Propagate(const NavigationMesh& mesh) {
  // The mesh's links hold each vertex's pipes side by side, in the order of its `pipes`: a vertex
  // reached at the same distance over two of them takes the record of the first. Only the step
  // before is read, so the order of the vertices makes no difference.
  Content* contents = flowField.flowContents.data();
  const NavigationMesh::Link* links = mesh.flowLinks.data();
  const uint32_t* starts = mesh.flowLinkStart.data();
  const size_t count = mesh.verts.size();
  if (mesh.flowLinkStart.size() != count + 1) return;
  // A vertex takes the record of its nearest neighbour once that is known, rather than that of
  // each nearer one met on the way.
  constexpr uint32_t kNone = UINT32_MAX;
  for (size_t in = 0; in < count; ++in) {
    Content& a = contents[in];
    if (a.occupied) continue;
    uint32_t nearest = kNone;
    for (uint32_t k = starts[in], end = starts[in + 1]; k < end; ++k) {
      const NavigationMesh::Link& link = links[k];
      const float d = contents[link.out].distance + link.length;
      if (d < a.newDistance) {
        a.newDistance = d;
        nearest = link.out;
      }
    }
    if (nearest == kNone) continue;
    a.newData = contents[nearest].data;
    a.inVector = mesh.verts[nearest]->pos - mesh.verts[in]->pos;
  }
  for (size_t at = 0; at < count; ++at) {
    Content& c = contents[at];
    c.direction = Vec3(0);
    for (uint32_t k = starts[at], end = starts[at + 1]; k < end; ++k) {
      const NavigationMesh::Link& link = links[k];
      const Content& o = contents[link.out];
      if (!c.Comparable(o)) continue;
      const float t = std::clamp(c.newDistance - o.newDistance, -link.length, link.length);
      c.direction += link.dir * (t * link.weight) / link.length;
    }
  }
}

void Updater::ApplyChanges(const NavigationMesh& mesh) {
  // Each vertex goes to the copy for the main thread as it settles: one walk over the field,
  // not a second one to copy it whole. The copy is only sampled, so the record that a step works
  // out (`newData`) is not written to it; it is set again before every use.
  const size_t total = flowField.flowContents.size();
  if (handBack.flowContents.size() != total) handBack.flowContents.resize(total);
  Content* contents = flowField.flowContents.data();
  Content* back = handBack.flowContents.data();
  const size_t count = std::min(mesh.verts.size(), total);
  for (size_t i = 0; i < count; ++i) {
    Content& c = contents[i];
    c.distance = c.newDistance;
    c.data = c.newData;
    Content& b = back[i];
    b.direction = c.direction;
    b.distance = b.newDistance = c.distance;
    b.amount = c.amount;
    b.occupied = c.occupied;
    b.data = c.data;
    b.inVector = c.inVector;
  }
  std::copy(contents + count, contents + total, back + count);
}

}  // namespace skerwind::triflow
