/*
 * Draws the navigation mesh, flow fields, squad formations and collected debug lines over the
 * scene. The mesh views get their mesh from MeshInView, which also sets the gizmo matrix, so
 * whatever they draw afterwards is in the mesh's local space and world positions must be brought
 * into it first. Both flow views read a side's field through PresenceOf. GLDebugDrawer works apart
 * from these: it collects lines while its draw event runs and submits them as one batch.
 */
#include "game/devtools/gizmo_debuggers.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/gfx/line_batch.h"
#include "engine/gfx/material.h"
#include "game/foundation/debug/extra_gizmos.h"
#include "game/foundation/math/extra_math.h"
#include "game/gameflow/island/island.h"
#include "game/navigation/fields/flow_field.h"
#include "game/navigation/fields/tri_flow_behaviour.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/squads/core/squad_formation.h"
#include "game/units/agent.h"

namespace skerwind {

using namespace engine;
using ExtraMath::RemapValue;
using triflow::FlowField;

DECLARE(IslandGizmoDebugger) {}
DECLARE(NavMeshDebugger) { FIELDS(gizmoMode); }
DECLARE(NavPosDebugger) { FIELDS(gizmoMode); }
DECLARE(TriFlowDebugger) { FIELDS(side, gizmoMode, colorMode); }
DECLARE(FormationDebugger) {}
DECLARE(GLDebugDrawer) { FIELDS(shader); }

namespace {

// The mesh's edges are black, the stronger the more they bound.
constexpr float kEdgeAlpha = 0.3f;
constexpr float kBorderAlpha = 0.5f;
constexpr float kBaryRay = 0.5f;
constexpr float kPointRadius = 0.02f;
constexpr float kOwnRadius = 0.04f;
constexpr float kFlowRayScale = 0.5f;
// Flow contours fade out over fifty levels; triangles spanning more than 4 are left out.
constexpr float kFadeLevels = 50;
constexpr float kMostDistanceSpan = 4;
constexpr float kDirectionScale = 0.2f;

Color Twice(Color color) { return Color(color.r * 2, color.g * 2, color.b * 2, color.a * 2); }

/// Grey with one channel full: red, green or blue for the corners.
Color CornerColor(int corner) {
  // The conditional below yields the chosen channel itself, not a copy, so the 1 is written into
  // this colour.
  Color color = kGray;
  (corner == 0 ? color.r : corner == 1 ? color.g : color.b) = 1;
  return color;
}

// The gizmo colour is shared and stays set after the call, so code that draws through Gizmos
// directly has to set its own first.
void Line(Vec3 from, Vec3 to, Color color) {
  Gizmos::color = color;
  Gizmos::DrawLine(from, to);
}

void Ray(Vec3 from, Vec3 offset, Color color) { Line(from, from + offset, color); }

void Sphere(Vec3 center, float radius, Color color) {
  Gizmos::color = color;
  Gizmos::DrawSphere(center, radius);
}

/// The colour of what a flow sample leads to: its agent's own, else the side's.
Color FlowColor(const triflow::Data& data, const Faction& faction) {
  const Ref<Agent> agent = data.agent();
  return agent ? agent->uniqueDebugColor : faction.color;
}

/// The side's presence field as the flow worker last left it; none while it has no contents.
const FlowField* PresenceOf(const Faction& faction) {
  if (!faction.presenceObj || !faction.presenceObj->flowField) return nullptr;
  const FlowField* field = faction.presenceObj->flowField.get();
  // Callers index the contents by vertex, so an empty list has to count as no field.
  return field->flowContents.empty() ? nullptr : field;
}

}  // namespace

// Gives null, and leaves the matrix alone, when the island or its mesh is missing. A mesh in
// return also means that the island is there; callers rely on this when they read its sides
// without a test.
NavigationMesh* IslandGizmoDebugger::MeshInView() const {
  const Ref<Island> island = _island;
  const Ref<NavigationMesh> mesh = island ? island->navMesh() : Ref<NavigationMesh>();
  if (!mesh) return nullptr;
  Gizmos::matrix = ExtraGizmos::CloserToCameraMatrix() * mesh->transform->LocalToWorld();
  return mesh.Get();
}

void NavMeshDebugger::OnDrawGizmos() {
  const NavigationMesh* mesh = MeshInView();
  if (!mesh) return;
  for (const Edge* edge : mesh->edges) {
    // Inner edges get 0.3, borders 0.5 and cliffs the full 1. The cliff flag counts only on a
    // border edge.
    const float alpha = !edge->border ? kEdgeAlpha : edge->cliff ? 1.0f : kBorderAlpha;
    Line(edge->Vert0()->pos, edge->Vert1()->pos, kBlack.WithAlpha(alpha));
  }
  if (gizmoMode != GizmoMode::Weight) return;
  Gizmos::color = kWhite;
  mesh->DrawPipeWeights();
}

// Without a mesh, or with one that has no triangles, the last position found is kept.
void NavPosDebugger::Locate() {
  const Ref<Island> island = _island;
  const Ref<NavigationMesh> mesh = island ? island->navMesh() : Ref<NavigationMesh>();
  if (!mesh || mesh->tris.empty()) return;
  navPos = NavPos(*mesh, transform->Position(), true, 0.1f);
}

void NavPosDebugger::OnDrawGizmos() {
  // Only the drawing reads the position, so it is found for the frames that draw, not for all.
  Locate();
  const NavigationMesh* mesh = MeshInView();
  // A position may be invalid, so it is tested before its triangle is read.
  if (!mesh || !navPos.Valid()) return;
  const Tri& tri = *navPos.GetTri();
  const Vec3 at = navPos.Pos();
  const Vec3 bary = navPos.Bary();
  for (int k = 0; k < 3; ++k) Line(tri.verts[k]->pos, tri.verts[(k + 1) % 3]->pos, kWhite);
  for (int i = 0; i < 3; ++i) {
    const Vec3 corner = tri.verts[i]->pos;
    switch (gizmoMode) {
      case GizmoMode::BarycentricCoordinates:
        // The black post stands for a full weight and the white one over it for the corner's
        // share: a weight of 0.25 rises 0.125 out of 0.5.
        Ray(corner, kUp * kBaryRay, kBlack);
        Ray(corner, kUp * kBaryRay * bary[i], kWhite);
        break;
      case GizmoMode::BarycentricStrings:
        Line(corner, at, CornerColor(i));
        Ray(corner, kUp * kBaryRay * bary[i], CornerColor(i));
        break;
      case GizmoMode::BarycentricVectors: {
        // Goes back from the corner along acrossEdge by the part that the weight lacks: a weight
        // of 1 leaves q on the corner, one of 0.25 moves it by three quarters of acrossEdgeLength.
        const Vec3 q =
            tri.ClampToPlane(corner - tri.acrossEdge[i] * (1 - bary[i]) * tri.acrossEdgeLength[i]);
        Line(q, corner, CornerColor(i));
        Line(q, at, CornerColor(i));
        Sphere(q, kPointRadius, Twice(CornerColor(i)));
        break;
      }
      // The flow modes draw nothing for each corner; they follow after the loop.
      default:
        break;
    }
  }
  const Ref<Island> island = _island;
  const bool english = gizmoMode == GizmoMode::TriFlowEnglish;
  if (english || gizmoMode == GizmoMode::TriFlowViking) {
    const Ref<Faction> faction = english ? island->english : island->vikings;
    if (faction) DrawFlow(*mesh, *faction);
  }
  // The object stands in world space, while the gizmo matrix expects points in the mesh's space.
  const Vec3 own = mesh->transform->InverseTransformPoint(transform->Position());
  Sphere(at, kPointRadius, Twice(kWhite));
  Line(at, own, kWhite);
  Sphere(own, kOwnRadius, kWhite);
}

// Needs a valid navPos, since its triangle is read without a test; OnDrawGizmos returns earlier
// when there is none. The rays at the corners have the full length of their samples, the one at
// the position half of it.
void NavPosDebugger::DrawFlow(const NavigationMesh& mesh, const Faction& faction) const {
  const FlowField* field = PresenceOf(faction);
  if (!field) return;
  for (const Vert* corner : navPos.GetTri()->verts)
    Ray(corner->pos, field->SampleDirection(corner), FlowColor(field->SampleData(corner), faction));
  const triflow::Data data = field->SampleData(navPos);
  const Color color = FlowColor(data, faction);
  const Vec3 at = navPos.Pos();
  Ray(at, field->SampleDirection(navPos) * kFlowRayScale, color);
  // Joins the position to the agent that the sample leads to, brought into the mesh's space; a
  // sample without an agent gets no line.
  if (const Ref<Agent> agent = data.agent())
    Line(at, mesh.transform->InverseTransformPoint(agent->transform->Position()), color);
}

// Turns a distance into a contour level. Up to 20/9 there are three levels to a unit; beyond that
// the root is smaller and the contours spread out: 1 gives 3, 5 gives 10 and 20 gives 20. It rises
// throughout, so corners sorted by distance are sorted by level as well.
float TriFlowDebugger::Level(float distance) {
  return std::min(3 * distance, std::sqrt(20 * distance));
}

void TriFlowDebugger::OnDrawGizmos() {
  const NavigationMesh* mesh = MeshInView();
  const Ref<Island> island = _island;
  if (!mesh) return;
  const Ref<Faction> faction = side == Faction::Side::English ? island->english : island->vikings;
  const FlowField* field = faction ? PresenceOf(*faction) : nullptr;
  if (!field) return;
  const auto colorOf = [&](const triflow::Data& data) {
    return useAgentColors() ? FlowColor(data, *faction) : faction->color;
  };
  const auto& contents = field->flowContents;
  switch (gizmoMode) {
    case GizmoMode::Distance:
      for (const Tri* tri : mesh->tris) {
        // A copy is sorted, nearest corner first, so the triangle keeps its own order.
        std::array<Vert*, 3> c = tri->verts;
        std::ranges::sort(c, [&](const Vert* a, const Vert* b) {
          return contents[a->index].distance < contents[b->index].distance;
        });
        const float a = contents[c[0]->index].distance;
        const float b = contents[c[1]->index].distance;
        const float z = contents[c[2]->index].distance;
        // With all three distances equal there is no slope for a contour to cross and no range to
        // interpolate over.
        if (a == z || z - a > kMostDistanceSpan) continue;
        const float la = Level(a), lb = Level(b), lz = Level(z);
        // Contours lie at the whole levels inside the triangle. Distances 1, 2 and 3 give levels
        // 3, 6 and about 7.75, so k runs from 3 to 7.
        for (float k = std::ceil(la); k <= std::floor(lz); ++k) {
          // One end lies on the edge from the nearest to the farthest corner, the other on the
          // path through the middle corner. With levels 3, 6 and 7.75, k of 3 to 5 falls before
          // the middle corner, 6 and 7 after it.
          const Vec3 p = Lerp(c[0]->pos, c[2]->pos, RemapValue(k, la, lz));
          const Vec3 q = lb > k ? Lerp(c[0]->pos, c[1]->pos, RemapValue(k, la, lb))
                                : Lerp(c[1]->pos, c[2]->pos, RemapValue(k, lb, lz));
          // Sampled halfway along the piece, so each triangle's part of a contour gets the colour
          // of the flow there.
          const Color color = colorOf(field->SampleData(NavPos(tri, (p + q) * 0.5f)));
          Line(p, q, color.WithAlpha(RemapValue(k, kFadeLevels, 0)));
        }
      }
      break;
    case GizmoMode::Direction:
      // Vertices show their stored direction; triangles have none stored, so theirs is sampled at
      // the centre.
      for (const Vert* vert : mesh->verts) {
        const triflow::Content& content = contents[vert->index];
        Ray(vert->pos, content.direction * kDirectionScale, colorOf(content.data));
      }
      for (const Tri* tri : mesh->tris) {
        const NavPos centre(tri);
        Ray(tri->pos, field->SampleDirection(centre) * kDirectionScale,
            colorOf(field->SampleData(centre)));
      }
      break;
    case GizmoMode::Tree:
      for (const Vert* vert : mesh->verts) {
        const triflow::Content& content = contents[vert->index];
        // Drawn at full length, unlike the scaled rays of the direction mode.
        Ray(vert->pos, content.inVector, colorOf(content.data));
      }
      break;
    case GizmoMode::Amount:
      break;  // No drawing of its own.
  }
}

void FormationDebugger::OnDrawGizmos() {
  const Mat4 local = ExtraGizmos::CloserToCameraMatrix() * transform->LocalToWorld();
  const Bounds shapes[] = {Bounds(kZero, Vec3(0.8f, 1, 1)), Bounds(kZero, Vec3(1, 1, 0.8f))};
  for (int shape = 0; shape < 2; ++shape) {
    Vec3 direction(1, 0, 0);
    for (int turn = 0; turn < 4; ++turn) {
      for (int n = 1; n <= kLargestSquad; ++n) {
        const SquadFormation formation(n, shapes[shape], direction);
        // Squad size runs along x, direction and shape along z: five slots in the second shape's
        // third direction stand at (5, 0, 6).
        Gizmos::matrix = local * TranslationMatrix(Vec3(n, 0, turn + 4 * shape));
        // Joins neighbours in slot order; a squad of one has no line.
        for (int slot = 1; slot < n; ++slot)
          Line(formation.Get(slot - 1) * kSlotScale, formation.Get(slot) * kSlotScale, kYellow);
        for (int slot = 0; slot < n; ++slot) {
          Gizmos::color = slot == 0 ? kYellow : kWhite;
          Gizmos::DrawEllipse(formation.Get(slot) * kSlotScale, kRight * 0.08f, kForward * 0.08f,
                              8);
        }
        const Vec3 box = Vec3(formation.sizeX, 0, formation.sizeY) * kSlotScale;
        Gizmos::color = kWhite.WithAlpha(0.2f);
        Gizmos::DrawWireCube(kZero, box);
        // The product goes by component, so the ray starts at the middle of the side that the
        // direction faces.
        Gizmos::DrawRay(box * 0.5f * direction, direction * kDirectionScale);
      }
      // A quarter turn about the vertical: (1, 0, 0), (0, 0, -1), (-1, 0, 0), (0, 0, 1).
      direction = Vec3(direction.z, 0, -direction.x);
    }
  }
}

void GLDebugDrawer::OnGameAwake() {
  material = Material::Create(shader);
  cam = GetComponent<Camera>();
}

// Lines count only while a draw event runs, since only then does the pen point at a batch; at
// other times they are dropped.
void GLDebugDrawer::DrawLine(Vec3 from, Vec3 to, Color color) {
  if (drawing) drawing->Add(from, to, color);
}

void GLDebugDrawer::OnPostRender() {
  if (!cam || !material) return;
  // Declared before the pen and so destroyed after it, which keeps the pen from pointing at a dead
  // batch.
  LineBatch lines;
  // The pen is put down even when a handler throws, so no later line lands in a finished frame.
  struct Pen {
    explicit Pen(LineBatch& lines) { drawing = &lines; }
    ~Pen() { drawing = nullptr; }
  } pen(lines);
  draw();
  if (lines.Lines().indices.empty()) return;
  lines.Draw(*cam, TranslationMatrix(-0.1f * cam->transform->Forward()), material);
}

}  // namespace skerwind
