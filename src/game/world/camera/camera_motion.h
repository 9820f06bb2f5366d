#pragma once

#include "game/foundation/access/singleton.h"
#include "game/foundation/motion/simple_linear_seeker.h"
#include "game/gameflow/level_hooks.h"
#include "game/world/camera/level_camera.h"

namespace skerwind {

class CameraLimiter;

/// Lets the camera coast on after a quick drag, slowing down.
class CameraSpinner : public LevelCameraComponent {
 public:
  REFLECT(CameraSpinner, LevelCameraComponent);

  void BeginSpin(float degreesPerSecond);
  void EndSpin();
  bool IsSpinning() const { return IsEnabled(); }
  float Velocity() const { return velocity; }

  void UpdateInternal() override;
  void ResetLevelView() override { EndSpin(); }

  float linearSlowdown = 5;          ///< Degrees a second lost each second.
  float exponentialSlowdown = 0.6f;  ///< The share of the speed kept each second.
  float maxSpinVelocity = 360;
  float minSpinVelocity = 0.01f;

 private:
  float velocity = 0;
};

/// Changes the view's width smoothly towards a target, or at once under two fingers.
class CameraZoomer : public LevelCameraComponent {
 public:
  REFLECT(CameraZoomer, LevelCameraComponent);

  static constexpr float kMaxPinchSpeed = 1300;  ///< Pixels a second.

  float OrthoMin() const;
  float OrthoMax() const;
  float Current() const { return LevelCameraExtensions::GetOrthoWidth(LevelCameraRef()); }
  float Target() const { return seeker.target; }
  bool IsPinching() const { return pinchZoom; }

  void ZoomTo(float zoomTarget);
  /// Above 0 widens the view, step by step.
  void ZoomBy(float zoomChange);
  void PinchZoom(Vec2 touch0, Vec2 touch1);
  void BeginPinchZoom(Vec2 touch0, Vec2 touch1);
  void EndPinchZoom() { pinchZoom = false; }

  void OnCreate() override;
  void UpdateInternal() override;
  void LateUpdate() override;
  void ResetLevelView() override;

  SimpleLinearSeeker seeker;
  float steppedMovementExponent = 1.04f;
  float defaultOrthoWidth = 16;
  /// While set, no request changes the width.
  bool lockZoom = false;

 private:
  Ref<CameraLimiter> limiter;
  bool pinchZoom = false;
  float originalPinchDist = 0;
  float lastPinchDist = 0;
  float originalZoom = 0;
  float lastPinchZoomTime = std::numeric_limits<float>::lowest();
};

/// Jolts the view when something hits hard; every blow adds to one intensity that fades within a
/// second.
class CameraShaker : public Singleton<CameraShaker>, public LevelHooks::ISetupIsland {
 public:
  REFLECT(CameraShaker, Component);

  /// Closes the share 1 - 10^-intensity of the gap to a full shake.
  void ShakeOnce(float intensity);
  /// Gives another rig the same shake.
  void ApplyTo(Ref<Transform> target) const;
  float ShakeIntensity() const { return shakeIntensity; }
  float LimitedShakeIntensity() const { return limitedShakeIntensity; }

  void OnSetup(Ref<Island> island) override;
  void Update() override;
  void LateUpdate() override;

  /// A disabled shaker keeps its last offset.
  static bool ShakeEnabled();
  static void SetShakeEnabled(bool enabled);

  /// Above 0, a steady shake of that strength whatever the hits.
  static inline float fixedShake = 0;
  /// The keypad's digits shake the view, for trying out strengths.
  static inline bool numPadShakeEnabled = false;

  float timeScaleEffect = 0.6f;
  Ref<Transform> shakeTransform;
  Vec2 positionMultiplier{0.1f, 0.1f};
  float timeScaleMin = 1;
  float timeScaleMax = 4;
  float acceleration = 10;
  float decayTime = 1;
  Vec2 seedOffsets{0, 500};

 private:
  float shakeIntensity = 0;
  float limitedShakeIntensity = 0;
  float time = 0;
};

/// Tells the shaders which way the camera looks and how large a pixel is.
class CameraFocuser : public Component {
 public:
  REFLECT(CameraFocuser, Component);

  void LateUpdate() override;
};

}  // namespace skerwind
