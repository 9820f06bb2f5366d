/*
 * Lays a copy of a template on each face of a graph and bends its meshes until they fit the face.
 * OnStart fetches the graph and places the copies; for each copy FramesOf builds four corner
 * frames, and Bend moves every vertex by the mix of them that BlendAt gives. Graph positions are
 * local to this component's transform. The bent meshes are clones, kept in a list so that
 * OnDestroy can destroy them.
 */
#include "game/foundation/geometry/square_system.h"

#include "engine/core/clone.h"
#include "engine/gfx/mesh_renderer.h"
#include "game/foundation/geometry/graph_mesh.h"

namespace skerwind {
namespace {

constexpr int kCorners = 4;

/// For each corner, how the template's axes would lie if it stood there.
using CornerFrames = std::array<Mat4, kCorners>;

float AverageSideLength(const Graph& graph) {
  float sum = 0;
  for (const Graph::Edge& edge : graph.edges) sum += Distance(edge.pointA->pos, edge.pointB->pos);
  return sum / graph.edges.size();
}

// The x column runs to the next corner, z comes from the previous one, and y follows the normal.
// At corner 1 the next corner lies towards template -z, so the quarter turns are needed to bring
// the frames back to common axes before they are blended.
CornerFrames FramesOf(const Graph::Face& face, float sideLength) {
  CornerFrames frames;
  for (int i = 0; i < kCorners; ++i) {
    const Graph::Node& corner = face.GetOther(i);
    const Mat4 axes(Vec4(face.GetOther(i + 1).pos - corner.pos, 0),
                    Vec4(corner.normal * sideLength, 0),
                    Vec4(corner.pos - face.GetOther(i - 1).pos, 0), Vec4(corner.pos, 1));
    frames[i] = axes * RotationMatrix(AngleAxis(-90.0f * i, kUp));
  }
  return frames;
}

// Bilinear weights that sum to 1. Template point (-0.5, 0.5) gives x = 0 and z = 1, so frame 0
// alone; the centre takes a quarter of each.
Mat4 BlendAt(const CornerFrames& frames, Vec3 onTemplate) {
  const float x = onTemplate.x + 0.5f;
  const float z = onTemplate.z + 0.5f;
  return frames[0] * ((1 - x) * z) + frames[1] * (x * z) + frames[2] * (x * (1 - z)) +
         frames[3] * ((1 - x) * (1 - z));
}

void Bend(Geometry& geometry, const CornerFrames& frames, const Mat4& meshToTemplate,
          const Mat4& graphToMesh) {
  for (int i = 0; i < geometry.VertexCount(); ++i) {
    const Vec3 onTemplate = MultiplyPoint(meshToTemplate, geometry.positions[i]);
    const Mat4 frame = graphToMesh * BlendAt(frames, onTemplate);
    // Only the height passes through the frame, because x and z already went into choosing its
    // blended origin.
    geometry.positions[i] = MultiplyPoint(frame, kUp * onTemplate.y);
    if (geometry.normals.empty()) continue;
    geometry.normals[i] = Normalized(MultiplyVector(frame * meshToTemplate, geometry.normals[i]));
  }
}

}  // namespace

DECLARE(SquareSystem) { FIELDS(srcObj); }

void SquareSystem::OnStart() {
  graph = GetComponent<GraphMesh>()->graph;
  PlaceSquares();
}

void SquareSystem::OnDestroy() {
  for (const Ref<Object> mesh : bentMeshes) Destroy(mesh);
}

void SquareSystem::PlaceSquares() {
  Assert(graph != nullptr, "A SquareSystem needs a graph");
  const float sideLength = AverageSideLength(*graph);
  for (const Graph::Face& face : graph->faces) PlaceSquare(face, sideLength);
}

void SquareSystem::PlaceSquare(const Graph::Face& face, float sideLength) {
  const Ref<Transform> square = Instantiate(srcObj, transform)->transform;
  square->SetLocalPosition(face.pos);
  square->SetLocalScale(Vec3(sideLength));
  square->SetLocalRotation(LookRotation(face.normal, face.GetOther(0).pos - face.GetOther(-1).pos) *
                           AngleAxis(90, kRight));

  const CornerFrames frames = FramesOf(face, sideLength);
  for (const Ref<MeshFilter> filter : square->GetComponentsInChildren<MeshFilter>()) {
    // Bend edits vertices in place, so each part gets its own clone first.
    filter->mesh = Instantiate(filter->mesh);
    bentMeshes.push_back(filter->mesh);
    const Transform& part = *filter->transform;
    // The first matrix leads from mesh to template, the second from graph to mesh. Both depend on
    // the placement set above.
    Bend(filter->mesh->Edit(), frames, square->WorldToLocal() * part.LocalToWorld(),
         part.WorldToLocal() * transform->LocalToWorld());
    filter->mesh->RecalculateBounds();
  }
}

}  // namespace skerwind
