/*
 * Drives the rig that shows a level and gives other camera behaviours a base that respects pauses.
 * The rig keeps the height asked for apart from the squad-select zoom and combines the two in
 * `UpdateCameraSize`. Each frame it reads where the selected hero stands, eases the zoom and the
 * pull towards their targets, then writes the camera size, the root pan and, while the height is
 * locked, the pivot's y. Level set-up and wipe both return the view to neutral.
 */
#include "game/world/camera/level_camera.h"

#include "engine/core/time.h"
#include "game/foundation/scene/layer_master.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/level_pauser.h"
#include "game/islandgen/modules/constants.h"
#include "game/platform/device/platform.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_selector.h"
#include "game/units/agent.h"
#include "game/world/audio/claimable_audio_listener.h"
#include "game/world/camera/camera_limiter.h"
#include "game/world/camera/camera_motion.h"

namespace skerwind {

DECLARE(LevelCamera) {
  FIELDS(cameraRef, rootPanTransform, panYTransform, panXTransform, yawTransform, pitchTransform,
         squadSelectZoom, squadSelectPullFactor, squadSelectTransitionSpeed, defaultScreenRect);
}

DECLARE(LevelCameraComponent) { FIELDS(ignorePause, timeScaleEffect); }

namespace LevelCameraExtensions {

float GetDisplayRatio(const ILevelCamera& camera) {
  const Ref<Camera> engineCamera = camera.CameraRef();
  // Divides as floats to keep the fraction: 1920 by 1080 pixels gives about 1.78.
  return static_cast<float>(engineCamera->PixelWidth()) /
         static_cast<float>(engineCamera->PixelHeight());
}

float GetOrthoWidth(const ILevelCamera& camera) {
  return camera.OrthoHeight() * GetDisplayRatio(camera);
}

// Only the height is stored, so a width of 16 at a ratio of 1.6 is kept as a height of 10 and
// changes with the window's shape.
void SetOrthoWidth(ILevelCamera& camera, float width) {
  camera.SetOrthoHeight(width / GetDisplayRatio(camera));
}

float GetPitch(const ILevelCamera& camera) { return camera.CameraRef()->transform->Euler().x; }

// Turns `v` by the camera's heading alone. Dropping the forward vector's y keeps the pitch from
// tilting the result into the ground; the camera must not look straight down, or no heading is
// left.
Vec3 GetRotatedVectorHorizontal(const ILevelCamera& camera, Vec3 v) {
  Vec3 forward = camera.CameraRef()->transform->Forward();
  forward.y = 0;
  return LookRotation(forward) * v;
}

}  // namespace LevelCameraExtensions

void LevelCamera::OnCreate() {
  Singleton::OnCreate();
  // Must come before the blood subscription below, which rewrites the camera's own mask at once.
  cullingMask = cameraRef->cullingMask;
  // Until a level sets its own, the view is as the scene framed it.
  orthoHeight = cameraRef->orthographicSize * 2;
  if (pitchTransform) pitchTransform->SetLocalEuler({kPitch, 0, 0});
  SubscribeToBloodSettings(cameraRef);
}

void LevelCamera::OnEnable() { ClaimableAudioListener::AddClaim(this, false); }

void LevelCamera::OnDisable() { ClaimableAudioListener::RemoveClaim(this); }

void LevelCamera::SubscribeToBloodSettings(Ref<Camera> camera) {
  UserSettings::onUpdated.Add(
      camera, [camera](UserSettings& settings) { SetBloodSettings(camera, settings); });
  // The handler above runs only on later updates, so the present settings are applied here.
  SetBloodSettings(camera, *Profile::userSettings);
}

void LevelCamera::SetBloodSettings(Ref<Camera> camera, const UserSettings& settings) {
  const LayerMask blood = LayerMaster::blood.Mask();
  // A reference, so the assignment below changes the camera itself; layers other than blood keep
  // their bits.
  LayerMask& mask = camera->cullingMask;
  mask = settings.ShowBlood() ? mask | blood : mask & ~blood;
}

void LevelCamera::SetOrthoHeight(float height) {
  orthoHeight = height;
  UpdateCameraSize();
}

float LevelCamera::Yaw() const { return YawTransform()->Euler().y; }

void LevelCamera::SetYaw(float degrees) { YawTransform()->SetEuler({0, degrees, 0}); }

Vec3 LevelCamera::Position() const { return PanY()->Position(); }

void LevelCamera::SetPosition(Vec3 position) {
  // While the height is locked the caller's y is dropped, so panning can't disturb the easing in
  // `Update`.
  if (lockPanY) position.y = PanY()->Position().y;
  PanY()->SetPosition(position);
}

void LevelCamera::UpdateCameraSize() {
  // The orthographic size is half the view's height: a height of 10 at a zoom of 0.975 gives
  // 4.875.
  cameraRef->orthographicSize = orthoHeight * 0.5f * currentSquadSelectZoom;
  if (!panXTransform) return;
  const float halfWidth = cameraRef->orthographicSize *
                          static_cast<float>(cameraRef->PixelWidth()) /
                          static_cast<float>(cameraRef->PixelHeight());
  Vec3 local = panXTransform->LocalPosition();
  // Moves the camera against the free area's offset, so the pivot appears at its centre. With the
  // centre at 0.6 and a half width of 8 the shift is -1.6, a tenth of the full width of 16.
  local.x = (currentScreenRect.Center().x - 0.5f) * halfWidth * -2;
  panXTransform->SetLocalPosition(local);
}

void LevelCamera::UpdateViewfinderTarget(Rect rect) {
  currentScreenRect = rect;
  UpdateCameraSize();
}

// Leaves the requested height and the yaw alone. The camera's size is not recomputed here; that
// happens at the next `UpdateCameraSize`, which `Update` runs each frame.
void LevelCamera::ResetView() {
  lockPanY = false;
  if (panXTransform) {
    Vec3 local = panXTransform->LocalPosition();
    local.x = 0;
    panXTransform->SetLocalPosition(local);
  }
  currentSquadSelectZoom = 1;
  currentSquadSelectOffset = Vec3(0);
  if (rootPanTransform) rootPanTransform->SetPosition(Vec3(0));
  currentScreenRect = defaultScreenRect;
}

void LevelCamera::FocusOnIsland(bool includeCoins, float margin) {
  const Ref<CameraLimiter> limiter = GetComponent<CameraLimiter>();
  const Ref<CameraZoomer> zoomer = GetComponent<CameraZoomer>();
  float vMin = 0;
  float vMax = 0;
  // Also fills `vMin` and `vMax`, whose midpoint becomes the locked height below.
  float height = limiter->GetIslandHeight(includeCoins, vMin, vMax);
  // A desktop window shows a small island no larger than a phone would.
  if (Platform::Is(EPlatform::PC) && Profile::userSettings->pcScaleMode == PCScaleMode::Desktop) {
    height = std::max(height, 7.0f);
  }
  // Takes the wider of the island's own width and the width needed to show its height. A margin of
  // 0.2 divides by 0.8 and so widens the second by a quarter; the margin must stay below 1.
  const float width =
      std::max(limiter->IslandWidth(), height * LevelCameraExtensions::GetDisplayRatio(*this) /
                                           ((1 - margin) * Constants::upScale));
  zoomer->ZoomTo(width);
  zoomer->lockZoom = true;
  // Only sets the target; `Update` eases the pivot there instead of jumping.
  LockPanYPos((vMin + vMax) / 2);
}

// Inactive objects are searched too, so a selector that is switched off at this point is still
// found.
void LevelCamera::OnAwake(Ref<IslandGameplayManager>) {
  // The selector lies under the level's root, beside the camera.
  squadSelector = transform->Root()->GetComponentInChildren<SquadSelector>(Inactive::Include);
}

void LevelCamera::FollowSelection() {
  if (!squadSelector) return;
  const Ref<EnglishSquad> selected = squadSelector->SelectedSquad();
  // No squad, a dead one or one without a hero all clear the position, which lets the pull ease
  // back to zero.
  const Ref<Agent> hero = selected && selected->Alive() ? selected->HeroAgent() : Ref<Agent>();
  if (hero) {
    selectedHeroPosition = hero->transform->Position();
  } else {
    selectedHeroPosition.reset();
  }
}

void LevelCamera::OnSetup(Ref<Island>) { ResetView(); }

void LevelCamera::OnWipe(Ref<Island>) { ResetView(); }

void LevelCamera::Update() {
  FollowSelection();
  // Real time keeps the transitions at full speed while the game itself is slowed.
  const float unscaled = Time::UnscaledDelta();
  const float scale = Time::Scale();
  // Slowed but running time stands for squad selection. Both a full stop at 0 and normal speed at
  // 1 send the zoom back to 1.
  const float zoomTarget = scale > 0 && scale < 1 ? squadSelectZoom : 1.0f;
  // Covers a share of the remaining gap: at 60 frames a second and a speed of 11, about 0.18 of it
  // each frame.
  currentSquadSelectZoom =
      Lerp(currentSquadSelectZoom, zoomTarget, unscaled * squadSelectTransitionSpeed);
  UpdateCameraSize();
  // The pull needs only a living selected hero, not slowed time. At a factor of 1.04 a hero at x =
  // 5 draws the root towards x = 5.2.
  const Vec3 pull = selectedHeroPosition ? *selectedHeroPosition * squadSelectPullFactor : Vec3(0);
  currentSquadSelectOffset =
      Lerp(currentSquadSelectOffset, pull, unscaled * squadSelectTransitionSpeed);
  if (rootPanTransform) rootPanTransform->SetPosition(currentSquadSelectOffset);
  if (lockPanY) {
    Vec3 position = PanY()->Position();
    position.y = Lerp(position.y, targetPanY, unscaled * 5);
    // Written straight to the transform, because `SetPosition` would discard the new y while the
    // lock is on.
    PanY()->SetPosition(position);
  }
}

// Looks the camera up on first use, for callers that come before the awake hook.
ILevelCamera& LevelCameraComponent::LevelCameraRef() const {
  if (!levelCamera) levelCamera = GetComponent<ILevelCamera>();
  return *levelCamera;
}

float LevelCameraComponent::DeltaTime() const {
  // At `timeScaleEffect` 0 this is real time, at 1 game time. The cap turns a stalled frame of 0.2
  // seconds into a step of 0.05.
  return std::min(kLongestStep, Lerp(Time::UnscaledDelta(), Time::Delta(), timeScaleEffect));
}

void LevelCameraComponent::OnAwake(Ref<IslandGameplayManager> manager) {
  levelCamera = GetComponent<ILevelCamera>();
  pauser = manager ? manager->levelPauser : Ref<LevelPauser>();
}

bool LevelCameraComponent::CanUpdate() const {
  // Without a pauser the level counts as running.
  return ignorePause || !pauser || !pauser->IsPaused();
}

void LevelCameraComponent::OnSetup(Ref<Island> value) {
  // Stored before the reset, so that an override of `ResetLevelView` can already read the new
  // island.
  island = value;
  ResetLevelView();
}

void LevelCameraComponent::OnWipe(Ref<Island>) { island = {}; }

void LevelCameraComponent::Update() {
  if (CanUpdate()) UpdateInternal();
}

}  // namespace skerwind
