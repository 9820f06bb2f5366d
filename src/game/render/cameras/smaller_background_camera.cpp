/*
 * Draws the background layer into a small texture and has the source camera paint it behind its
 * own view. `OnStart` splits the layers between the two cameras and hands the texture to a
 * `CameraRenderImage` on the source. `Update` then keeps the lens in step and decides whether the
 * texture is redrawn.
 */
#include "game/render/cameras/smaller_background_camera.h"

#include "game/render/cameras/camera_render_image.h"
#include "game/render/device_caps.h"

namespace skerwind {
namespace {

constexpr float kUnnoticedSqrDistance = 0.01f;
constexpr float kUnnoticedDegrees = 1;

}  // namespace

DECLARE(SmallerBackgroundCamera) { FIELDS(scaling, numFramesToRender); }

void SmallerBackgroundCamera::OnStart() {
  if (!DeviceCaps::IsLowendDevice()) return sceneObject->SetActive(false);
  myCamera = GetComponent<Camera>();
  // The search starts at the parent, so it cannot find this object's own camera.
  srcCamera = transform->Parent()->GetComponentInParent<Camera>();
  renderTexture = CreateScreenTexture(scaling, DepthBuffer::None);
  renderTexture->SetName("Smaller Background");

  const LayerMask background = LayerMask::Named("Background");
  // The copy comes first, since the lines below adjust what it brings over.
  myCamera->CopyFrom(*srcCamera);
  myCamera->cullingMask = background;
  myCamera->depth -= 1;
  myCamera->targetTexture = renderTexture;

  srcCamera->cullingMask = srcCamera->cullingMask & ~background;
  // A colour clear would wipe out the background painted before the source draws.
  if (srcCamera->clear == CameraClear::Color) srcCamera->clear = CameraClear::Depth;
  srcCamera->AddComponent<CameraRenderImage>()->SetTexture(renderTexture);
}

void SmallerBackgroundCamera::Update() {
  // Must be asked before `CopyLens`, which makes the orthographic sizes equal and would hide a
  // zoom.
  const bool changed = !myCamera->IsEnabled() && HasViewChanged();
  CopyLens();
  // With -1 the test 0 < -1 fails, so the camera stays enabled.
  if (framesRendered < numFramesToRender)
    myCamera->SetEnabled(++framesRendered < numFramesToRender);
  if (changed && !myCamera->IsEnabled()) myCamera->Render();
}

bool SmallerBackgroundCamera::HasViewChanged() const {
  const Ref<Transform> source = srcCamera->transform;
  return myCamera->orthographicSize != srcCamera->orthographicSize ||
         SqrDistance(transform->Position(), source->Position()) > kUnnoticedSqrDistance ||
         Angle(transform->Rotation(), source->Rotation()) > kUnnoticedDegrees;
}

void SmallerBackgroundCamera::CopyLens() {
  myCamera->orthographic = srcCamera->orthographic;
  myCamera->orthographicSize = srcCamera->orthographicSize;
  myCamera->fieldOfView = srcCamera->fieldOfView;
  myCamera->nearClip = srcCamera->nearClip;
  myCamera->farClip = srcCamera->farClip;
}

}  // namespace skerwind
