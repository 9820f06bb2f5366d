/*
 * Moves the level camera from pointer drags, buttons and sticks. CameraController receives the
 * input and hands it to behaviours on the camera's object: the dragger follows the pointer and
 * yields a release speed for the spinner, the rotator turns while input is held, the seeker heads
 * for a latch angle after a tap, and the zoomer takes the zoom. Several of these turn the same
 * camera, so the controller ends a spin or a seek when another motion takes over. Update needs a
 * bound camera, and turning and panning by axis wait while a drag is on.
 */
#include "game/world/camera/camera_controller.h"

#include "game/devtools/console_status.h"

#include "engine/content/content.h"
#include "engine/core/time.h"
#include "engine/gfx/screen.h"
#include "engine/input/input.h"
#include "engine/input/input_player.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/level_pauser.h"
#include "game/input/input_helpers.h"
#include "game/islandgen/modules/constants.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "game/world/camera/camera_motion.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/InGame/TapLeft"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/TapRight"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/ZoomIn"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/ZoomOut"}};
}  // namespace

namespace skerwind {

using namespace LevelCameraExtensions;

DECLARE(CameraDragger) {
  FIELDS(rotationMultiplier, dragReleaseSpeedThreshold, dragReleaseSpeedLimit,
         dragReleaseThresholdTime);
}
DECLARE(CameraRotator) { FIELDS(mover); }
DECLARE(CameraSeeker) { FIELDS(numberOfLatches, latchGlobalOffset, latchOvershootDegrees, seeker); }
DECLARE(CameraController) {
  FIELDS(inputPlayerId, cameraYawAxis, cameraPanVerticalAxis, cameraZoomWheelAxis,
         cameraZoomAnalogAxis, cameraZoomDigitalAxis, rotateSnapLeft, rotateSnapRight, zoomSnapIn,
         zoomSnapOut);
}

void CameraDragger::OnDragStart() {
  dragStartTime = FrameTimeStamp::Now();
  // A zero stamp makes the first OnDrag see a long gap, so it sets the speed outright instead of
  // blending up from zero. A drag that ends without moving also counts as resting.
  lastDragTime = FrameTimeStamp::Zero();
  velocity = Vec2(0);
  isDragging = true;
}

void CameraDragger::OnDrag(Vec2 d) {
  ILevelCamera& camera = LevelCameraRef();
  const Vec2 screen = Vec2(Screen::Size());
  Vec2 step(rotationMultiplier * d.x / screen.x,
            -(d.y / screen.y * camera.OrthoHeight() * Constants::upScale));
  const float frame = Time::UnscaledDelta();
  // Two drag events in one frame would give a gap of zero, so the frame time is the least that the
  // step is divided by.
  const float gap = std::max(lastDragTime.UnscaledTimeSince(), frame);
  if (gap > dragReleaseThresholdTime) {
    // The pointer had rested. Speed and holding time start afresh, so that OnDragEnd judges only
    // the last stretch of movement.
    dragStartTime = FrameTimeStamp::Now();
    velocity = step / frame;
  } else {
    // The weight grows with the gap, which keeps the smoothing alike at different frame rates: at
    // 60 frames a second a new sample counts for a third.
    velocity = Lerp(velocity, step / gap, gap * 20);
  }
  lastDragTime = FrameTimeStamp::Now();
  // A fast turning drag does not also pan.
  const float k = InverseLerp(400, 200, std::abs(velocity.x));
  // At 300 degrees a second k is 0.5 and a quarter of the pan is left; at 400 none is, and at 200
  // all of it.
  step.y *= k * k;
  velocity.y *= k * k;
  RotateBy(camera, step.x);
  MovePositionBy(camera, {0, step.y, 0});
}

Vec2 CameraDragger::OnDragEnd() {
  Vec2 release(0);
  const FrameTimeStamp since = FrameTimeStamp::Now() - lastDragTime;
  // A release spins on only if the pointer moved within the last frame and fast enough sideways.
  // Otherwise the result stays zero.
  if (since.unscaledTime <= dragReleaseThresholdTime && since.frameCount <= 1 &&
      std::abs(velocity.x) >= dragReleaseSpeedThreshold) {
    const float held = dragStartTime.UnscaledTimeSince();
    // Short flicks are boosted and longer drags damped: the factor is 1.5 after 0.033 seconds and
    // 0.8 after 0.333. The limit comes afterwards, so a boosted 800 becomes 1200 and is then cut
    // to 1000 by default.
    velocity.x *= Lerp(1.5f, 0.8f, (held - 0.0333f) / 0.3f);
    velocity.x = Sign(velocity.x) * std::min(std::abs(velocity.x), dragReleaseSpeedLimit);
    release = velocity;
  }
  isDragging = false;
  return release;
}

void CameraRotator::SetInput(float input) {
  mover.input = input;
  SetEnabled(true);
}

void CameraRotator::EndRotationImmediate() {
  mover.EndMovementImmediate();
  SetEnabled(false);
}

void CameraRotator::UpdateInternal() {
  if (const std::optional<float> moved = mover.Update(DeltaTime())) {
    RotateBy(LevelCameraRef(), *moved);
  } else {
    // The mover reports nothing once it has no more movement to give, and the component sleeps
    // until the next SetInput.
    SetEnabled(false);
  }
  // Input lasts for one update, so the caller has to repeat it while the button is held. Without
  // this the camera would keep turning after release.
  mover.input = 0;
}

void CameraSeeker::BeginSeek(float angle) {
  seeker.target = angle;
  SetEnabled(true);
}

void CameraSeeker::EndSeek() {
  SetEnabled(false);
  seeker.EndSeek();
}

void CameraSeeker::EndIfOpposed(float direction) { seeker.EndIfOpposed(direction); }

// Rounds to the nearest latch, then goes one further in the given direction and a little past it.
// By default, from 50 degrees upwards k is 0 and the result is 45 + 90 + 10 = 145. From 145 k
// rounds to 1 and the result is 235, so the overshoot does not add up over repeated steps.
float CameraSeeker::GetSeekAngle(float current, float direction) const {
  const float step = 360.0f / static_cast<float>(numberOfLatches);
  const float d = Sign(direction);
  const float k = std::nearbyint((current - latchGlobalOffset) / step);
  return latchGlobalOffset + step * (d + k) + d * latchOvershootDegrees;
}

void CameraSeeker::SeekToLatch(float direction, int numSteps) {
  for (int i = 0; i < numSteps; ++i) {
    // While a seek is running the next step counts from its target, not from where the camera is,
    // so quick taps and numSteps above 1 add up.
    const float current = IsEnabled() ? seeker.target : LevelCameraRef().Yaw();
    BeginSeek(GetSeekAngle(current, direction));
  }
}

void CameraSeeker::UpdateInternal() {
  ILevelCamera& camera = LevelCameraRef();
  // The yaw is read back each time because other behaviours may have turned the camera since the
  // last update.
  seeker.position = camera.Yaw();
  if (seeker.Update(DeltaTime())) camera.SetYaw(seeker.position);
  if (seeker.IsAtTarget()) EndSeek();
}

float CameraController::AddDeadzone(float axis, float deadzone) {
  if (std::abs(axis) < deadzone) return 0;
  // Rescales what is left so that motion starts from zero at the edge instead of jumping: with a
  // deadzone of 0.15, an axis of 0.575 gives 0.5.
  return Sign(axis) * InverseLerp(deadzone, 1, std::abs(axis));
}

// The further the other axis is pushed, the wider this one's deadzone, so a nearly straight push
// does not drift. With the other axis at 0.575 the result is halfway, 0.2125.
float CameraController::ComputeDeadzone(float complimentaryAxis) {
  return Lerp(0.15f, 0.275f, std::abs(AddDeadzone(complimentaryAxis, 0.15f)));
}

void CameraController::OnAwake(Ref<IslandGameplayManager> manager) {
  Bind(manager && manager->levelCamera ? manager->levelCamera : LevelCamera::Instance());
  // The comparison keeps a second awake with the same pauser from adding the handler again.
  if (manager && manager->levelPauser && levelPauser != manager->levelPauser) {
    levelPauser = manager->levelPauser;
    levelPauser->onPauseChanged.Add(this, &Self::OnPauseChanged);
  }
  // The level's input lies beside the camera under the level's root.
  ConnectPointer(transform->Root()->GetComponentInChildren<CursorManager>(Inactive::Include));
}

void CameraController::ConnectPointer(Ref<CursorManager> manager) {
  // An empty manager leaves the present connection alone, and the same one is not registered
  // twice.
  if (!manager || manager == cursorManager) return;
  DisconnectPointer();
  cursorManager = manager;
  pointerRationalizer = manager->pointer;
  if (pointerRationalizer) {
    pointerRationalizer->onButtonDown.Add(this, &Self::OnButtonDown);
    pointerRationalizer->onClick.Add(this, &Self::OnClick);
  }
  manager->Add(static_cast<CursorManager::IDragListener*>(this));
}

void CameraController::OnDestroy() {
  if (levelPauser) levelPauser->onPauseChanged.RemoveAllOf(this);
  levelPauser = {};
  DisconnectPointer();
}

void CameraController::DisconnectPointer() {
  if (pointerRationalizer) {
    pointerRationalizer->onButtonDown.RemoveAllOf(this);
    pointerRationalizer->onClick.RemoveAllOf(this);
  }
  if (cursorManager) cursorManager->Remove(static_cast<CursorManager::IDragListener*>(this));
  cursorManager = {};
  pointerRationalizer = {};
}

// A behaviour that the camera lacks leaves its reference empty, which is why the uses below check
// first. With no camera, Update tries again.
void CameraController::Bind(Ref<LevelCamera> camera) {
  levelCamera = camera;
  if (!camera) return;
  cameraDragger = camera->GetComponent<CameraDragger>();
  cameraSeeker = camera->GetComponent<CameraSeeker>();
  cameraSpinner = camera->GetComponent<CameraSpinner>();
  cameraZoomer = camera->GetComponent<CameraZoomer>();
  cameraRotator = camera->GetComponent<CameraRotator>();
}

bool CameraController::IsDragging() const { return cameraDragger && cameraDragger->IsDragging(); }

void CameraController::EndSpinAndSeek() {
  if (cameraSpinner) cameraSpinner->EndSpin();
  if (cameraSeeker) cameraSeeker->EndSeek();
}

void CameraController::OnButtonDown(PointerButton, Vec2) { EndSpinAndSeek(); }

void CameraController::OnClick(PointerButton, Vec2) {
  EndSpinAndSeek();
  // Drops what is left of a smoothed pan, which would otherwise glide on after the click.
  panLerp = 0;
}

void CameraController::OnPauseChanged(bool paused) {
  if (paused) EndSpinAndSeek();
}

void CameraController::OnDragStart(PointerButton) {
  if (cameraDragger) cameraDragger->OnDragStart();
  panLerp = 0;
}

void CameraController::OnDrag(PointerButton, Vec2 delta) {
  const std::span<const Touch> touches = Input::Touches();
  int down = 0;
  for (const Touch& touch : touches) down += !touch.IsOver();
  // Exactly two fingers pinch; one, three or a mouse without touches drag. The dragger hears
  // nothing during a pinch, so after a long one it measures its speed afresh.
  if (down == 2 && touches.size() >= 2) {
    if (cameraZoomer) cameraZoomer->PinchZoom(touches[0].position, touches[1].position);
  } else if (cameraDragger) {
    cameraDragger->OnDrag(delta);
  }
}

void CameraController::OnDragEnd(PointerButton) {
  if (!cameraDragger) return;
  const Vec2 release = cameraDragger->OnDragEnd();
  // Only the turning speed carries on after release; the vertical speed is dropped.
  if (cameraSpinner) cameraSpinner->BeginSpin(release.x);
}

void CameraController::SetActive(bool active) {
  // Ends the drag without a spin. If it stayed open, IsDragging would keep Update from turning and
  // panning by axis.
  if (!active && cameraDragger) cameraDragger->OnDragEnd();
}

void CameraController::Update() {
  if (!levelCamera) Bind(LevelCamera::Instance());
  // Keys typed into the developer's console do not steer the camera.
  if (!levelCamera || ConsoleStatus::IsConsoleOpen()) return;
  if (!IsDragging()) {
    TurnStep();
    PanStep();
  }
  // The wheel zooms while the pointer is over the island, and also while a drag that began there
  // has wandered over the interface.
  const bool overGame = pointerRationalizer
                            ? !pointerRationalizer->Is(PointerRationalizer::State::None)
                            : pointerOverGame;
  if (!InputHelpers::ControllerTypeIs(ControllerType::Mouse) || overGame) ZoomStep();
}

void CameraController::TurnStep() {
  const InputPlayer& player = InputPlayer::Get(inputPlayerId);
  const UserSettings& settings = *Profile::userSettings;
  const float axis = player.Axis(cameraYawAxis) * (settings.invertGamePadCameraX ? -1.0f : 1.0f);
  const float now = Time::UnscaledNow();
  if (player.ButtonDown(cameraYawAxis) || player.NegativeButtonDown(cameraYawAxis)) {
    if (cameraSpinner) cameraSpinner->EndSpin();
    // A seek in the same direction goes on, so that another tap can add a latch to it.
    if (cameraSeeker) cameraSeeker->EndIfOpposed(axis);
    cameraYawButtonDownTime = now;
  }
  if (!player.Button(cameraYawAxis) && !player.NegativeButton(cameraYawAxis)) {
    if (!player.ButtonUp(cameraYawAxis) && !player.NegativeButtonUp(cameraYawAxis)) return;
    // Sticks, and players who turned snapping off, get no latch; the rotator is left to run out by
    // itself.
    if (InputHelpers::ControllerTypeIs(ControllerType::Joystick) ||
        settings.suppressCameraRotateSnap) {
      return;
    }
    if (cameraSpinner) cameraSpinner->EndSpin();
    if (now - cameraYawButtonDownTime >= kCameraTapTime) return;
    // Read before EndRotationImmediate stops the mover. It gives the direction of the tap, as the
    // button is already up.
    const float velocity = cameraRotator ? cameraRotator->Velocity() : 0.0f;
    if (cameraSeeker) cameraSeeker->SeekToLatch(velocity, 1);
    SoundWrapper::PostEvent(velocity > 0 ? rotateSnapLeft : rotateSnapRight);
    if (cameraRotator) cameraRotator->EndRotationImmediate();
    return;
  }
  // Past the tap time the press is a hold, and a seek still running would work against the
  // rotator.
  if (now - cameraYawButtonDownTime >= kCameraTapTime && cameraSeeker) cameraSeeker->EndSeek();
  if (cameraRotator) {
    cameraRotator->SetInput(AddDeadzone(axis, ComputeDeadzone(player.Axis(cameraPanVerticalAxis))) *
                            cameraSensitivity);
  }
}

void CameraController::PanStep() {
  const InputPlayer& player = InputPlayer::Get(inputPlayerId);
  const float axis = player.Axis(cameraPanVerticalAxis) *
                     (Profile::userSettings->invertGamePadCameraY ? -1.0f : 1.0f);
  const float a = AddDeadzone(axis, ComputeDeadzone(player.Axis(cameraYawAxis)));
  const float frame = Time::UnscaledDelta();
  // Eases towards the input, by a quarter of the difference per frame at 60 frames a second. It
  // also fades the pan out after release.
  panLerp = Lerp(panLerp, a * cameraSensitivity, frame * 15);
  if (panLerp != 0) {
    // Scaling by the view's height keeps the apparent speed the same at any zoom: full input
    // covers three quarters of OrthoHeight in a second at a sensitivity of 1.
    MovePositionBy(*levelCamera, {0, panLerp * levelCamera->OrthoHeight() * 0.75f * frame, 0});
  }
}

void CameraController::ZoomStep() {
  if (!cameraZoomer) return;
  const InputPlayer& player = InputPlayer::Get(inputPlayerId);
  const float frame = Time::UnscaledDelta();
  // Equals 1 at 60 frames a second, so held zoom runs at the same speed at other frame rates.
  const float f = frame * 60;
  const float wheel = player.Axis(cameraZoomWheelAxis);
  const float analog = player.Axis(cameraZoomAnalogAxis);
  const float digital = player.Axis(cameraZoomDigitalAxis);
  if (digital != 0) {
    const float b = -digital;
    cameraZoomer->ZoomBy(f * b * 0.5f);
    // The held time carries the direction in its sign, negative for zooming in. After 0.1 seconds
    // inwards it is -0.1; switching outwards makes the product negative and restarts the count
    // from zero.
    if (b * cameraZoomButtonDownTime < 0) {
      cameraZoomButtonDownTime = 0;
    } else {
      cameraZoomButtonDownTime += Sign(b) * frame;
    }
    return;
  }
  // Reached once the button is up. A nonzero time below the tap limit means a short press, which
  // jumps to the end of the range.
  if (cameraZoomButtonDownTime != 0 && std::abs(cameraZoomButtonDownTime) < kCameraTapTime &&
      !Profile::userSettings->suppressCameraZoomSnap) {
    const float before = cameraZoomer->Target();
    const bool in = cameraZoomButtonDownTime < 0;
    cameraZoomer->ZoomTo(in ? 0.0f : 1000.0f);
    // An unchanged target means the zoom was already as far as it goes, and the player hears the
    // error sound instead.
    if (cameraZoomer->Target() != before) {
      SoundWrapper::PostEvent(in ? zoomSnapIn : zoomSnapOut);
    } else {
      SoundWrapper::PostEvent(SoundID::uiError);
    }
  }
  // Cleared after long presses too, so that the next press starts its own count.
  cameraZoomButtonDownTime = 0;
  if (analog != 0) {
    cameraZoomer->ZoomBy(f * -analog * 0.4f);
  } else if (wheel != 0) {
    // The wheel's reading is taken as an amount rather than a rate, so it is not scaled by frame
    // time.
    cameraZoomer->ZoomBy(-wheel);
  }
}

}  // namespace skerwind
