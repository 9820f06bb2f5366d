/*
 * Moves the level camera in response to input and hits: a spin that dies away, a zoom that seeks a
 * target or follows two fingers, and a shake, and it publishes the camera's axes and scale to the
 * shaders. The spinner and zoomer use their enabled state as the sign that motion is under way: a
 * request switches them on and they switch themselves off when done. The zoomer shares one width
 * between two modes, so starting a pinch ends the seek, and ZoomTo ends the pinch. The shaker
 * keeps a raw intensity, raised by hits, and a limited one that follows it and drives the offset.
 */
#include "game/world/camera/camera_motion.h"

#include "engine/core/time.h"
#include "engine/gfx/shader_globals.h"
#include "engine/input/input.h"
#include "engine/math/noise.h"
#include "game/islandgen/modules/constants.h"
#include "game/render/shader_id.h"
#include "game/world/camera/camera_limiter.h"

namespace skerwind {
namespace {

const ShaderId kCameraDirId = "_CameraDir";
const ShaderId kCameraRightId = "_CameraRight";
const ShaderId kCameraUpScaleId = "_CameraUpScale";
const ShaderId kPixelScaleId = "_PixelScale";
/// Two fingers reported at one point must not divide by nothing.
constexpr float kLeastPinchDistance = 1;

}  // namespace

DECLARE(CameraSpinner) {
  FIELDS(linearSlowdown, exponentialSlowdown, maxSpinVelocity, minSpinVelocity);
}
DECLARE(CameraZoomer) { FIELDS(seeker, steppedMovementExponent, defaultOrthoWidth); }
DECLARE(CameraShaker) {
  FIELDS(timeScaleEffect, shakeTransform, positionMultiplier, timeScaleMin, timeScaleMax,
         acceleration, decayTime, seedOffsets);
}
DECLARE(CameraFocuser) {}

void CameraSpinner::BeginSpin(float degreesPerSecond) {
  velocity = Clamp(degreesPerSecond, -maxSpinVelocity, maxSpinVelocity);
  SetEnabled(true);
}

void CameraSpinner::EndSpin() {
  velocity = 0;
  SetEnabled(false);
}

void CameraSpinner::UpdateInternal() {
  const float dt = DeltaTime();
  LevelCameraExtensions::RotateBy(LevelCameraRef(), velocity * dt);
  // Raising to the power of dt makes the loss independent of the frame rate. With 0.6 and 5, a
  // spin of 100 degrees a second is down to about 56 after one second.
  velocity *= std::pow(exponentialSlowdown, dt);
  // The exponential part alone would only approach 0; this part reaches it, and MoveTowards keeps
  // it from passing into the other direction.
  velocity = MoveTowards(velocity, 0, dt * linearSlowdown);
  if (std::abs(velocity) < minSpinVelocity) EndSpin();
}

void CameraZoomer::OnCreate() { limiter = GetComponent<CameraLimiter>(); }

// Without a limiter the limits are the extremes of float, so the clamps below change nothing.
float CameraZoomer::OrthoMin() const {
  return limiter ? limiter->OrthoWidthMin() : std::numeric_limits<float>::lowest();
}

float CameraZoomer::OrthoMax() const {
  return limiter ? limiter->OrthoWidthMax() : std::numeric_limits<float>::max();
}

void CameraZoomer::ZoomTo(float zoomTarget) {
  if (lockZoom) return;
  // The seek starts from the width on screen, which others may have changed since the last one.
  seeker.position = Current();
  seeker.target = Clamp(zoomTarget, OrthoMin(), OrthoMax());
  pinchZoom = false;
  SetEnabled(true);
}

void CameraZoomer::ZoomBy(float zoomChange) {
  if (lockZoom || pinchZoom) return;
  // Steps multiply, so they feel equal at any width. The sign of f - 1 is the direction: above 0
  // widens.
  const float f = std::pow(steppedMovementExponent, zoomChange);
  seeker.EndIfOpposed(f - 1);
  // A step made during a seek builds on its target, not on the width reached so far, so quick
  // steps add up: from 10, two steps of 1 aim at 10.4 and then 10.816.
  const float base = seeker.IsAtTarget() ? Current() : seeker.target;
  seeker.target = Clamp(f * base, OrthoMin(), OrthoMax());
  seeker.position = Current();
  SetEnabled(true);
}

void CameraZoomer::BeginPinchZoom(Vec2 touch0, Vec2 touch1) {
  originalPinchDist = lastPinchDist = std::max(Distance(touch0, touch1), kLeastPinchDistance);
  originalZoom = Current();
  pinchZoom = true;
  seeker.EndSeek();
  SetEnabled(true);
}

void CameraZoomer::PinchZoom(Vec2 touch0, Vec2 touch1) {
  if (lockZoom) return;
  if (!pinchZoom) {
    BeginPinchZoom(touch0, touch1);
  } else {
    const float d = Distance(touch0, touch1);
    const float gap = d - lastPinchDist;
    // The distance used follows the fingers at a limited speed, about 22 pixels in a sixtieth of a
    // second, so a jump in the touch points does not jolt the view.
    lastPinchDist += std::min(std::abs(gap), kMaxPinchSpeed * Time::UnscaledDelta()) * Sign(gap);
    lastPinchDist = std::max(lastPinchDist, kLeastPinchDistance);
    // Measured from the pinch's start, so errors do not build up from frame to frame. Fingers
    // eight times as far apart give a quarter of the width.
    const float z = originalZoom * std::pow(originalPinchDist / lastPinchDist, 2.0f / 3.0f);
    const float w = Clamp(z, OrthoMin(), OrthoMax());
    LevelCameraExtensions::SetOrthoWidth(LevelCameraRef(), w);
    // Anchored anew at a limit, so that moving the fingers back zooms back at once.
    if (z != w) BeginPinchZoom(touch0, touch1);
  }
  lastPinchZoomTime = Time::UnscaledNow();
}

void CameraZoomer::UpdateInternal() {
  if (pinchZoom) return;
  if (seeker.Update(DeltaTime())) {
    LevelCameraExtensions::SetOrthoWidth(LevelCameraRef(), seeker.position);
  }
  if (seeker.IsAtTarget()) SetEnabled(false);
}

// PinchZoom stamps the time at each call, so a frame without one ends the pinch here even if
// EndPinchZoom is not called.
void CameraZoomer::LateUpdate() {
  if (pinchZoom && lastPinchZoomTime < Time::UnscaledNow()) {
    pinchZoom = false;
    SetEnabled(false);
  }
}

void CameraZoomer::ResetLevelView() {
  // Set without a clamp; the limiter's later LateUpdate brings the width into its range.
  LevelCameraExtensions::SetOrthoWidth(LevelCameraRef(), defaultOrthoWidth);
  lockZoom = false;
}

void CameraShaker::ShakeOnce(float intensity) {
  if (intensity <= 0) return;
  // Hits approach 1 without passing it: a hit of 0.3 from rest gives about 0.5, a second at once
  // about 0.75, the same as a single hit of 0.6.
  shakeIntensity = 1 - (1 - shakeIntensity) * std::pow(10.0f, -intensity);
}

void CameraShaker::ApplyTo(Ref<Transform> target) const {
  target->SetLocalPosition(shakeTransform->LocalPosition());
  target->SetLocalRotation(shakeTransform->LocalRotation());
}

void CameraShaker::OnSetup(Ref<Island>) {
  // The limited intensity needs no reset, since it follows a fall at once in the next LateUpdate.
  shakeIntensity = 0;
  time = 0;
}

bool CameraShaker::ShakeEnabled() {
  const Ref<CameraShaker> shaker = Instance();
  return shaker && shaker->IsEnabled();
}

void CameraShaker::SetShakeEnabled(bool enabled) {
  if (const Ref<CameraShaker> shaker = Instance()) shaker->SetEnabled(enabled);
}

void CameraShaker::Update() {
  if (!numPadShakeEnabled) return;
  for (int digit = 0; digit <= 9; ++digit) {
    // Relies on the keypad's key codes being consecutive from 0 to 9.
    const auto key = static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + digit);
    if (Input::KeyDown(key)) ShakeOnce(digit == 0 ? 1.0f : static_cast<float>(digit) * 0.1f);
  }
}

