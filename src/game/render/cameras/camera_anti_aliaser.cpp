#include "game/render/cameras/camera_anti_aliaser.h"

#include "engine/canvas/graphics/raw_image.h"
#include "engine/core/world.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/shader_globals.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "game/render/shader_id.h"
#include "game/world/camera/level_camera.h"

namespace skerwind {
namespace {

/// 1 while the level is drawn at twice the size, so that shaders can widen their thin lines.
const ShaderId aAFactorId = "_AAFactor";

}  // namespace

struct CameraAntiAliaserReset {
  static void Run() { CameraAntiAliaser::roomAhead.reset(); }
};

namespace {

const RegisterSystem kForgetRoomAhead(Phase::Reset, CameraAntiAliaserReset::Run);

}  // namespace

DECLARE(CameraAntiAliaser) { FIELDS(gameCamera, targetImage, shader); }

void CameraAntiAliaser::OnCreate() {
  material = Material::Create(shader);
  targetImage->SetMaterial(material);
  oldCameraLayerMask = gameCamera->cullingMask;
  textureCamera = GetComponent<Camera>();
  textureCamera->cullingMask = LevelCamera::Instance()->CullingMask();
  textureCamera->SetEnabled(true);
  targetImage->SetEnabled(true);
  UserSettings::onUpdated.Add(this, &CameraAntiAliaser::CheckUserSettings);
  CheckUserSettings(*Profile::userSettings);
  LevelCamera::SubscribeToBloodSettings(textureCamera);
}

void CameraAntiAliaser::MakeRoomAhead() {
  if (Profile::userSettings &&
      Profile::userSettings->antiAliasingLevel != UserSettings::AntiAliasOption::AACamera)
    return;
  roomAheadSize = 2 * glm::max(Screen::Size(), 1);
  roomAhead = RenderTexture::MakeRoomAhead(roomAheadSize, DepthBuffer::WithStencil);
}

void CameraAntiAliaser::CheckUserSettings(UserSettings& settings) {
  sceneObject->SetActive(settings.antiAliasingLevel == UserSettings::AntiAliasOption::AACamera);
}

void CameraAntiAliaser::OnDisable() {
  if (gameCamera) gameCamera->cullingMask = oldCameraLayerMask;
}

void CameraAntiAliaser::OnDestroy() {
  Destroy(material);
  Destroy(renderTex);
}

void CameraAntiAliaser::OnPreRender() {
  FollowGameCamera();
  ShaderGlobals().SetFloat(aAFactorId, 1);
}

void CameraAntiAliaser::OnPostRender() { ShaderGlobals().SetFloat(aAFactorId, 0); }

void CameraAntiAliaser::FollowGameCamera() {
  // The picture is twice the screen's size: rounded up to powers of two, it would take 67 MB at
  // 1280x720 instead of 30.
  const Vec2Int size = glm::max(Vec2Int(gameCamera->PixelWidth(), gameCamera->PixelHeight()), 1);
  if (!renderTex || renderTex->Size() != 2 * size) CreateTextures(size);
  textureCamera->orthographic = gameCamera->orthographic;
  textureCamera->orthographicSize = gameCamera->orthographicSize;
  textureCamera->viewport = {kZero2, kOne2};
  targetImage->SetUvRect(textureCamera->viewport);
}

void CameraAntiAliaser::CreateTextures(Vec2Int size) {
  Destroy(renderTex);
  renderTex = RenderTexture::Create(2 * size.x, 2 * size.y, DepthBuffer::WithStencil);
  if (roomAhead && roomAheadSize == renderTex->Size()) renderTex->GiveRoom(std::move(roomAhead));
  roomAhead.reset();
  textureCamera->targetTexture = renderTex;
  // The image halves it as it shows it, with no picture of the screen's size between.
  targetImage->SetTexture(renderTex);
}

}  // namespace skerwind
