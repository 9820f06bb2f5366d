/*
 * Draws the island into an oversized target and turns that into a picture of the wanted size.
 * Screenshot places the camera, judges the size, prepares the targets and shader globals, then
 * calls Render. OnPostRender finishes the shot while the shooting flag is up: it halves the
 * picture, reads it back and undoes the globals and the placement. ExportPng later writes the
 * stored picture to disk, and the console functions wrap these steps for the single instance.
 * PlanFor gives the camera, the targets and the read-back the same geometry, so width and height
 * must not change during a shot.
 */
#include "game/devtools/camera_screenshotter.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/gfx/gpu/gpu.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/material.h"
#include "engine/gfx/render_texture.h"
#include "engine/gfx/shader_globals.h"
#include "engine/gfx/texture.h"
#include "engine/host/file_system.h"
#include "engine/input/input_player.h"
#include "game/devtools/console_status.h"
#include "game/devtools/developer_run.h"
#include "game/foundation/scene/layer_master.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "game/render/island/fog.h"
#include "game/render/shader_id.h"
#include "game/world/camera/level_camera.h"

namespace skerwind {

using namespace engine;

DECLARE(CameraScreenshotter) {
  FIELDS(shader, isDebug, aaFactor, referenceCamera, width, height, showUi);
}

namespace {

const ShaderId aAFactorId = "_AAFactor";
constexpr const char* kCinematicKeyword = "_CINEMATIC_ON";
// The "Tools" category and "Default" layout of the control scheme.
constexpr int kToolsCategory = 2;
constexpr int kDefaultLayout = 0;

/// The single instance, when a developer run has one.
CameraScreenshotter* Shooter() {
  const Ref<CameraScreenshotter> shooter = CameraScreenshotter::Instance();
  return shooter && shooter->isDebug ? shooter.Get() : nullptr;
}

}  // namespace

// Centres the shot in both targets, so that readArea is cameraArea at half scale. For 1000 by 600
// the powers of two are 1024 by 1024 and the target is 2048 by 2048; the camera draws 2000 by 1200
// at (24, 424), and 1000 by 600 are read at (12, 212).
CameraScreenshotter::Plan CameraScreenshotter::PlanFor(int width, int height) {
  Plan plan;
  plan.powerOfTwo = {NextPowerOfTwo(width), NextPowerOfTwo(height)};
  plan.renderSize = 2 * plan.powerOfTwo;
  plan.cameraArea = Rect(static_cast<float>(plan.renderSize.x / 2 - width),
                         static_cast<float>(plan.renderSize.y / 2 - height),
                         static_cast<float>(2 * width), static_cast<float>(2 * height));
  plan.readArea = Rect(static_cast<float>((plan.powerOfTwo.x - width) / 2),
                       static_cast<float>((plan.powerOfTwo.y - height) / 2),
                       static_cast<float>(width), static_cast<float>(height));
  return plan;
}

std::optional<std::string> CameraScreenshotter::RefusalOf(int width, int height,
                                                          int largestTexture) {
  if (width <= 0 || height <= 0)
    return fmt::format("A screenshot of {} by {} pixels has no picture", width, height);
  // Past 2^29 the doubled side no longer fits an int.
  constexpr int kLargestSide = 1 << 29;
  // The longer side decides alone, since it also has the larger power of two. A side of 5000
  // rounds up to 8192 and is drawn at 16384, so a device limit of 8192 refuses it.
  const int side = std::max(width, height);
  // The first test must stay in front: it keeps the doubling from overflowing. The message caps
  // the side for the same reason.
  if (side > kLargestSide || (largestTexture > 0 && 2 * NextPowerOfTwo(side) > largestTexture))
    return fmt::format(
        "A screenshot of {} by {} pixels is drawn at {} pixels a side, beyond this device's {}",
        width, height, 2 * NextPowerOfTwo(std::min(side, kLargestSide)), largestTexture);
  return std::nullopt;
}

void CameraScreenshotter::OnCreate() {
  // Outside a developer run this clears the flag, so the instance is not taken, no key is wired
  // and Shooter() finds nothing.
  isDebug = isDebug && DeveloperRun::IsOn();
  if (isDebug) {
    Singleton::OnCreate();
    registered = true;
    InputPlayer& player = InputPlayer::Get(0);
    player.maps.SetEnabled(true, ControllerType::Keyboard, kToolsCategory, kDefaultLayout);
    player.OnButtonDown(actionReference).Add(this, [this](float) {
      // Keeps the key from taking a shot while someone types in the console.
      if (!ConsoleStatus::IsConsoleOpen()) Screenshot();
    });
  }
  ReadDefaultCullingMask();
}

// Without a level camera the mask stays as it was. An empty mask therefore counts as not read yet,
// and Screenshot tries again.
void CameraScreenshotter::ReadDefaultCullingMask() {
  if (const Ref<LevelCamera> levelCamera = LevelCamera::Instance())
    defaultCullingMask = levelCamera->CullingMask();
}

void CameraScreenshotter::OnDestroy() {
  Destroy(material);
  Destroy(renderTex);
  Destroy(outputTex);
  Destroy(screenshotTexture);
}

bool CameraScreenshotter::Screenshot() {
  const Ref<IslandGameplayManager> manager = IslandGameplayManager::Instance();
  // The shooting flag also stops a second shot from starting while Render is still running.
  if (!manager || !manager->island() || shooting) return false;
  // Done once, at the first shot. The camera component is switched off because the shot draws it
  // through an explicit Render.
  if (!textureCamera) {
    textureCamera = GetComponent<Camera>();
    textureCamera->SetEnabled(false);
    textureCamera->orthographic = true;
    material = Material::Create(shader);
  }
  if (referenceCamera) {
    FrameByReference();
  } else {
    FrameTheIsland();
  }
  // The reference camera brings a size of its own, so the size is judged only now.
  if (const auto refusal = RefusalOf(width, height, Gpu::MaxTextureSize())) {
    Log::Warning("{}", *refusal);
    // Framing has already moved the object, so a refusal has to put it back too. The targets and
    // the last picture are left untouched.
    ResetPlacement();
    return false;
  }
  MakeTargets();
  // The level's camera may come after this one in the scene.
  if (defaultCullingMask == LayerMask{}) ReadDefaultCullingMask();
  textureCamera->cullingMask = CullingMask();
  // MakeTargets has run by now, so the camera points at renderTex, whose doubled size this area is
  // computed for.
  textureCamera->SetPixelArea(PlanFor(width, height).cameraArea);
  // With the default factor of 2 the shaders see 1 during the shot; OnPostRender sets the global
  // back to 0.
  ShaderGlobals().SetFloat(aAFactorId, aaFactor - 1);
  if (!showUi) GlobalKeywords().Set(kCinematicKeyword, true);
  // OnPostRender does nothing unless this is set, so it must be raised before Render.
  shooting = true;
  textureCamera->Render();
  shooting = false;
  return true;
}

void CameraScreenshotter::FrameByReference() {
  width = referenceCamera->PixelWidth();
  height = referenceCamera->PixelHeight();
  textureCamera->orthographicSize = referenceCamera->orthographicSize;
  // The rotation comes before the position, because InverseTransformPoint measures along the
  // object's current axes. The world origin's x in those axes is added to the local x; y and z
  // stay as they are.
  transform->SetRotation(referenceCamera->transform->Rotation());
  Vec3 local = transform->LocalPosition();
  local.x += transform->InverseTransformPoint(kZero).x;
  transform->SetLocalPosition(local);
}

// The fog's radius sets the scale: a radius of 10 gives an orthographic size of 11 and a distance
// of 30 along the rotated negative z axis, raised by half the island's height. The rotation must
// be set before the position, which is computed from it.
void CameraScreenshotter::FrameTheIsland() {
  const Ref<Island> island = IslandGameplayManager::Instance()->island();
  const float fogRadius = island->fog ? island->fog->maxRad() : 0;
  textureCamera->orthographicSize = fogRadius * 1.1f;
  if (const Ref<LevelCamera> levelCamera = LevelCamera::Instance())
    if (const Ref<Camera> camera = levelCamera->CameraRef())
      transform->SetRotation(camera->transform->Rotation());
  transform->SetPosition(transform->Rotation() * Vec3(0, 0, -1) * fogRadius * 3.0f +
                         Vec3(0, island->size.y / 2, 0));
}

void CameraScreenshotter::MakeTargets() {
  const Plan plan = PlanFor(width, height);
  // Both targets are made together, so checking the size of outputTex covers renderTex as well.
  // Going from 1000 by 600 to 900 by 700 keeps them, since both sizes round up to 1024 by 1024,
  // and replaces just the readable picture.
  if (!renderTex || !outputTex || outputTex->Size() != plan.powerOfTwo) {
    Destroy(renderTex);
    Destroy(outputTex);
    Destroy(screenshotTexture);
    screenshotTexture = {};
    renderTex =
        RenderTexture::Create(plan.renderSize.x, plan.renderSize.y, DepthBuffer::WithStencil);
    renderTex->SetName(fmt::format("RenderTex {}", renderTexIndex));
    textureCamera->targetTexture = renderTex;
    outputTex =
        RenderTexture::Create(plan.powerOfTwo.x, plan.powerOfTwo.y, DepthBuffer::WithStencil);
    outputTex->SetName(fmt::format("OutputTex {}", renderTexIndex));
    ++renderTexIndex;
  }
  if (!screenshotTexture || screenshotTexture->Size() != Vec2Int(width, height)) {
    Destroy(screenshotTexture);
    screenshotTexture = PixelTexture::Create(width, height);
  }
}

LayerMask CameraScreenshotter::CullingMask() const {
  const LayerMask ui = LayerMask::Named("UI");
  const LayerMask blood = LayerMaster::blood.Mask();
  // The UI bit is forced on or off, whatever the level camera shows. The blood bit below is
  // treated the same way, and is off when there are no user settings.
  LayerMask mask = showUi ? defaultCullingMask | ui : defaultCullingMask & ~ui;
  const bool showBlood = Profile::userSettings && Profile::userSettings->ShowBlood();
  return showBlood ? mask | blood : mask & ~blood;
}

void CameraScreenshotter::OnPostRender() {
  if (!shooting) return;
  // Reset before the blit, so the halving material already runs with 0.
  ShaderGlobals().SetFloat(aAFactorId, 0);
  Graphics::Blit(renderTex, outputTex, material);
  // Tests the same showUi as Screenshot did, so the keyword is cleared exactly when that shot set
  // it.
  if (!showUi) GlobalKeywords().Set(kCinematicKeyword, false);
  screenshotTexture->SetImage(outputTex->Read(PlanFor(width, height).readArea));
  ResetPlacement();
}

// FrameByReference starts from the current local position, so one shot's placement must not carry
// over into the next.
void CameraScreenshotter::ResetPlacement() {
  transform->SetLocalPosition(kZero);
  transform->SetLocalRotation(kNoRotation);
}

std::optional<std::filesystem::path> CameraScreenshotter::ExportPng() const {
  if (!screenshotTexture) return std::nullopt;
  const std::filesystem::path folder = FileSystem::PersistentFolder() / kFolderName;
  std::filesystem::create_directories(folder);
  std::filesystem::path file;
  // Takes the lowest free number, so no existing picture is overwritten: with 1 and 3 on disk the
  // next file is 2.
  for (int n = 1;; ++n) {
    file = folder / fmt::format("Screenshot {}x{} {}.png", width, height, n);
    if (!std::filesystem::exists(file)) break;
  }
  screenshotTexture->GetImage().SavePng(file);
  return file;
}

std::string CameraScreenshotter::Console::Screenshot() {
  CameraScreenshotter* shooter = Shooter();
  if (!shooter) return "No screenshotter is in play";
  const Ref<IslandGameplayManager> manager = IslandGameplayManager::Instance();
  if (!manager || !manager->island()) return "No island is in play";
  // The size is judged by the shot itself, after a reference camera has brought its own; a
  // refused shot leaves the last picture, which must not be saved as if it were new.
  if (!shooter->Screenshot()) {
    // Screenshot reports just true or false, so the reason is worked out again from the size it
    // left behind. The general text covers a shot turned down for another cause, such as one
    // already running.
    const auto refusal = RefusalOf(shooter->width, shooter->height, Gpu::MaxTextureSize());
    return (refusal ? *refusal : std::string("The shot could not be drawn")) +
           "; nothing was taken";
  }
  const auto file = shooter->ExportPng();
  return file ? "Saved " + file->string() : "Nothing was taken";
}

// Without a usable instance the getters here give 0 or false and the setters do nothing. Sizes are
// stored unchecked, because the next shot judges them, and a reference camera overwrites them.
int CameraScreenshotter::Console::Width() { return Shooter() ? Shooter()->width : 0; }
void CameraScreenshotter::Console::SetWidth(int value) {
  if (Shooter()) Shooter()->width = value;
}
int CameraScreenshotter::Console::Height() { return Shooter() ? Shooter()->height : 0; }
void CameraScreenshotter::Console::SetHeight(int value) {
  if (Shooter()) Shooter()->height = value;
}
float CameraScreenshotter::Console::AaFactor() { return Shooter() ? Shooter()->aaFactor : 0; }
void CameraScreenshotter::Console::SetAaFactor(float value) {
  // Keeps the global that Screenshot derives from it at 0 or above: 0.5 is stored as 1, which
  // gives 0.
  if (Shooter()) Shooter()->aaFactor = std::max(value, 1.0f);
}
bool CameraScreenshotter::Console::ShowUi() { return Shooter() && Shooter()->showUi; }
void CameraScreenshotter::Console::SetShowUi(bool value) {
  if (Shooter()) Shooter()->showUi = value;
}

}  // namespace skerwind