void CameraShaker::LateUpdate() {
  // Slow motion slows the shake only in part: with an effect of 0.6 and time stopped, it still
  // runs at 0.4 of real speed.
  const float dt = Lerp(Time::UnscaledDelta(), Time::Delta(), timeScaleEffect);
  // Only the rise is limited, so that a hit swells over a few frames; a fall is followed directly.
  if (shakeIntensity > limitedShakeIntensity) {
    limitedShakeIntensity = MoveTowards(limitedShakeIntensity, shakeIntensity, acceleration * dt);
  } else {
    limitedShakeIntensity = shakeIntensity;
  }
  const float a = fixedShake > 0 ? Clamp01(fixedShake) : limitedShakeIntensity;
  // A stronger shake also runs faster through the noise.
  time += dt * Lerp(timeScaleMin, timeScaleMax, a);
  // Maps the noise from 0..1 to -1..1, so the offset swings to both sides. The separate seed
  // offsets keep x and y from moving together.
  const auto noise = [](float s) { return 2 * PerlinNoise(s, s) - 1; };
  const float nx = noise(time + seedOffsets.x);
  const float ny = noise(time + seedOffsets.y);
  if (shakeTransform) {
    shakeTransform->SetLocalPosition(a *
                                     Vec3(nx * positionMultiplier.x, ny * positionMultiplier.y, 0));
  }
  shakeIntensity = MoveTowards(shakeIntensity, 0, dt / decayTime);
}

void CameraFocuser::LateUpdate() {
  PropertySet& globals = ShaderGlobals();
  globals.SetVector(kCameraDirId, Vec4(transform->Forward(), 0));
  globals.SetVector(kCameraRightId, Vec4(transform->Right(), 0));
  globals.SetFloat(kCameraUpScaleId, Constants::upScale);
  const Ref<LevelCamera> camera = LevelCamera::Instance();
  if (camera && camera->cameraRef && camera->cameraRef->PixelHeight() > 0) {
    // World units per pixel: orthographicSize is half the view's height, so a size of 5 on 1000
    // pixels gives 0.01. The check above avoids dividing by a height of 0 and leaves the last
    // value in place.
    globals.SetFloat(kPixelScaleId, 2 * camera->cameraRef->orthographicSize /
                                        static_cast<float>(camera->cameraRef->PixelHeight()));
  }
}

}  // namespace skerwind
