#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/gizmos.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/gameflow/level_hooks.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/squads/core/faction.h"

namespace engine {
class Material;
class Shader;
}  // namespace engine

namespace skerwind {

class Island;
class NavigationMesh;

/// The developer's sketches of the navigation of the island in play, seen in the gizmo view. They
/// follow the island of the last level set up, and change nothing in play.
class IslandGizmoDebugger : public engine::Component,
                            public engine::IDrawGizmos,
                            public LevelHooks::ISetupIsland {
 public:
  REFLECT(IslandGizmoDebugger, engine::Component);

  void OnSetup(Ref<Island> island) override { _island = island; }
  Ref<Island> island() const { return _island; }

 protected:
  /// The island's mesh, with the gizmo pen in its space and lifted towards the view camera, so
  /// that the mesh's own surfaces do not hide the lines; none to draw without one.
  NavigationMesh* MeshInView() const;

  Ref<Island> _island;
};

/// Every edge of the mesh in black, borders and cliffs stronger; with `Weight`, the pipes' shares.
class NavMeshDebugger : public IslandGizmoDebugger {
 public:
  REFLECT(NavMeshDebugger, IslandGizmoDebugger);

  enum class GizmoMode { None, Weight };
  GizmoMode gizmoMode = GizmoMode::None;

  void OnDrawGizmos() override;
};

/// The navigation position under its own object: the triangle it lies in, its barycentric
/// weights or the flow of a side at its corners.
class NavPosDebugger : public IslandGizmoDebugger {
 public:
  REFLECT(NavPosDebugger, IslandGizmoDebugger);

  enum class GizmoMode {
    None,
    BarycentricCoordinates,
    BarycentricStrings,
    BarycentricVectors,
    TriFlowEnglish,
    TriFlowViking,
  };
  GizmoMode gizmoMode = GizmoMode::None;
  /// Where the debugger stood on the mesh when the gizmos were last drawn.
  NavPos navPos;

  void OnDrawGizmos() override;

 private:
  void Locate();
  void DrawFlow(const NavigationMesh& mesh, const Faction& faction) const;
};

/// A side's whole flow field: distance contours, direction rays or the tree of in-vectors.
class TriFlowDebugger : public IslandGizmoDebugger {
 public:
  REFLECT(TriFlowDebugger, IslandGizmoDebugger);

  enum class GizmoMode { Distance, Direction, Tree, Amount };
  enum class ColorMode { AgentColors, FactionColors };
  Faction::Side side = Faction::Side::English;
  GizmoMode gizmoMode = GizmoMode::Distance;
  ColorMode colorMode = ColorMode::AgentColors;

  bool useAgentColors() const { return colorMode == ColorMode::AgentColors; }
  /// The contour levels of a flow distance: min(3d, sqrt(20d)).
  static float Level(float distance);

  void OnDrawGizmos() override;
};

/// Every squad formation laid out in a grid: two spot shapes, four directions, sizes 1 to 24.
class FormationDebugger : public engine::Component, public engine::IDrawGizmos {
 public:
  REFLECT(FormationDebugger, engine::Component);

  static constexpr int kLargestSquad = 24;
  /// The slots' scale in the drawing.
  static constexpr float kSlotScale = 0.16f;

  void OnDrawGizmos() override;
};

/// A hook for lines drawn straight after its camera has rendered, with the camera's view.
/// Nothing in the game draws on it.
class GLDebugDrawer : public engine::Component, public engine::IPostRender, public IGameSetup {
 public:
  REFLECT(GLDebugDrawer, engine::Component);

  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::Shader> shader;
  engine::Ref<engine::Material> material;
  /// Raised after the camera renders; its handlers draw with `DrawLine`.
  static inline engine::Event<> draw;

  /// A line in world space, shown over the camera's picture. Only a handler of `draw` can draw;
  /// anywhere else it draws nothing.
  static void DrawLine(Vec3 from, Vec3 to, Color color);

  void OnGameAwake() override;
  void OnPostRender() override;

 private:
  /// The lines of the `draw` being raised; none outside it.
  static inline engine::LineBatch* drawing = nullptr;
};

}  // namespace skerwind
