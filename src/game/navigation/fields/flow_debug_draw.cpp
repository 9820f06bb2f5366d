/*
 * Turns the flow field into debug lines and the navigation mesh into a visible one. GLDraw makes
 * sure there is a field and a mesh, then the draw mode picks one drawer; each reads contents by
 * vertex index and takes its colours from RecordColor. The visualizer works apart from that:
 * OnCreate makes one mesh and gives it to the filter, Show fills that same mesh for an island, and
 * OnDestroy destroys it.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/lifetime.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/line_batch.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "game/gameflow/island/island.h"
#include "game/navigation/fields/flow_visualizer.h"
#include "game/navigation/fields/tri_flow_behaviour.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/units/agent.h"

// How developers see a faction's presence field: lines drawn over the mesh, and the mesh itself.

namespace skerwind {
namespace triflow {
namespace {

// One isoline every half unit of distance, and none across corners more than 2 apart.
constexpr float kLevelsPerUnit = 2;
constexpr float kMostLevelSpan = 4;
constexpr float kArrowLength = 0.2f;

float Fraction(float from, float to, float value) {
  // Equal ends return 0 instead of dividing by zero; from 1 to 3, the value 2 gives 0.5.
  return from == to ? 0 : Clamp01((value - from) / (to - from));
}

}  // namespace

// With agent colours on, a record without an agent falls back to the plain colour. With them off,
// Distance mode takes the plain colour and the other modes keep the one passed in, which their
// drawers carry from one line to the next.
Color TriFlowBehaviour::RecordColor(const Data& data, Color current) const {
  if (UseAgentColors()) {
    const Ref<Agent> agent = data.agent();
    return agent ? agent->uniqueDebugColor : color;
  }
  return drawMode == DebugMode::Distance ? color : current;
}

void TriFlowBehaviour::GLDraw(LineBatch& lines) const {
  if (!debugDraw || !flowField || flowField->flowContents.empty() || !navMesh) return;
  switch (drawMode) {
    case DebugMode::Distance:
      DrawIsolines(lines);
      break;
    case DebugMode::Direction:
      DrawDirections(lines);
      break;
    case DebugMode::Tree:
      DrawTree(lines);
      break;
    case DebugMode::Amount:
      break;  // Only the editor draws amounts.
  }
}

void TriFlowBehaviour::DrawIsolines(LineBatch& lines) const {
  const auto& contents = flowField->flowContents;
  for (const Tri* tri : navMesh->tris) {
    std::array<Vert*, 3> c = tri->verts;
    std::ranges::sort(c, [&](const Vert* a, const Vert* b) {
      // Ordered as floats are in total: a distance that is not a number comes first.
      const float da = contents[a->index].distance;
      const float db = contents[b->index].distance;
      return (std::isnan(da) && !std::isnan(db)) || da < db;
    });
    const float a = kLevelsPerUnit * contents[c[0]->index].distance;
    const float m = kLevelsPerUnit * contents[c[1]->index].distance;
    const float z = kLevelsPerUnit * contents[c[2]->index].distance;
    // A flat triangle has no line to draw. A distance that is not a number was sorted into `a`,
    // and then the loop's condition fails at once, so such a triangle draws nothing.
    if (a == z || z - a > kMostLevelSpan) continue;
    // Distances 1.2, 1.6 and 2.1 scale to 2.4, 3.2 and 4.2, giving levels 3 and 4. One end always
    // lies on the longest edge, from nearest to farthest corner; the other is on the
    // nearest-to-middle edge for level 3 and on the middle-to-farthest edge for level 4.
    for (float level = std::ceil(a); level <= std::floor(z); ++level) {
      const Vec3 p = Lerp(c[0]->pos, c[2]->pos, Fraction(a, z, level));
      const Vec3 q = m > level ? Lerp(c[0]->pos, c[1]->pos, Fraction(a, m, level))
                               : Lerp(c[1]->pos, c[2]->pos, Fraction(m, z, level));
      Color colour = RecordColor(flowField->SampleData(NavPos(tri, (p + q) * 0.5f)), color);
      // Lines fade with distance: level 50, which is distance 25, is half transparent, and from
      // level 100 on they vanish.
      colour.a = Clamp01(1 - level / 100);
      lines.Add(p, q, colour);
    }
  }
}

void TriFlowBehaviour::DrawDirections(LineBatch& lines) const {
  Color current = color;
  for (const Vert* v : navMesh->verts) {
    const Content& c = flowField->flowContents[v->index];
    current = RecordColor(c.data, current);
    lines.Add(v->pos, v->pos + c.direction * kArrowLength, current);
  }
  for (const Tri* tri : navMesh->tris) {
    const NavPos at(tri);
    current = RecordColor(flowField->SampleData(at), current);
    lines.Add(tri->pos, tri->pos + flowField->SampleDirection(at) * kArrowLength, current);
  }
}

void TriFlowBehaviour::DrawTree(LineBatch& lines) const {
  Color current = color;
  for (const Vert* v : navMesh->verts) {
    const Content& c = flowField->flowContents[v->index];
    current = RecordColor(c.data, current);
    // Drawn at its full length, unlike the scaled arrows of DrawDirections.
    lines.Add(v->pos, v->pos + c.inVector, current);
  }
}

}  // namespace triflow

DECLARE(TriFlowVisualizer) { FIELDS(navMesh); }

Ref<MeshFilter> TriFlowVisualizer::Mf() {
  // Looked up on first use and kept; while none is found, each call looks again.
  if (!filter) filter = GetComponent<MeshFilter>();
  return filter;
}

void TriFlowVisualizer::OnCreate() {
  mesh = CreateAsset<Mesh>();
  if (const Ref<MeshFilter> f = Mf()) f->mesh = mesh;
}

Routine<GenInfo> TriFlowVisualizer::OnIslandProcess(Ref<Island> island, const SavedWave&) {
  Show(island->navMesh());
  co_yield {"TriflowVis"};
}

void TriFlowVisualizer::Show(Ref<NavigationMesh> islandMesh) {
  navMesh = islandMesh;
  // Refills the mesh that the filter already holds, so nothing has to be assigned again. A null
  // island mesh leaves the old picture in place.
  if (navMesh && mesh) navMesh->GetNewMesh(mesh);
}

void TriFlowVisualizer::OnDestroy() {
  if (mesh) Destroy(mesh);
  // Cleared so that a later Show finds no mesh to fill.
  mesh = {};
}

}  // namespace skerwind
