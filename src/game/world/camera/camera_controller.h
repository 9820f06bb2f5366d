#pragma once

#include "game/foundation/audio/sound_event_reference.h"
#include "game/foundation/motion/simple_linear_accelerator.h"
#include "game/foundation/motion/simple_linear_seeker.h"
#include "game/foundation/time/frame_time_stamp.h"
#include "game/input/input_map_action_reference.h"
#include "game/input/level/cursor_manager.h"
#include "game/world/camera/level_camera.h"

namespace skerwind {

class CameraSpinner;
class LevelPauser;
class CameraZoomer;

/// Turns the camera and moves its pivot up and down under a dragging finger or mouse.
class CameraDragger : public LevelCameraComponent {
 public:
  REFLECT(CameraDragger, LevelCameraComponent);

  void OnDragStart();
  /// Pixels that the pointer moved.
  void OnDrag(Vec2 delta);
  /// The speed to spin on with, in degrees a second; zero for a slow drag or a resting finger.
  Vec2 OnDragEnd();
  bool IsDragging() const { return isDragging; }
  Vec2 Velocity() const { return velocity; }

  void UpdateInternal() override {}

  float rotationMultiplier = 1;  ///< Degrees of yaw for a drag across the whole screen.
  float dragReleaseSpeedThreshold = 95;
  float dragReleaseSpeedLimit = 1000;
  float dragReleaseThresholdTime = 0.15f;

 private:
  FrameTimeStamp dragStartTime;
  FrameTimeStamp lastDragTime;
  Vec2 velocity{0};
  bool isDragging = false;
};

/// Turns the camera while a button or a stick is held.
class CameraRotator : public LevelCameraComponent {
 public:
  REFLECT(CameraRotator, LevelCameraComponent);

  void SetInput(float input);
  void EndRotationImmediate();
  float Velocity() const { return mover.velocity; }

  void UpdateInternal() override;

  SimpleLinearAccelerator mover;
};

/// Turns the camera to the next of a few fixed angles after a short press.
class CameraSeeker : public LevelCameraComponent {
 public:
  REFLECT(CameraSeeker, LevelCameraComponent);

  bool IsSeeking() const { return IsEnabled(); }
  void BeginSeek(float angle);
  void EndSeek();
  void EndIfOpposed(float direction);
  void SeekToLatch(float direction, int numSteps);
  float GetSeekAngle(float currentAngle, float direction) const;

  void UpdateInternal() override;

  int numberOfLatches = 4;
  float latchGlobalOffset = 45;
  float latchOvershootDegrees = 10;
  SimpleLinearSeeker seeker{.mode = SimpleLinearSeeker::EMode::angle};
};

/// Turns touch, mouse, keyboard and pad into the camera's three motions: turning about the island,
/// moving the pivot up and down, and zooming. Nothing moves the pivot sideways.
class CameraController : public Component,
                         public LevelHooks::IAwake,
                         public CursorManager::IDragListener {
 public:
  REFLECT(CameraController, Component);

  /// The longest press that counts as a tap, in seconds.
  static constexpr float kCameraTapTime = 0.175f;

  static float AddDeadzone(float axis, float deadzone);
  static float ComputeDeadzone(float complimentaryAxis);

  bool IsDragging() const;

  void OnAwake(Ref<IslandGameplayManager> manager) override;
  /// Finds the behaviours on the level camera's object, at once or on first use.
  void Bind(Ref<LevelCamera> camera);
  /// Takes the level's pointer through its cursor manager, whose drags it then hears.
  void ConnectPointer(Ref<CursorManager> manager);
  void OnDestroy() override;

  // What the pointer does on the game's view.
  void OnButtonDown(PointerButton button, Vec2 screenPos);
  void OnClick(PointerButton button, Vec2 screenPos);
  void OnDragStart(PointerButton button) override;
  void OnDrag(PointerButton button, Vec2 delta) override;
  void OnDragEnd(PointerButton button) override;
  void OverrideCursorTexture(PointerRationalizer::State, Ref<Texture>&, Vec2&) override {}
  /// The cursor manager switches the camera's drags on and off.
  void SetActive(bool active) override;
  /// The level's pauser says so.
  void OnPauseChanged(bool paused);

  void Update() override;

  static inline float cameraSensitivity = 1;

  int inputPlayerId = 0;
  InputMapActionReference cameraYawAxis = "CameraYaw";
  InputMapActionReference cameraPanVerticalAxis = "CameraPanVertical";
  InputMapActionReference cameraZoomWheelAxis = "CameraZoomWheel";
  InputMapActionReference cameraZoomAnalogAxis = "CameraZoomAnalog";
  InputMapActionReference cameraZoomDigitalAxis = "CameraZoomDigital";
  SoundEventReference rotateSnapLeft = "UI/InGame/TapLeft";
  SoundEventReference rotateSnapRight = "UI/InGame/TapRight";
  SoundEventReference zoomSnapIn = "UI/InGame/ZoomIn";
  SoundEventReference zoomSnapOut = "UI/InGame/ZoomOut";
  /// Whether the pointer is over the game's view rather than a menu, without a pointer to ask.
  bool pointerOverGame = true;

 private:
  void TurnStep();
  void PanStep();
  void ZoomStep();
  void EndSpinAndSeek();
  void DisconnectPointer();

  Ref<LevelPauser> levelPauser;
  Ref<CursorManager> cursorManager;
  Ref<PointerRationalizer> pointerRationalizer;
  Ref<LevelCamera> levelCamera;
  Ref<CameraDragger> cameraDragger;
  Ref<CameraSeeker> cameraSeeker;
  Ref<CameraSpinner> cameraSpinner;
  Ref<CameraZoomer> cameraZoomer;
  Ref<CameraRotator> cameraRotator;
  float cameraYawButtonDownTime = std::numeric_limits<float>::lowest();
  float cameraZoomButtonDownTime = 0;
  float panLerp = 0;
};

}  // namespace skerwind
