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
/// The part of the large picture that the halving reads.
const ShaderId sourceRectId = "_SourceRect";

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
  // Only the part that the image shows is halved: the rest of the power-of-two texture is never
  // seen, and in software drawing it costs as much again as the part that is.
  const Rect shown = textureCamera->viewport;
  material->SetVector(sourceRectId, Vec4(shown.x, shown.y, shown.width, shown.height));
  const Vec2 size(outputTex->Size());
  Graphics::Blit(
      renderTex, outputTex, material,
      Rect(shown.x * size.x, shown.y * size.y, shown.width * size.x, shown.height * size.y));
}

void CameraAntiAliaser::FollowGameCamera() {
  const Vec2Int pixels = glm::max(Vec2Int(gameCamera->PixelWidth(), gameCamera->PixelHeight()), 1);
  const Vec2Int size(NextPowerOfTwo(pixels.x), NextPowerOfTwo(pixels.y));
  if (!renderTex || outputTex->Size() != size) CreateTextures(size);
  textureCamera->orthographic = gameCamera->orthographic;
  textureCamera->orthographicSize = gameCamera->orthographicSize;
  textureCamera->viewport = {kZero2, Vec2(pixels) / Vec2(size)};
  targetImage->SetUvRect(textureCamera->viewport);
}

void CameraAntiAliaser::CreateTextures(Vec2Int size) {
  Destroy(renderTex);
  Destroy(outputTex);
  renderTex = RenderTexture::Create(2 * size.x, 2 * size.y, DepthBuffer::WithStencil);
  outputTex = RenderTexture::Create(size.x, size.y, DepthBuffer::WithStencil);
  textureCamera->targetTexture = renderTex;
  targetImage->SetTexture(outputTex);
}

}  // namespace skerwind
