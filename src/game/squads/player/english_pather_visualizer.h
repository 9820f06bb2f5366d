#pragma once

#include <memory>
#include <vector>

#include "engine/gfx/shading/property_set.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/squads/core/squad.h"

namespace engine {
class Mesh;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace skerwind {

class EnglishSquad;

/// Shows where a player's squad is going: the target's outline at the end, and a dotted trail
/// along the target's field from the squad, fading by the selection and the distance left.
class EnglishPatherVisualizer : public Component, public NavSpot::IHighlight, public ISquadSetup {
 public:
  REFLECT(EnglishPatherVisualizer, Component);

  static constexpr int kQuads = 256;
  static constexpr float kStep = 0.2f;  ///< Between two dots, along the path.
  static constexpr int kMaxSteps = 1024;
  static inline const Vec3 offset{0, 0.05f, 0};  ///< Lifts the dots off the ground.

  void SquadSetup(Ref<Squad> squad) override;
  void OnStart() override;
  void OnNewTarget(Ref<IPathTarget> target, bool showPath);
  void SetPathEnd(Ref<IPathTarget> target);
  void SetNavSpot(Ref<NavSpot> spot);
  Color HighlightColor() const override { return highlightColor; }
  void LateUpdate() override;
  void OnDestroy() override;

  /// A trail mesh from the shared stack, or a new one.
  static Ref<engine::Mesh> GetMesh();
  /// The dots of a trail from `start` to `target`: each a centre and the distance left there.
  struct Dot {
    Vec3 centre;
    float distLeft;
  };
  static std::vector<Dot> TracePath(const IPathTarget& target, NavPos start);

  Ref<SceneObject> pathEnd;
  Ref<SceneObject> path;
  Ref<engine::MeshFilter> pathEndMf;
  Ref<engine::MeshRenderer> pathEndMr;
  Ref<engine::MeshFilter> pathMf;
  Ref<engine::MeshRenderer> pathMr;
  engine::PropertySet pathEndBlock;
  engine::PropertySet pathBlock;
  Vec2 distanceAlpha{0};
  Vec2 stateAlpha{0};
  Vec2 alpha{0};
  Color highlightColor{1, 1, 1, 0};
  Ref<EnglishSquad> enSquad;
  Ref<NavSpot> navSpot;
  float navDistance = 0;
  float radius = 0;

  static std::vector<Ref<engine::Mesh>> meshStack;
  static int meshIndex;
};

}  // namespace skerwind
