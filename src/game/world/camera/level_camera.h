#pragma once

#include "engine/gfx/camera.h"
#include "engine/math/rect.h"
#include "game/foundation/access/singleton.h"
#include "game/gameflow/level_hooks.h"

namespace skerwind {

class LevelPauser;
class SquadSelector;
class UserSettings;

/// What the camera behaviours steer, on the level camera and on any other camera rig alike.
class ILevelCamera {
 public:
  virtual ~ILevelCamera() = default;

  virtual Ref<Camera> CameraRef() const = 0;
  /// The view's height in world units.
  virtual float OrthoHeight() const = 0;
  virtual void SetOrthoHeight(float height) = 0;
  /// Degrees about the vertical axis, from 0 up to 360.
  virtual float Yaw() const = 0;
  virtual void SetYaw(float degrees) = 0;
  /// The pivot that the camera looks at.
  virtual Vec3 Position() const = 0;
  virtual void SetPosition(Vec3 position) = 0;
  /// The part of the screen, from 0 to 1, that the menus leave for the island.
  virtual Rect ScreenRect() const = 0;
  virtual Rect DefaultScreenRect() const = 0;
  virtual bool LockPanY() const = 0;
};

/// Operations on any camera rig.
namespace LevelCameraExtensions {

float GetDisplayRatio(const ILevelCamera& camera);
inline float GetOrthoHeight(const ILevelCamera& camera) { return camera.OrthoHeight(); }
float GetOrthoWidth(const ILevelCamera& camera);
void SetOrthoWidth(ILevelCamera& camera, float width);
float GetPitch(const ILevelCamera& camera);
Vec3 GetRotatedVectorHorizontal(const ILevelCamera& camera, Vec3 v);
inline void MovePositionBy(ILevelCamera& camera, Vec3 delta) {
  camera.SetPosition(camera.Position() + delta);
}
inline void RotateBy(ILevelCamera& camera, float degrees) { camera.SetYaw(camera.Yaw() + degrees); }

}  // namespace LevelCameraExtensions

/// The rig through which every level is seen: a chain of transforms from the squad-select pull
/// down to an orthographic camera pitched 30 degrees down at the pivot.
class LevelCamera : public Singleton<LevelCamera>,
                    public ILevelCamera,
                    public LevelHooks::IAwake,
                    public LevelHooks::ISetupIsland,
                    public LevelHooks::IWipeIsland {
 public:
  REFLECT(LevelCamera, Component);

  static constexpr float kPitch = 30;

  /// Shows or hides the blood layer for any camera, now and whenever the settings change.
  static void SubscribeToBloodSettings(Ref<Camera> camera);
  static void SetBloodSettings(Ref<Camera> camera, const UserSettings& settings);

  /// As the scene set it, before the blood setting touched it.
  LayerMask CullingMask() const { return cullingMask; }

  Ref<Camera> CameraRef() const override { return cameraRef; }
  float OrthoHeight() const override { return orthoHeight; }
  void SetOrthoHeight(float height) override;
  float Yaw() const override;
  void SetYaw(float degrees) override;
  Vec3 Position() const override;
  void SetPosition(Vec3 position) override;
  Rect ScreenRect() const override { return currentScreenRect; }
  Rect DefaultScreenRect() const override { return defaultScreenRect; }
  bool LockPanY() const override { return lockPanY; }

  void LockPanYPos(float pos) {
    targetPanY = pos;
    lockPanY = true;
  }
  void UnlockPanYPos() { lockPanY = false; }
  /// Centres the pivot in the free part of the screen; only the centre's x counts.
  void UpdateViewfinderTarget(Rect rect);
  void ResetView();
  /// Frames the whole island, at the end of a level.
  void FocusOnIsland(bool includeCoins, float margin);

  float CurrentSquadSelectZoom() const { return currentSquadSelectZoom; }
  Vec3 CurrentSquadSelectOffset() const { return currentSquadSelectOffset; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnAwake(Ref<IslandGameplayManager> manager) override;
  /// Takes where the selected squad's hero stands, while it lives, from the level's selector.
  void FollowSelection();
  void OnSetup(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;
  void Update() override;

  Ref<Camera> cameraRef;
  Ref<Transform> rootPanTransform;
  Ref<Transform> panYTransform;
  Ref<Transform> panXTransform;
  Ref<Transform> yawTransform;
  Ref<Transform> pitchTransform;
  float squadSelectZoom = 0.975f;
  float squadSelectPullFactor = 1.04f;
  float squadSelectTransitionSpeed = 11;
  Rect defaultScreenRect{0.025f, 0.05f, 0.95f, 0.85f};
  float targetPanY = 0;
  bool lockPanY = false;
  /// Where the selected squad's hero stands, while one is selected and alive.
  std::optional<Vec3> selectedHeroPosition;
  /// The level's, found at its awake hook; without one `selectedHeroPosition` is left as it is set.
  Ref<SquadSelector> squadSelector;

 private:
  void UpdateCameraSize();
  Ref<Transform> PanY() const { return panYTransform ? panYTransform : transform; }
  Ref<Transform> YawTransform() const { return yawTransform ? yawTransform : transform; }

  LayerMask cullingMask;
  Rect currentScreenRect;
  float currentSquadSelectZoom = 1;
  Vec3 currentSquadSelectOffset{0};
  float orthoHeight = 10;
};

/// The base of the behaviours that steer a camera rig from its own object. They step only while the
/// level is not paused, unless told to, and by at most a twentieth of a second.
class LevelCameraComponent : public Component,
                             public LevelHooks::IAwake,
                             public LevelHooks::ISetupIsland,
                             public LevelHooks::IWipeIsland {
 public:
  REFLECT(LevelCameraComponent, Component);

  static constexpr float kLongestStep = 0.05f;

  ILevelCamera& LevelCameraRef() const;
  Ref<Island> GetIsland() const { return island; }
  float DeltaTime() const;
  bool CanUpdate() const;

  void OnAwake(Ref<IslandGameplayManager> manager) override;
  void OnSetup(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;
  void Update() override;

  virtual void UpdateInternal() = 0;
  virtual void ResetLevelView() {}

  bool ignorePause = false;
  float timeScaleEffect = 0;
  /// The level's, taken when the level wakes.
  Ref<LevelPauser> pauser;

 private:
  mutable Ref<ILevelCamera> levelCamera;
  Ref<Island> island;
};

}  // namespace skerwind
