#include "game/render/cameras/camera_anti_aliaser.h"

#include "engine/canvas/graphics/raw_image.h"
#include "engine/gfx/graphics.h"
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

DECLARE(CameraAntiAliaser) { FIELDS(gameCamera, targetImage, shader); }

void CameraAntiAliaser::OnCreate() {
  material = Material::Create(shader);
  oldCameraLayerMask = gameCamera->cullingMask;
  textureCamera = GetComponent<Camera>();
  textureCamera->cullingMask = LevelCamera::Instance()->CullingMask();
  textureCamera->SetEnabled(true);
  targetImage->SetEnabled(true);
  UserSettings::onUpdated.Add(this, &CameraAntiAliaser::CheckUserSettings);
  CheckUserSettings(*Profile::userSettings);
  LevelCamera::SubscribeToBloodSettings(textureCamera);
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
  Destroy(outputTex);
}

void CameraAntiAliaser::OnPreRender() {
  FollowGameCamera();
  ShaderGlobals().SetFloat(aAFactorId, 1);
}

void CameraAntiAliaser::OnPostRender() {
  ShaderGlobals().SetFloat(aAFactorId, 0);
  Graphics::Blit(renderTex, outputTex, material);
}

void CameraAntiAliaser::FollowGameCamera() {
  // The pictures are the screen's size, and twice that: rounded up to powers of two, the large
  // one alone would take 67 MB at 1280x720 instead of 30.
  const Vec2Int size = glm::max(Vec2Int(gameCamera->PixelWidth(), gameCamera->PixelHeight()), 1);
  if (!renderTex || outputTex->Size() != size) CreateTextures(size);
  textureCamera->orthographic = gameCamera->orthographic;
  textureCamera->orthographicSize = gameCamera->orthographicSize;
  textureCamera->viewport = {kZero2, kOne2};
  targetImage->SetUvRect(textureCamera->viewport);
}

void CameraAntiAliaser::CreateTextures(Vec2Int size) {
  Destroy(renderTex);
  Destroy(outputTex);
  renderTex = RenderTexture::Create(2 * size.x, 2 * size.y, DepthBuffer::WithStencil);
  // The halved picture is only copied into, and needs no depth.
  outputTex = RenderTexture::Create(size.x, size.y, DepthBuffer::None);
  textureCamera->targetTexture = renderTex;
  targetImage->SetTexture(outputTex);
}

}  // namespace skerwind
