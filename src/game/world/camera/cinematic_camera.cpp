/*
 * Runs a second camera for filming, from its activation through its steering to its picture.
 * Activate finds the camera in the scenes, switches its object on and routes picture and sound to
 * it. From then on the controller turns a pad's axes and buttons into calls on the camera, its
 * zoomer, rotator and seeker. With one display, the editor render draws the camera into a texture
 * shown by an image; with more, the camera draws straight to its own monitor. The render tweaks
 * set a shader keyword around the camera's drawing.
 */
#include "game/world/camera/cinematic_camera.h"

#include <bit>

#include "engine/audio/audio_mixer.h"
#include "engine/canvas/graphics/raw_image.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gfx/displays.h"
#include "engine/gfx/render_texture.h"
#include "engine/gfx/shader_globals.h"
#include "engine/input/control_scheme.h"
#include "engine/input/input.h"
#include "engine/input/input_player.h"
#include "game/foundation/time/time_manager.h"
#include "game/gameflow/level/level_pauser.h"
#include "game/world/audio/claimable_audio_listener.h"
#include "game/world/camera/camera_controller.h"
#include "game/world/camera/camera_motion.h"

namespace skerwind {

DECLARE(CinematicCamera) {
  FIELDS(cameraReference, panTransform, yawTransform, shakeTransform, editorRender, noUiSnapshot);
}
DECLARE(CinematicCameraController) {
  FIELDS(rotator, zoomer, seeker, panSpeed, slomoRatio, inputPlayerId, rotateSpeed, zoomSpeed,
         panCameraXAxisId, panCameraZAxisId, cameraSnapId, cameraSnap45Id, cameraRtzId, pauseId,
         slomoId);
}
DECLARE(CinematicCameraEditorRender) { FIELDS(cameraRef, targetImage); }
DECLARE(CinematicCameraRenderTweaks) {}

namespace {
// A new world has not been filmed yet.
const RegisterSystem kForgetActivation(Phase::Reset, [] { CinematicCamera::ForgetActivation(); });
}  // namespace

// The engine's orthographicSize is half the view's height, hence the factor of 2 here and its
// inverse in the setter. With a reference unset, the getters give 0 and the setters do nothing.
float CinematicCamera::OrthoHeight() const {
  return cameraReference ? cameraReference->orthographicSize * 2 : 0;
}

void CinematicCamera::SetOrthoHeight(float height) {
  if (cameraReference) cameraReference->orthographicSize = height * 0.5f;
}

float CinematicCamera::Yaw() const { return yawTransform ? yawTransform->Euler().y : 0; }

void CinematicCamera::SetYaw(float degrees) {
  // Replaces the whole rotation, so any tilt has to live on another transform of the rig.
  if (yawTransform) yawTransform->SetEuler({0, degrees, 0});
}

Vec3 CinematicCamera::Position() const { return panTransform ? panTransform->Position() : Vec3(0); }

void CinematicCamera::SetPosition(Vec3 position) {
  if (panTransform) panTransform->SetPosition(position);
}

// Copies the pose the shaker has at this moment; if the shaker's own LateUpdate runs later in the
// frame, the shake here is one frame behind.
void CinematicCamera::LateUpdate() {
  if (const Ref<CameraShaker> shaker = CameraShaker::Instance(); shaker && shakeTransform)
    shaker->ApplyTo(shakeTransform);
}

Ref<CinematicCamera> CinematicCamera::FindCamera() {
  for (const Ref<Scene>& scene : Scene::All()) {
    for (const Ref<SceneObject>& root : scene->Roots()) {
      // Inactive objects have to be searched too, because the camera's object may stay inactive
      // until Activate switches it on.
      if (const Ref<CinematicCamera> found =
              root->GetComponentInChildren<CinematicCamera>(Inactive::Include))
        return found;
    }
  }
  return {};
}

void CinematicCamera::Activate() {
  const Ref<CinematicCamera> camera = FindCamera();
  // Without a camera in the scenes nothing changes, and isActive keeps its value.
  if (!camera) return;
  camera->sceneObject->SetActive(true);
  ShowOnDisplay(*camera);
  ClaimableAudioListener::AddClaim(camera, true);
  if (camera->noUiSnapshot) camera->noUiSnapshot->TransitionTo(0);
  active = true;
}

void CinematicCamera::ShowOnDisplay(CinematicCamera& camera) {
  // With a second monitor the filming view fills it, and the player's screen keeps its corner.
  if (Displays::Count() > 1 && camera.cameraReference) {
    Displays::Activate(kFilmingDisplay);
    // Without a target texture the camera draws to the display itself, over its full area.
    camera.cameraReference->targetTexture = {};
    camera.cameraReference->targetDisplay = kFilmingDisplay;
    camera.cameraReference->viewport = {0, 0, 1, 1};
    camera.cameraReference->SetEnabled(true);
  } else if (camera.editorRender) {
    camera.editorRender->SetActive(true);
  }
}

void CinematicCameraController::OnStart() {
  // UpdateInternal does nothing until this is set. It is set before the search for a pad, so
  // steering runs even when no pad is found at the start.
  inputPlayer = &InputPlayer::Get(inputPlayerId);
  const ControlScheme& scheme = ControlScheme::Current();
  inputPlayer->maps.SetEnabled(true, ControllerType::Joystick, scheme.CategoryId("Cinema"),
                               scheme.LayoutId("Default"));
  std::vector<int> connected;
  for (const Controller& pad : Input::Pads()) {
    // Only ids of pads connected at this moment are kept; the search is not repeated later.
    if (pad.connected) connected.push_back(pad.id);
  }
  if (connected.empty()) {
    Log::Info("Need to have a gamepad connected for cinematic camera");
    return;
  }
  // The only pad is taken from the game; of several, the first that no one holds.
  if (connected.size() == 1) {
    inputPlayer->TakePad(connected.front());
  } else if (const auto free = std::ranges::find_if(
                 connected, [](int pad) { return !InputPlayer::HolderOf(pad); });
             free != connected.end()) {
    // When there are several pads and each has a holder, none is taken.
    inputPlayer->TakePad(*free);
  }
}

void CinematicCameraController::UpdateInternal() {
  if (!inputPlayer) return;
  const InputPlayer& input = *inputPlayer;
  const ControlScheme& scheme = ControlScheme::Current();
  const auto id = [&](const std::string& name) { return scheme.ActionId(name); };
  const float dt = DeltaTime();
  ILevelCamera& camera = LevelCameraRef();

  if (input.ButtonDown(id(cameraRtzId))) rtz_XZ = rtz_Y = true;
  if (input.ButtonDown(id(pauseId)) && pauser) pauser->SetPause(!pauser->IsPaused(), true);
  if (input.ButtonDown(id(slomoId))) {
    // The request registered under this controller is itself the toggle's state, so no flag has to
    // be kept in step with it.
    if (TimeManager::HasTimeScaleRequest(this)) {
      TimeManager::RemoveTimeScale(this);
    } else {
      TimeManager::RequestTimeScale(this, slomoRatio);
    }
  }
  const Vec3 pan = Vec3(input.Axis(id(panCameraXAxisId)), input.Axis(id("CameraPanVertical")),
                        input.Axis(id(panCameraZAxisId))) *
                   panSpeed;
  // A forward pan alone keeps the flight home going.
  if (pan.x != 0 || pan.y != 0) rtz_XZ = false;
  if (pan.y != 0) rtz_Y = false;
  // The pan is turned to the camera's yaw first, so that forward on the stick is forward in the
  // picture.
  LevelCameraExtensions::MovePositionBy(
      camera, LevelCameraExtensions::GetRotatedVectorHorizontal(camera, pan) * dt);
  // The flags stay set on arrival, so the camera is held at home until a sideways or vertical pan
  // clears them.
  if (rtz_XZ) {
    const Vec3 home = rtz_Y ? Vec3(0) : Vec3(0, camera.Position().y, 0);
    // Unscaled time, so slow motion does not slow the flight home.
    const float frame = Time::UnscaledDelta();
    // First an eased share of the way, then a fixed step. Easing alone would only creep towards
    // home, and the step makes it arrive. From 1 unit away, a frame of 0.1 seconds leaves 0.3
    // after the easing and 0.275 after the step.
    Vec3 position = glm::mix(camera.Position(), home, Clamp01(frame * kReturnLerp));
    const Vec3 left = home - position;
    const float step = frame * kReturnSpeed;
    // The comparison also catches a distance of 0, which the division could not take.
    position = glm::length(left) <= step ? home : position + left / glm::length(left) * step;
    camera.SetPosition(position);
  }
  const float zoom = input.Axis(id("CameraZoomAnalog"));
  // ZoomBy widens for values above 0, so the sign is turned to make a positive axis zoom in. With
  // the default speeds, full deflection multiplies the target width by about 0.992 at each call.
  if (zoom != 0 && zoomer) zoomer->ZoomBy(-zoom * zoomSpeed);
  const float yaw = input.Axis(id("CameraYaw"));
  // Passed on at 0 as well, so the rotator learns that the stick was let go.
  if (rotator) rotator->SetInput(-yaw * rotateSpeed);
  // Turning by hand wins over snapping: it ends a running seek and skips the snap buttons for this
  // frame.
  if (yaw != 0) {
    if (seeker) seeker->EndSeek();
    return;
  }
  if (!seeker) return;
  // At most one snap starts in a frame, the first that matches in this order.
  if (input.ButtonDown(id(cameraSnapId))) {
    seeker->SeekToLatch(-1, 2);
  } else if (input.NegativeButtonDown(id(cameraSnapId))) {
    seeker->SeekToLatch(1, 2);
  } else if (input.ButtonDown(id(cameraSnap45Id))) {
    seeker->SeekToLatch(-1, 1);
  } else if (input.NegativeButtonDown(id(cameraSnap45Id))) {
    seeker->SeekToLatch(1, 1);
  }
}

// Rounds each side up to a power of two: 1920 by 1080 becomes 2048 by 2048. The floor of 1 keeps a
// negative size from turning into a huge unsigned number.
Vec2Int CinematicCameraEditorRender::TextureSize(Vec2Int pixels) {
  return {static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(1, pixels.x)))),
          static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(1, pixels.y))))};
}

