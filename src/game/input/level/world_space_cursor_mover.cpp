/*
 * Moves the pad's ball by sweeping its collider and setting its position directly. The owner calls
 * Init once, then SetInput before each Update, which runs Solve, ProcessBlockage and IslandClamp
 * in that order and then fires onPostMove. Solve slides the ball and records in blockage the walls
 * it meets. ProcessBlockage reads them to decide whether the stick is pushing, and after enough
 * pushing StepUp puts the ball in another cell. The wall list is rebuilt each moving frame, while
 * the press time carries over until the push ends or a hop is tried.
 */
#include "game/input/level/world_space_cursor_mover.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "game/foundation/debug/scoped_profiler.h"
#include "game/foundation/math/extra_math.h"
#include "game/foundation/math/physics_extensions.h"
#include "game/gameflow/island/island.h"
#include "game/input/level/game_controller.h"

namespace skerwind {

DECLARE(WorldSpaceCursorMover) {}

namespace {

constexpr float kFloorSweep = 101;
constexpr float kSkin = 0.001f;        ///< What the ball keeps between itself and a wall.
constexpr float kHeadOn = 0.8660254f;  ///< cos 30°: a push this square counts as pressing.
constexpr float kCeilingReach = 8;
constexpr float kAboveCeiling = 4;
// A world height, not a number of steps: ClimbOrDrop gives up once the centre is at or above it.
constexpr float kHighestClimb = 8;
constexpr float kEdgeProbeRadius = 0.2f;
constexpr float kIslandMargin = 0.75f;

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

// Walls met

void WorldSpaceCursorMover::Blockage::AddWall(const WallData& wall) {
  // A third wall in the same frame is counted but not kept, so IsPushing and StepUp work from the
  // first two.
  if (numWalls == 0) wall0 = wall;
  if (numWalls == 1) wall1 = wall;
  ++numWalls;
}

void WorldSpaceCursorMover::Blockage::ClearWalls() {
  wall0 = wall1 = WallData();
  numWalls = 0;
}

void WorldSpaceCursorMover::Blockage::Clear() { *this = Blockage(); }

// Set-up and reading

void WorldSpaceCursorMover::Init(Ref<Island> value) {
  island = value;
  sphereCollider = GetComponent<SphereCollider>();
  body = GetComponent<RigidBody>();
  layerMask = GetCollidingLayers(*this);
}

void WorldSpaceCursorMover::InvalidateInput(float duration) {
  inputAvailableTime = Time::UnscaledNow() + duration;
}

void WorldSpaceCursorMover::TeleportTo(Vec3 floorPos) {
  transform->SetPosition(floorPos + kUp * centerHoverHeight);
  // Re-seats the ball on the real floor. With none below, the ball stays where it was put and
  // hasFloor() turns false.
  UpdateFloor();
}

float WorldSpaceCursorMover::radius() const {
  return sphereCollider ? sphereCollider->Radius() : 0.0f;
}

Vec3 WorldSpaceCursorMover::basePosition() const {
  return transform->Position() - kUp * halfHeight();
}

Vec3 WorldSpaceCursorMover::floorPosition() const {
  return transform->Position() - kUp * centerHoverHeight;
}

void WorldSpaceCursorMover::MoveBy(Vec3 delta) {
  transform->SetPosition(transform->Position() + delta);
}

// The frame

void WorldSpaceCursorMover::Update() {
  // Letting go of the stick ends a lockout: it holds only while the stick stays deflected.
  const float now = Time::UnscaledNow();
  if (Same(input, kZero)) {
    inputAvailableTime = now;
  } else if (now < inputAvailableTime) {
    // This overwrites the stored direction, so a held stick must be passed to SetInput again
    // before the next Update; otherwise that frame sees zero and ends the lockout.
    input = kZero;
  }
  const Vec3 velocity = maxSpeed * input * GameController::gamepadSensitivity;
  if (Same(input, kZero)) {
    // Centred and locked-out frames both end here: the press time is lost and onPostMove does not
    // fire.
    blockage.Clear();
    return;
  }
  // The press time must outlive the frame, or a hop could never build up.
  blockage.ClearWalls();
  Solve(velocity, Time::UnscaledDelta(), maxIterations);
  ProcessBlockage();
  // Comes after a hop, which can carry the ball past the edge, and before onPostMove, so that
  // listeners read the final position.
  IslandClamp();
  onPostMove();
}

void WorldSpaceCursorMover::OnDestroy() { onPostMove.Clear(); }

// Sweeps

bool WorldSpaceCursorMover::SweepTest(Vec3 delta) {
  RaycastHit hit;
  return SweepTest(delta, hit);
}

bool WorldSpaceCursorMover::SweepTest(Vec3 delta, RaycastHit& hit) {
  // Without a body the empty hit counts as no contact, so UpdateFloor fails and Solve moves
  // nothing.
  hit = body ? body->SweepTest(Normalized(delta), Length(delta)) : RaycastHit();
  return static_cast<bool>(hit);
}

bool WorldSpaceCursorMover::UpdateFloor() {
  RaycastHit hit;
  return UpdateFloor(hit);
}

// A hit also changes the ball's height, so a position read before this call is stale.
bool WorldSpaceCursorMover::UpdateFloor(RaycastHit& hit) {
  if (!SweepTest(kDown * kFloorSweep, hit)) {
    floorNormal = kZero;
    return false;
  }
  floorNormal = hit.normal;
  UpdateFloatingHeight(hit);
  return true;
}

void WorldSpaceCursorMover::UpdateFloatingHeight(const RaycastHit& floorHit) {
  // A ball resting on a rim touches it off-centre, higher up its side; the centre still ends 0.5
  // over the contact. Rounding can put the contact a hair outside the ball, hence the clamp.
  const float m = Length(Flat(transform->Position() - floorHit.point));
  const float r = radius();
  const float f = std::sqrt(std::max(r * r - m * m, 0.0f));
  // With radius 0.25 and a contact 0.15 off-centre, f is 0.2. A sweep of 1 then moves the ball
  // down 1 - 0.05 - 0.25 = 0.7, taking the centre from 1.2 to 0.5 over the contact. A negative
  // result lifts the ball.
  MoveBy(kDown * (floorHit.distance - (r - f) - baseHoverHeight()));
}

// Sliding

void WorldSpaceCursorMover::Solve(Vec3 velocity, float timeRemain, int iterations) {
  if (timeRemain <= 0 || iterations < 1) return;
  if (!UpdateFloor()) return;
  Vec3 p = transform->Position();
  const Vec3 moveDelta = ProjectOnPlane(velocity * timeRemain, floorNormal);
  RaycastHit moveHit;
  if (!BlockageTest(moveDelta, moveHit)) {
    transform->SetPosition(p + moveDelta);
    return;
  }
  const float d = moveHit.distance;
  if (d > 0) p += Normalized(moveDelta) * (d - kSkin);
  // A move of 0.128 stopped after 0.032 has used a quarter of its time, so three quarters are left
  // for the next slide or for the press time.
  const float timeLeft = (1 - d / Length(moveDelta)) * timeRemain;
  // Judged by the stick, not by the velocity, which earlier slides may already have turned along a
  // wall.
  if (Dot(Normalized(input), -moveHit.normal) > kHeadOn) {
    // Pushed head-on, the ball stays where this slide found it and the push is counted.
    blockage.AddWall({moveHit.point, moveHit.normal, true});
    blockage.pressTime += timeLeft;
    return;
  }
  blockage.AddWall({moveHit.point, moveHit.normal, false});
  transform->SetPosition(p);
  // Only the part of the velocity along the wall goes on. The iteration limit ends the slide when
  // the ball is wedged and uses up no time.
  Solve(ProjectOnPlane(velocity, moveHit.normal), timeLeft, iterations - 1);
}

bool WorldSpaceCursorMover::BlockageTest(Vec3 moveDelta, RaycastHit& moveHit) {
  moveHit = RaycastHit();
  float best = std::numeric_limits<float>::max();
  RaycastHit wallHit;
  if (SweepTest(moveDelta, wallHit)) {
    best = wallHit.distance - ComputeWallPullBack(moveDelta, wallHit.normal, wallHit.distance);
    moveHit = wallHit;
  }
  RaycastHit ledgeHit;
  if (LedgeTest(moveDelta, ledgeHit)) {
    const float e =
        ledgeHit.distance - ComputeWallPullBack(moveDelta, ledgeHit.normal, ledgeHit.distance);
    if (best > e) {  // at equal distances the wall wins
      moveHit = ledgeHit;
      best = e;
    }
  }
  moveHit.distance = best;
  return best < std::numeric_limits<float>::max();
}

float WorldSpaceCursorMover::ComputeWallPullBack(Vec3 moveDelta, Vec3 hitNormal,
                                                 float hitDistance) {
  const float intoWall = Length(moveDelta - ProjectOnPlane(moveDelta, hitNormal));
  // A move going 0.1 into the wall with a hit at 0.05 is pulled back 0.01 * 0.05 = 0.0005. The
  // clamp keeps the result from exceeding the hit distance.
  return Clamp01(kSkin / intoWall) * hitDistance;
}

bool WorldSpaceCursorMover::LedgeTest(Vec3 moveDelta, RaycastHit& moveHit) {
  const Vec3 q = GetWorldPosition(*sphereCollider) + moveDelta;
  const float r = radius();
  // A resting centre is 0.5 over its floor, so the ray reaches one radius below that floor; a
  // smaller drop does not count as a ledge.
  const float length = r + floorTestDist;
  RaycastHit hitA, hitB;
  const bool a = moveDelta.x != 0 &&
                 TestEdge(moveDelta, q + Vec3(moveDelta.x > 0 ? r : -r, 0, 0), length, hitA);
  const bool b = moveDelta.z != 0 &&
                 TestEdge(moveDelta, q + Vec3(0, 0, moveDelta.z > 0 ? r : -r), length, hitB);
  if (a && b) {
    moveHit = hitA.distance < hitB.distance ? hitA : hitB;
  } else if (a) {
    moveHit = hitA;
  } else if (b) {
    moveHit = hitB;
  }
  return a || b;
}

bool WorldSpaceCursorMover::TestEdge(Vec3 moveVector, Vec3 rayPos, float dist, RaycastHit& hit) {
  hit = RaycastHit();
  const Ray down(rayPos, kDown);
  if (Physics::Raycast(down, dist, layerMask)) return false;  // floor ahead
  const RaycastHit below = Physics::SphereCast(down, kEdgeProbeRadius, kInfinity, layerMask);
  if (!below) return false;
  // The probe catches the rim it has just left: the way back to it is the ledge's normal.
  const Vec3 v = Flat(below.point - rayPos);
  const Vec3 normal = Normalized(v);
  const float k = Dot(-Normalized(Flat(moveVector)), normal);
  // The move must lead away from the rim. This also keeps the division below off zero.
  if (k <= 0) return false;
  hit = below;
  hit.normal = normal;
  // Backs up along the move to the rim: for a move of 0.2 that ends 0.08 past it with k = 0.8, the
  // way back is 0.1 and 0.1 remains.
  hit.distance = std::max(Length(moveVector) - Length(v) / k, 0.0f);
  return true;
}

// Hopping

bool WorldSpaceCursorMover::IsPushing() const {
  if (blockage.wall0.pressing || blockage.wall1.pressing) return true;
  if (blockage.numWalls < 2) return false;
  // Into a corner: the stick's reverse lies strictly between the two walls' normals.
  const float a = ExtraMath::SignedAngle(blockage.wall0.normal, blockage.wall1.normal, kUp);
  const float b = ExtraMath::SignedAngle(blockage.wall0.normal, -Normalized(input), kUp);
  // The sign folds both turning directions into one test. For walls 90° apart, the reversed stick
  // must lie inside that quarter turn.
  const float s = a >= 0 ? 1.0f : -1.0f;
  return s * b > 0 && s * b < s * a;
}

void WorldSpaceCursorMover::ProcessBlockage() {
  if (!IsPushing()) {
    blockage.Clear();
    return;
  }
  // A head-on push adds time both in Solve and below. Held against a wall at 60 frames a second,
  // it reaches about 0.067 after two frames and hops on the third; a corner push that is not
  // head-on hops on the sixth.
  if (blockage.pressTime > barrierPressTime) {
    StepUp();
  } else {
    blockage.pressTime += Time::UnscaledDelta();
  }
}

void WorldSpaceCursorMover::StepUp() {
  ScopedProfiler profile("WorldSpaceCursorMover.StepUp");
  const float y0 = transform->Position().y;
  // With a single wall the second normal is zero, so this points straight into that wall; with two
  // it points into the corner between them.
  const Vec3 dir = -Normalized(blockage.wall0.normal + blockage.wall1.normal);
  if (!PassUpThroughCeiling()) ClimbOrDrop(dir, y0);
  blockage.Clear();
}

bool WorldSpaceCursorMover::PassUpThroughCeiling() {
  RaycastHit ceiling;
  if (!SweepTest(kUp * kCeilingReach, ceiling)) return false;
  Vec3 position = transform->Position();
  position.y = ceiling.point.y + kAboveCeiling;
  transform->SetPosition(position);
  RaycastHit top;
  if (!SweepTest(kDown * kAboveCeiling, top)) {
    Log::Error("Handle Ceiling failed!");
    // Still reported as handled, so ClimbOrDrop does not run from this raised position.
    return true;
  }
  position.y = top.point.y + baseHoverHeight();
  // For a top at 3 and radius 0.3, y is 3.2 and snaps to 3.5, the centre of the cell standing on
  // it.
  transform->SetPosition(GetClosestGridCell(position));
  UpdateFloor();
  InvalidateInput(ceilingPassThroughLockoutTime);
  return true;
}

void WorldSpaceCursorMover::ClimbOrDrop(Vec3 dir, float y0) {
  // A wall is climbed by rising until the way is free; a rim is left straight away, and the floor
  // test then drops the ball onto the level below.
  while (transform->Position().y < kHighestClimb) {
    if (SweepTest(dir)) {
      // Rises without a sweep of its own, because PassUpThroughCeiling has just found nothing
      // overhead within its reach.
      MoveBy(kUp);
      continue;
    }
    // A ball touching a wall at x = 2 with radius 0.3 has its centre at 1.7; adding 0.7 gives 2.4,
    // inside the next cell, and the snap centres it there.
    transform->SetPosition(GetClosestGridCell(transform->Position() + dir * (1 - radius())));
    UpdateFloor();
    InvalidateInput(transform->Position().y - y0 > 0 ? cliffJumpLockoutTime : cliffDropLockoutTime);
    return;
  }
}

// The island's grid and bounds

Vec3 WorldSpaceCursorMover::GetClosestGridCell(Vec3 inPos, Vec3 islandSize) {
  // A size of 7 gives an offset of 0.5, so 1.2 becomes 1.7, rounds to 2 and returns 1.5. A size of
  // 8 gives 0, and 1.2 becomes 1.
  const Vec3 o(std::fmod(islandSize.x * 0.5f, 1.0f), 0.5f, std::fmod(islandSize.z * 0.5f, 1.0f));
  const Vec3 p = inPos + o;
  return Vec3(std::nearbyint(p.x), std::nearbyint(p.y), std::nearbyint(p.z)) - o;
}

Vec3 WorldSpaceCursorMover::GetClosestGridCell(Vec3 inPos) const {
  return GetClosestGridCell(inPos, island ? island->size : Vec3(0));
}

void WorldSpaceCursorMover::IslandClamp() {
  if (!island) return;
  // The island is centred on the origin: a size of 8 lets the centre reach 4.75 either way.
  const Vec3 e = island->size * 0.5f + Vec3(kIslandMargin);
  Vec3 position = transform->Position();
  position.x = std::clamp(position.x, -e.x, e.x);
  position.z = std::clamp(position.z, -e.z, e.z);
  transform->SetPosition(position);
}

}  // namespace skerwind
