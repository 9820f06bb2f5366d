/*
 * Fades, glides and shadows a floating marker each frame, and hands such markers out from a pool.
 * Callers set a target position and visibility; LateUpdate then moves alpha, scale and place
 * towards them and returns the icon once it has faded out. The pool remembers the last icon it
 * gave and to which squad, so that a same-frame switch can take it over.
 */
#include "game/input/level/world_space_cursor_icon.h"

#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/physics/physics.h"
#include "game/foundation/math/extensions.h"
#include "game/foundation/scene/layer_master.h"
#include "game/squads/player/english_squad.h"

namespace skerwind {

DECLARE(WorldSpaceCursorIcon) { FIELDS(shadow, icon, spriteRenderer); }
DECLARE(WorldSpaceCursorIconPool) {}

namespace {

constexpr float kFadeInSpeed = 5;  ///< A full fade-in takes 0.2 s.
// A full fade-out takes about 0.11 s.
constexpr float kFadeOutSpeed = 9.5f;
constexpr float kShadowAlpha = 0.25f;
constexpr float kRiseForFullBlend = 1.5f;
constexpr float kPulse = 0.05f;
constexpr float kPulseHz = 2;
constexpr float kMostThinning = 0.1f;

}  // namespace

// The icon

void WorldSpaceCursorIcon::alpha(float value) {
  _alpha = value;
  if (shadowRenderer) shadowRenderer->color = SetA(shadowRenderer->color, value * kShadowAlpha);
  // The scale follows alpha, so growing in and fading in are one motion; Glide applies it to the
  // icon itself.
  baseScale = Lerp(0.0f, 1.0f, value);
  if (shadow) shadow->SetLocalScale(shadowScale * baseScale);
}

void WorldSpaceCursorIcon::SetTargetPos(Vec3 position, bool snap) {
  targetPos = position;
  if (snap) SetCurrentPos(position);
}

// Both heights start equal, so the icon does not stretch after the jump. The transform itself
// moves at the next Glide.
void WorldSpaceCursorIcon::SetCurrentPos(Vec3 position) {
  lazyPos = position;
  lazyY0 = lazyY1 = position.y;
}

void WorldSpaceCursorIcon::Deactivate() {
  visible = false;
  deactivateTime = FrameTimeStamp::Now();
}

void WorldSpaceCursorIcon::Reactivate() {
  visible = true;
  // For an icon handed out in an earlier frame, this makes isJustDeactivated() false again. Alpha
  // is left alone, so the icon goes on from its present size.
  deactivateTime = spawnTime;
}

void WorldSpaceCursorIcon::SetPool() {
  shadowRenderer = shadow ? shadow->GetComponent<SpriteRenderer>() : Ref<SpriteRenderer>();
  // Has to be read before alpha(0), which shrinks the shadow to nothing.
  if (shadow) shadowScale = shadow->LocalScale();
  alpha(0);
  visible = false;
  inUse = false;
  sceneObject->SetActive(false);
}

void WorldSpaceCursorIcon::OnRemoved() {
  inUse = true;
  sceneObject->SetActive(true);
  alpha(0);
  visible = true;
  spawnTime = FrameTimeStamp::Now();
}

void WorldSpaceCursorIcon::OnReturned() {
  // Cleared before the object goes off, since OnDisable reports an icon that is still in use.
  inUse = false;
  sceneObject->SetActive(false);
}

void WorldSpaceCursorIcon::OnDisable() {
  if (!inUse) return;
  // Going down with its pool's object, or with the level's scene, is no fault.
  const Ref<Scene> scene = sceneObject->GetScene();
  if (!scene || scene->IsDoomed() || !scene->IsLoaded()) return;
  for (Ref<Transform> at = transform; at; at = at->Parent()) {
    if (at->sceneObject->IsDoomed()) return;
  }
  Log::Error("disabling icon without returning to pool!");
}

void WorldSpaceCursorIcon::LateUpdate() {
  Fade();
  if (!sceneObject->IsActiveSelf()) return;  // back in its pool
  Glide();
  PlaceShadow();
}

void WorldSpaceCursorIcon::Fade() {
  const float target = visible ? 1.0f : 0.0f;
  alpha(MoveTowards(_alpha, target,
                    Time::UnscaledDelta() * (visible ? kFadeInSpeed : kFadeOutSpeed)));
  if (_alpha == 0) ReturnToPool();
}

void WorldSpaceCursorIcon::Glide() {
  // An icon that has to rise slides slowly and climbs fast; one at or over its target height
  // slides fast.
  const float dt = Time::UnscaledDelta();
  // A rise of 0.75 gives t = 0.5, hence a slide rate of 10.5 and a climb rate of 19.
  const float t = Clamp01((targetPos.y - transform->Position().y) / kRiseForFullBlend);
  const float kH = Lerp(18.0f, 3.0f, t);
  const float kV = Lerp(16.0f, 22.0f, t);
  lazyPos = Lerp(lazyPos, targetPos, kH * dt);
  // The first height chases the target and the second chases the first. The icon sits at their
  // mean, and the gap between them is the stretch, which closes as the height settles.
  lazyY0 = Lerp(lazyY0, targetPos.y, kV * dt);
  lazyY1 = Lerp(lazyY1, lazyY0, kV * dt);
  transform->SetPosition({lazyPos.x, (lazyY0 + lazyY1) / 2, lazyPos.z});

  const float pulse =
      1 + kPulse * std::sin(2 * std::numbers::pi_v<float> * kPulseHz * Time::UnscaledNow());
  const float s = baseScale * pulse;
  const float g = std::abs(lazyY0 - lazyY1);
  // With s = 1 and a gap of 0.5, the icon is 1.5 tall and 1 / 1.1, about 0.91, wide; the cap keeps
  // larger gaps from thinning it further.
  const float thin = s / (1 + std::min(g, kMostThinning));
  if (icon) icon->SetLocalScale({thin, s + g, thin});
}

void WorldSpaceCursorIcon::PlaceShadow() {
  if (!shadow) return;
  const Vec3 at = transform->Position();
  const RaycastHit floor = Physics::SphereCast(Ray(at, kDown), shadowProbeRadius, shadowReach,
                                               LayerMaster::cursorShadowMask);
  // The drop is capped at the icon's own height, so the shadow never goes below y = 0: from 1.2, a
  // hit at 0.9 puts it at 0.3, and one at 2 puts it at 0. Without a hit it lies at 0.
  shadow->SetPosition({at.x, floor ? at.y - std::min(floor.distance, at.y) : 0.0f, at.z});
}

// The pool

Ref<WorldSpaceCursorIcon> WorldSpaceCursorIconPool::GetInstance(Ref<EnglishSquad> squad) {
  // Works only if the old cursor deactivates its icon before the new one asks, and no other
  // request came between, as only the last icon is remembered. A null squad always draws from the
  // pool.
  if (lastUsed && lastUsed->isJustDeactivated() && squad && squad == lastOwner) {
    lastUsed->Reactivate();
    return lastUsed;
  }
  lastUsed = icons.GetInstance();
  lastOwner = squad;
  return lastUsed;
}

void WorldSpaceCursorIconPool::OnAwake(Ref<IslandGameplayManager>) {
  icons = LocalPool<WorldSpaceCursorIcon>(
      GetComponentsInChildren<WorldSpaceCursorIcon>(Inactive::Include));
  icons.ExpandTo(kLeastIcons);
}

void WorldSpaceCursorIconPool::OnSetup(Ref<Island>) {
  icons.ReturnAll();
  // Forgotten along with the return, or GetInstance could reactivate an icon that already lies in
  // the pool.
  lastUsed = {};
}

void WorldSpaceCursorIconPool::OnWipe(Ref<Island>) {
  icons.ReturnAll();
  lastUsed = {};
  lastOwner = {};
}

}  // namespace skerwind
