#include "game/navigation/fields/flow_updater.h"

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

void Updater::Update() {
  handBackFresh = false;
  const NavigationMesh* mesh = navMesh;
  if (mesh == nullptr) return;
  Decay(*mesh);
  ProcessPendingAdds();
  Propagate(*mesh);
  ApplyChanges(*mesh);
  handBack.CopyFrom(flowField);
  handBackFresh = true;
}

void Updater::Decay(const NavigationMesh& mesh) {
  for (size_t i = 0; i < mesh.verts.size(); ++i) {
    flowField.flowContents[i].Decay(FlowField::kMaxDistance, kDecay);
  }
}

void Updater::ProcessPendingAdds() {
  for (const Addition& addition : pendingAdditions) {
    const Tri* tri = addition.navPos.GetTri();
    if (tri == nullptr) continue;
    const Vec3 b = addition.navPos.Bary();
    const Vec3 at = addition.navPos.Pos();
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
  auto& contents = flowField.flowContents;
  for (const Pipe* pipe : mesh.pipes) {
    Content& a = contents[pipe->InVert()->index];
    if (a.occupied) continue;
    const Content& b = contents[pipe->OutVert()->index];
    const float d = b.distance + pipe->edge->length;
    if (d < a.newDistance) {
      a.newDistance = d;
      a.newData = b.data;
      a.inVector = pipe->OutVert()->pos - pipe->InVert()->pos;
    }
  }
  for (const Vert* v : mesh.verts) {
    Content& c = contents[v->index];
    c.direction = Vec3(0);
    for (const Pipe* pipe : v->pipes) {
      const Content& o = contents[pipe->OutVert()->index];
      if (!c.Comparable(o)) continue;
      const float length = pipe->edge->length;
      const float t = std::clamp(c.newDistance - o.newDistance, -length, length);
      c.direction += pipe->Dir() * (t * pipe->weight) / length;
    }
  }
}

void Updater::ApplyChanges(const NavigationMesh& mesh) {
  for (size_t i = 0; i < mesh.verts.size(); ++i) {
    Content& c = flowField.flowContents[i];
    c.distance = c.newDistance;
    c.data = c.newData;
  }
}

}  // namespace skerwind::triflow
