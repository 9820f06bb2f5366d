/*
 * Redirects a camera into a smaller texture, which a second camera stretches over the screen.
 * `OnStart` builds both, and `OnDestroy` takes them down and gives the camera its direct output
 * back. The scale in use is shared by all and returns to 1 at `Phase::Reset`.
 */
#include "game/render/cameras/smaller_render_camera.h"

#include "engine/core/world.h"
#include "game/render/cameras/camera_render_image.h"
#include "game/render/device_caps.h"

namespace skerwind {
namespace {

constexpr float kDisplayDepthOffset = 50;

const RegisterSystem kForgetScale(Phase::Reset, [] { SmallerRenderCamera::renderScaleInUse = 1; });

}  // namespace

DECLARE(SmallerRenderCamera) { FIELDS(renderScale); }

void SmallerRenderCamera::OnStart() {
  if (!DeviceCaps::IsLowendDevice() || DeviceCaps::HasLowResolutionScreen()) return Destroy(this);
  renderScaleInUse = renderScale;
  myCamera = GetComponent<Camera>();
  renderTexture = CreateScreenTexture(renderScale, DepthBuffer::WithStencil);
  CreateDisplayCamera();
  myCamera->targetTexture = renderTexture;
}

void SmallerRenderCamera::CreateDisplayCamera() {
  newCamera = SceneObject::Create("Main Camera Buffer Display", transform)->AddComponent<Camera>();
  // It draws no objects; its `CameraRenderImage` supplies the whole picture.
  newCamera->cullingMask = {};
  newCamera->clear = CameraClear::Nothing;
  newCamera->depth = myCamera->depth + kDisplayDepthOffset;
  newCamera->AddComponent<CameraRenderImage>()->SetTexture(renderTexture);
}

void SmallerRenderCamera::OnDestroy() {
  // There is no texture when `OnStart` removed the component early, so nothing needs undoing.
  if (!renderTexture) return;
  if (myCamera) myCamera->targetTexture = nullptr;
  Destroy(renderTexture);
  // Left standing, it would paint the screen black over the full-size view.
  if (newCamera) Destroy(newCamera->sceneObject);
}

}  // namespace skerwind