// The same fractions serve as the camera's viewport and the image's UV rectangle, so the unused
// margin is not shown. For 1920 by 1080 they are 0.9375 and about 0.527.
Rect CinematicCameraEditorRender::UsedRect(Vec2Int pixels) {
  const Vec2Int size = TextureSize(pixels);
  return {0, 0, static_cast<float>(pixels.x) / static_cast<float>(size.x),
          static_cast<float>(pixels.y) / static_cast<float>(size.y)};
}

void CinematicCameraEditorRender::UpdateDebugRender() {
  if (!cameraRef) return;
  const Vec2Int pixels(cameraRef->PixelWidth(), cameraRef->PixelHeight());
  const Vec2Int size = TextureSize(pixels);
  // Compares the rounded sizes, so the texture survives a change of the camera's size that rounds
  // to the same powers of two.
  if (!renderTex || renderTex->Width() != size.x || renderTex->Height() != size.y) {
    if (renderTex) Destroy(renderTex);
    renderTex = RenderTexture::Create(size.x, size.y, DepthBuffer::WithStencil);
    // The old texture is destroyed above, so both the camera and the image have to be pointed at
    // the new one.
    cameraRef->targetTexture = renderTex;
    const Rect used = UsedRect(pixels);
    cameraRef->viewport = used;
    if (targetImage) {
      targetImage->SetTexture(renderTex);
      targetImage->SetUvRect(used);
    }
  }
  // Drawn by an explicit call, after the texture and viewport are in place.
  cameraRef->Render();
}

// The keyword is global, so it has to be cleared again in OnPostRender; otherwise cameras drawn
// afterwards would use the filming variant too.
void CinematicCameraRenderTweaks::OnPreRender() { GlobalKeywords().Set(kKeyword, true); }

void CinematicCameraRenderTweaks::OnPostRender() { GlobalKeywords().Set(kKeyword, false); }

}  // namespace skerwind
