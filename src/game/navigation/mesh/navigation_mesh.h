#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/gfx/gizmos.h"
#include "engine/math/bounds.h"
#include "game/islandgen/gen_info.h"
#include "game/navigation/mesh/footprints.h"
#include "game/navigation/mesh/nav_elements.h"

namespace engine {
class Mesh;
}

namespace skerwind {

/// The walkable surface of an island, or of a ship's deck: one connected triangle mesh, in the
/// local space of this component's object. It owns its elements; everything else only points at
/// them. Built and destroyed on the main thread only; read by the flow-field workers during play.
class NavigationMesh : public Component, public engine::IDrawGizmos {
 public:
  REFLECT(NavigationMesh, Component);

  /// What every mesh sketches in the gizmo view; a developer's setting.
  enum class GizmoMode { None, Weight };
  static inline GizmoMode gizmoMode = GizmoMode::None;
  /// Of a pipe's weight, the length of its ray.
  static constexpr float kPipeRayScale = 0.5f;

  using TriList = std::vector<Tri*>;
  /// The input is lowered by this much: modules author their walkable parts above the ground.
  static constexpr float kAuthoredLift = 0.09f;

  /// Builds from a triangle soup whose triangles face up (three indices each). On an island,
  /// `groundProbe` tells cliffs from walls and only the largest connected piece is kept; a ship's
  /// deck passes none. The probe is called from several threads at once, so it keeps no state of
  /// its own. A vertex whose fan cannot be walked ends it with a `broken` record, and
  /// then nothing of the partial build is kept.
  Routine<GenInfo> Setup(std::vector<Vec3> positions, std::vector<int> indices,
                         GroundProbe groundProbe);
  /// Lowers each vertex's distance through `Get`/`Set` to the shortest edge path from `starts`.
  /// Defined in spread_distance.h, which only the files that spread include.
  template <class Get, class Set>
  static Routine<GenInfo> SpreadDistance(std::vector<Vert*> starts, Get get, Set set);

  /// The mesh of the island being played, or none.
  static Ref<NavigationMesh> Instance();
  static void SetInstance(Ref<NavigationMesh> mesh);

  /// The lowest index wins a tie; none on an empty mesh.
  Vert* GetClosestVert(Vec3 localPosition) const;
  /// Vertex positions in index order and each triangle's corners, into `mesh` or a new one.
  Ref<engine::Mesh> GetNewMesh(Ref<engine::Mesh> mesh) const;
  void Wipe();

  bool OnIsland() const { return onIsland; }
  Vec3 LocalToWorld(Vec3 p) const;
  Vec3 WorldToLocal(Vec3 p) const;

  float grass = 0.5f;  ///< What positions on this mesh read as their grass, 0..1.
  bool active = false;
  Bounds bounds;
  Vec3 velocity{0};       ///< Of whatever carries the mesh, in world units a second.
  float reachRatio = 1;   ///< Kept triangles over all, on an island.
  Footprints footprints;  ///< Houses and beached hulls that stand on it.
  std::vector<Pipe*> pipes;
  std::vector<Tri*> tris;
  std::vector<Vert*> verts;
  std::vector<Edge*> edges;
  /// A pipe as the walks over the whole mesh read it, laid side by side with the rest of its
  /// vertex's: those of vertex i are `flowLinks[flowLinkStart[i]]` up to
  /// `flowLinks[flowLinkStart[i + 1]]`, in
  /// the order of its `pipes`.
  struct Link {
    Vec3 dir;  ///< The pipe's `Dir`.
    float length;
    float weight;
    uint16_t out;  ///< The index of its `OutVert`.
    bool border;
  };
  std::vector<Link> flowLinks;
  std::vector<uint32_t> flowLinkStart;
  int triCount = 0;
  int vertCount = 0;
  int edgeCount = 0;

  /// With `Weight`, each vertex's pipes as white rays, as long as their shares of it.
  void OnDrawGizmos() override;
  /// Those rays, with the gizmo pen as it is.
  void DrawPipeWeights() const;

  Event<const TriList&> onUnreacables;  ///< The pieces that an island build dropped.
  Event<const TriList&> onReachables;
  Event<NavigationMesh*> onWipe;
  Event<NavigationMesh*> onProcess;

  void OnDestroy() override;

 private:
  struct Storage {
    std::vector<std::unique_ptr<Vert>> verts;
    std::vector<std::unique_ptr<Tri>> tris;
    std::vector<std::unique_ptr<Edge>> edges;
    void Release();
  };
  struct Build;

  /// Spreads one of the two border distances from the vertices where it is 0.
  static Routine<GenInfo> SpreadFromBorder(std::vector<Vert*> verts, float Vert::* distance,
                                           GenInfo::Literal label);
  Routine<GenInfo> KeepLargestPiece(Build& build);
  void Finish(Build& build);

  bool onIsland = false;
  Storage storage;
};

}  // namespace skerwind
