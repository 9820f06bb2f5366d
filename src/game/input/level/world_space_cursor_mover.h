#pragma once

#include <limits>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/layers.h"
#include "engine/physics/raycast_hit.h"
#include "game/foundation/debug/debug_channel_group.h"
#include "game/prelude.h"

namespace engine {
class RigidBody;
class SphereCollider;
}  // namespace engine

namespace skerwind {

class Island;

/// The pad's ball on the island. Each frame it turns the stick into a slide over the cells: it
/// stops at walls and at the rims of ledges, and after a moment of pushing against one it hops a
/// cell up or down, or up through an overhang; it never leaves the island's footprint. It knows
/// nothing of nav spots: the nav-spot cursor feeds it and reads it back. It runs on unscaled time,
/// so slow motion does not slow it.
///
/// Its object carries a sphere collider of radius below 0.5, centred on the object, and a rigid
/// body that is only swept, never simulated; the body's layer says what stops it.
class WorldSpaceCursorMover : public Component {
 public:
  REFLECT(WorldSpaceCursorMover, Component);

  static constexpr float maxSpeed = 8;  ///< Cells a second at full stick.
  static constexpr float floorTestDist = 0.5f;
  static constexpr int maxIterations = 4;  ///< Slides a frame.
  /// A resting ball's centre is this high over the floor it stands on.
  static constexpr float centerHoverHeight = 0.5f;
  /// Seconds of pushing against a wall, a rim or into a corner before a hop.
  static constexpr float barrierPressTime = 0.075f;
  static constexpr float cliffJumpLockoutTime = 0.11f;
  static constexpr float cliffDropLockoutTime = 0.0667f;
  static constexpr float ceilingPassThroughLockoutTime = 0.2f;

  struct WallData {
    WallData() = default;
    WallData(Vec3 position, Vec3 normal, bool pressing)
        : position(position), normal(normal), pressing(pressing) {}

    Vec3 position{0};
    Vec3 normal{0};
    bool pressing = false;  ///< The stick pushes into it nearly head-on.
  };

  /// The walls met in this frame's move, and how long the stick has pushed.
  struct Blockage {
    /// Keeps the first two; counts them all.
    void AddWall(const WallData& wall);
    void ClearWalls();
    void Clear();

    WallData wall0;
    WallData wall1;
    int numWalls = 0;
    float pressTime = 0;  ///< Seconds; survives `ClearWalls`.
  };

  void Init(Ref<Island> island);
  /// A direction on the ground, of length 0 to 1; it holds until replaced.
  void SetInput(Vec3 value) { input = value; }
  /// Drops deflected input for `duration` seconds, or until the stick is let go.
  void InvalidateInput(float duration);
  /// Stands the ball over `floorPos`, on whatever floor is really there.
  void TeleportTo(Vec3 floorPos);

  float radius() const;
  float halfHeight() const { return radius(); }
  Vec3 basePosition() const;
  /// The floor point under a resting ball.
  Vec3 floorPosition() const;
  float baseHoverHeight() const { return centerHoverHeight - radius(); }
  bool hasFloor() const { return floorNormal.y > 0; }

  /// The walls and press time of the frame so far.
  const Blockage& GetBlockage() const { return blockage; }
  Vec3 FloorNormal() const { return floorNormal; }

  /// The nearest cell centre: whole or half numbers across as the island's size is even or odd,
  /// and half numbers up.
  static Vec3 GetClosestGridCell(Vec3 inPos, Vec3 islandSize);
  /// How far a sweep that met a wall at `hitDistance` is pulled back, so that the ball stays just
  /// off it: all of it when the move runs along the wall.
  static float ComputeWallPullBack(Vec3 moveDelta, Vec3 hitNormal, float hitDistance);

  void Update() override;
  void OnDestroy() override;

  /// After each frame's move.
  Event<> onPostMove;

 private:
  void Solve(Vec3 velocity, float timeRemain, int iterations);
  bool UpdateFloor();
  bool UpdateFloor(RaycastHit& hit);
  void UpdateFloatingHeight(const RaycastHit& floorHit);
  bool SweepTest(Vec3 delta);
  bool SweepTest(Vec3 delta, RaycastHit& hit);
  bool BlockageTest(Vec3 moveDelta, RaycastHit& moveHit);
  bool LedgeTest(Vec3 moveDelta, RaycastHit& moveHit);
  bool TestEdge(Vec3 moveVector, Vec3 rayPos, float dist, RaycastHit& hit);
  bool IsPushing() const;
  void ProcessBlockage();
  void StepUp();
  bool PassUpThroughCeiling();
  void ClimbOrDrop(Vec3 dir, float y0);
  Vec3 GetClosestGridCell(Vec3 inPos) const;
  void IslandClamp();
  void MoveBy(Vec3 delta);

  DebugChannelGroup dbgGroup{"wsMover", EVerbosity::Quiet, 100};
  Ref<Island> island;
  Ref<RigidBody> body;
  Ref<SphereCollider> sphereCollider;
  LayerMask layerMask;
  Blockage blockage;
  Vec3 floorNormal{0};
  Vec3 input{0};
  float inputAvailableTime = std::numeric_limits<float>::lowest();
};

}  // namespace skerwind
