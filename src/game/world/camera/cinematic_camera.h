#pragma once

#include "engine/core/component.h"
#include "engine/gfx/camera.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/world/camera/level_camera.h"

namespace engine {
class AudioSnapshot;
class InputPlayer;
class RawImage;
class RenderTexture;
}  // namespace engine

namespace skerwind {

class CameraRotator;
class CameraSeeker;
class CameraZoomer;

/// A second island camera for filming: it flies freely, turns, zooms and snaps to the fixed angles
/// with the same behaviours as the level camera, and is shown on a second monitor when there is
/// one, else in a picture in the picture, while the level camera keeps serving the player. It
/// shakes with the game's shake, takes the listener, and keeps the interface out of the sound. Only
/// its activation, a developer's command, switches it on, and nothing switches it off.
class CinematicCamera : public Component, public ILevelCamera {
 public:
  REFLECT(CinematicCamera, Component);

  Ref<Camera> cameraReference;
  Ref<Transform> panTransform;      ///< Its world position is the camera's position.
  Ref<Transform> yawTransform;      ///< Its turn about the vertical is the camera's yaw.
  Ref<Transform> shakeTransform;    ///< Takes the level's shake.
  Ref<SceneObject> editorRender;    ///< The picture in the picture.
  Ref<AudioSnapshot> noUiSnapshot;  ///< The mixer without the interface's sounds.

  static constexpr int kFilmingDisplay = 1;  ///< The monitor it fills when there are several.

  static bool isActive() { return active; }
  /// Finds the camera, shows it and gives it the listener and the sound without the interface.
  static void Activate();
  /// The first in the loaded scenes, scene by scene, inactive ones too.
  static Ref<CinematicCamera> FindCamera();
  /// Only a new world, after `World::Reset`, starts without the filming camera.
  static void ForgetActivation() { active = false; }

  Ref<Camera> CameraRef() const override { return cameraReference; }
  float OrthoHeight() const override;
  void SetOrthoHeight(float height) override;
  float Yaw() const override;
  void SetYaw(float degrees) override;
  Vec3 Position() const override;
  void SetPosition(Vec3 position) override;
  Rect ScreenRect() const override { return {0, 0, 1, 1}; }
  Rect DefaultScreenRect() const override { return {0, 0, 1, 1}; }
  bool LockPanY() const override { return false; }

  void LateUpdate() override;

 private:
  static void ShowOnDisplay(CinematicCamera& camera);

  static inline bool active = false;
};

/// Steers the filming camera with a pad of its own: pans in three dimensions, turns, zooms, snaps
/// to the latches, flies back to the island's centre, pauses the level and toggles slow motion.
class CinematicCameraController : public LevelCameraComponent, public IGameSetup {
 public:
  REFLECT(CinematicCameraController, LevelCameraComponent);

  static constexpr float kReturnLerp = 7;       ///< Share of the way home eased a second.
  static constexpr float kReturnSpeed = 0.25f;  ///< Units a second it always makes homewards.

  void OnGameAwake() override { instance = this; }
  void OnStart() override;
  void UpdateInternal() override;

  static inline Ref<CinematicCameraController> instance;

  Ref<CameraRotator> rotator;
  Ref<CameraZoomer> zoomer;
  Ref<CameraSeeker> seeker;
  Vec3 panSpeed{2, 2, 2};  ///< World units a second at full deflection, per axis.
  float slomoRatio = 0.2f;
  int inputPlayerId = 0;  ///< The input player that holds the filming pad.
  InputPlayer* inputPlayer = nullptr;
  float rotateSpeed = 1;
  float zoomSpeed = 0.2f;
  bool rtz_XZ = false;  ///< Flying back to the centre across the ground.
  bool rtz_Y = false;   ///< And back to height 0.
  std::string panCameraXAxisId = "CineCameraPanX";
  std::string panCameraZAxisId = "CineCameraPanZ";
  std::string cameraSnapId = "CineCameraSnapRotate";
  std::string cameraSnap45Id = "CineCameraSnapRotate45";
  std::string cameraRtzId = "CineCameraRTZ";
  std::string pauseId = "Pause";
  std::string slomoId = "Slomo";
};

/// Shows the filming camera in the picture in the picture: it draws the camera once a frame into a
/// texture of powers of two, made again only when the camera's size changes.
class CinematicCameraEditorRender : public Component {
 public:
  REFLECT(CinematicCameraEditorRender, Component);

  Ref<Camera> cameraRef;
  Ref<RawImage> targetImage;

  void LateUpdate() override { UpdateDebugRender(); }
  void UpdateDebugRender();
  Ref<RenderTexture> RenderTex() const { return renderTex; }

  /// The texture's size for a camera of `pixels`, and the part of it that the camera fills.
  static Vec2Int TextureSize(Vec2Int pixels);
  static Rect UsedRect(Vec2Int pixels);

 private:
  Ref<RenderTexture> renderTex;
};

/// Lets shaders draw differently for the filming camera: "_CINEMATIC_ON" is set while it renders.
class CinematicCameraRenderTweaks : public Component, public IPreRender, public IPostRender {
 public:
  REFLECT(CinematicCameraRenderTweaks, Component);

  static constexpr const char* kKeyword = "_CINEMATIC_ON";

  void OnPreRender() override;
  void OnPostRender() override;
};

}  // namespace skerwind
