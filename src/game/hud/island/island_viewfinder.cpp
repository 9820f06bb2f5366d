/*
 * Glides a screen rectangle from where it stands to the target on top of a stack, and hands each
 * step to the level camera. A push, a removal that changes the top, a resize or a change of safe
 * zone goes through StartAnimate, which records the present rectangle and restarts the animator at
 * 0. WriteValue then mixes start and target, and SetView applies the result. The target is
 * measured again at each write, so one that moves during the glide is still met at 1.
 */
#include "game/hud/island/island_viewfinder.h"

#include <algorithm>

#include "engine/gfx/camera.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/platform/device/mobile_screen_detector.h"
#include "game/render/canvas/rect_transform_extensions.h"
#include "game/world/camera/level_camera.h"

namespace skerwind {

DECLARE(IslandViewfinder) { FIELDS(defaultTransform, viewTransform); }

namespace {

/// After a resize the view jumps nearly all the way to its target.
constexpr float kResizeJump = 0.995f;
/// How far beyond the camera's near plane the developer's outline of the view is drawn.
constexpr float kOutlineDepth = 0.1f;

}  // namespace

Ref<RectTransform> IslandViewfinder::currentTarget() const {
  return targetTransforms.empty() ? defaultTransform : targetTransforms.back();
}

// Level hooks

void IslandViewfinder::OnAwake(Ref<IslandGameplayManager> manager) {
  if (!animator) {
    // Made once, with this object as its rule, so its steps come back through UpdateCurrent,
    // ShouldTrigger and IsDone to animFuncs.
    animator = TargetAnimator<float>::Create({this, [this] { return alpha; }},
                                             {this, [this](float v) { WriteValue(v); }},
                                             stateRoot.RootState(), AnimRule<float>(this));
  }
  defaultAnimFuncs = animFuncs = lerpAnim;
  levelCamera = manager ? manager->levelCamera : Ref<LevelCamera>();
  targetTransforms.reserve(kStackCapacity);
  // Writes the view straight away, so the animator and the camera must be in place before it.
  ResetView();
  // Kept as a member so that Remove is given the same delegate as Add.
  onSafeZoneChanged = {this, [this](Vec4, DeviceOrientation) { OnSafeZoneChanged(); }};
}

void IslandViewfinder::OnSetup(Ref<Island>) {
  MobileScreenDetector::onSafeZoneChanged.Add(onSafeZoneChanged);
}

void IslandViewfinder::OnWipe(Ref<Island>) {
  MobileScreenDetector::onSafeZoneChanged.Remove(onSafeZoneChanged);
  ResetView();
}

void IslandViewfinder::OnDestroy() {
  // Covers destruction between set-up and wipe, when the detector would still hold a delegate to
  // this object.
  MobileScreenDetector::onSafeZoneChanged.Remove(onSafeZoneChanged);
}

void IslandViewfinder::OnSafeZoneChanged() { StartAnimate(); }

// The stack

void IslandViewfinder::Push(Ref<RectTransform> target, AnimRule<float> rule) {
  if (!target || std::ranges::find(targetTransforms, target) != targetTransforms.end()) return;
  targetTransforms.push_back(target);
  StartAnimate(std::move(rule));
}

void IslandViewfinder::Remove(Ref<RectTransform> target, AnimRule<float> rule) {
  // Only a change at the top starts a glide: with A below B, removing A moves nothing, while
  // removing B glides to A.
  const Ref<RectTransform> before = currentTarget();
  std::erase(targetTransforms, target);
  if (currentTarget() != before) StartAnimate(std::move(rule));
}

void IslandViewfinder::ResetView() {
  targetTransforms.clear();
  if (!animator) return;
  // At 1 the mix is the target alone, so the old start rectangle no longer counts.
  animator->SetTargetAndCurrent(1);
  WriteValue(1);
}

// Animating

void IslandViewfinder::StartAnimate(AnimRule<float> rule) {
  if (!animator) return;
  animFuncs = rule ? std::move(rule) : defaultAnimFuncs;
  // Taken before the value drops to 0, which stands for this rectangle; a glide that interrupts
  // another thus starts from where the view is now.
  animStart = ScreenRectOf(viewTransform);
  animator->SetTarget(1);
  animator->SetCurrentAndActivate(0);
}

void IslandViewfinder::WriteValue(float value) {
  alpha = value;
  const Rect start = animStart;
  const Rect goal = ScreenRectOf(currentTarget());
  // With a start spanning 0 to 1 and a goal spanning 0.5 to 1, a value of 0.5 gives 0.25 to 1.
  SetView(
      Rect::FromMinMax(Lerp(start.Min(), goal.Min(), value), Lerp(start.Max(), goal.Max(), value)));
}

void IslandViewfinder::SetView(Rect rect) {
  rect.SetYMin(0);
  rect.SetYMax(1);
  if (viewTransform) viewTransform->SetAnchors(rect.Min(), rect.Max());
  if (levelCamera) levelCamera->UpdateViewfinderTarget(rect);
}

Rect IslandViewfinder::ScreenRectOf(const Ref<RectTransform>& element) const {
  // A missing element counts as the whole screen.
  return element ? GetScreenSpaceNormalizedRect(*element) : Rect(0, 0, 1, 1);
}

void IslandViewfinder::OnRectChanged() {
  // A resize or a turn of the screen: the view jumps almost to the new target.
  if (!animator || !levelCamera) return;
  // Read before StartAnimate sets it to 0: a glide at 0.3 resumes at 0.995, and a view at rest
  // stays at 1.
  const float current = animator->Current();
  StartAnimate();
  animator->SetCurrent(std::max(current, kResizeJump));
}

// The viewfinder is its animator's rule, handing each step to the rule of the running glide.

float IslandViewfinder::UpdateCurrent(float current, float target, float dt) {
  return animFuncs->UpdateCurrent(current, target, dt);
}

bool IslandViewfinder::ShouldTrigger(float current, float target) {
  return animFuncs->ShouldTrigger(current, target);
}

bool IslandViewfinder::IsDone(float current, float target) {
  return animFuncs->IsDone(current, target);
}

void IslandViewfinder::OnDrawGizmos() {
  const Ref<Camera> camera =
      levelCamera && levelCamera->CameraRef() ? levelCamera->CameraRef() : Gizmos::ViewCamera();
  if (!camera || !viewTransform) return;
  const Rect view = ScreenRectOf(viewTransform);
  const float depth = camera->nearClip + kOutlineDepth;
  const Vec3 corners[] = {camera->ViewportToWorldPoint(Vec3(view.XMin(), view.YMin(), depth)),
                          camera->ViewportToWorldPoint(Vec3(view.XMax(), view.YMin(), depth)),
                          camera->ViewportToWorldPoint(Vec3(view.XMax(), view.YMax(), depth)),
                          camera->ViewportToWorldPoint(Vec3(view.XMin(), view.YMax(), depth))};
  // The remainder closes the outline, joining corner 3 to corner 0.
  for (int i = 0; i < 4; ++i) Gizmos::DrawLine(corners[i], corners[(i + 1) % 4]);
}

}  // namespace skerwind
