/*
 * Renders the scene as a camera sees it and converts points between world, viewport and screen.
 * `Render` runs the hooks around the drawing, which goes straight to the target or, with image
 * effects, through two textures of the camera's own. `PixelArea` and `HalfView` are the common
 * ground: projection, aspect and point conversions all rest on them and have to agree. Enabled
 * cameras keep themselves in one list for the whole program, from which `All` and `Main` answer.
 */
#include "engine/gfx/camera.h"

#include "engine/core/clone.h"
#include "engine/core/type_of.h"
#include "engine/gfx/displays.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/renderer.h"

namespace engine {
namespace {

std::vector<Ref<Camera>> enabledCameras;
Ref<Camera> rendering;

template <class Hook>
std::vector<Ref<Hook>> EnabledHooks(const Camera& camera) {
  std::vector<Ref<Hook>> hooks = camera.GetComponents<Hook>();
  std::erase_if(hooks, [](const Ref<Hook>& hook) {
    // The hook interfaces know nothing of being enabled, so the component behind them is asked.
    return !hook.template As<Component>()->IsActiveAndEnabled();
  });
  return hooks;
}

// The list is settled before the first call, so a hook that an earlier one disables is still
// called. The reference is tested again just before its own call.
template <class Hook>
void CallHooks(const Camera& camera, void (Hook::*method)()) {
  for (const Ref<Hook>& hook : EnabledHooks<Hook>(camera)) {
    if (hook) Guarded(camera.Name(), [&] { (*hook.*method)(); });
  }
}

}  // namespace

DECLARE(Camera) {
  FIELDS(isMain, orthographic, orthographicSize, fieldOfView, nearClip, farClip, depth, cullingMask,
         clear, backgroundColor, viewport, targetTexture, targetDisplay, replacementShader);
}

std::vector<Ref<Camera>> Camera::All() {
  // A sorted copy, so callers may enable or disable cameras while they walk it. Cameras of equal
  // depth keep the order in which they were enabled.
  std::vector<Ref<Camera>> cameras = enabledCameras;
  std::ranges::stable_sort(cameras, {}, [](const Ref<Camera>& camera) { return camera->depth; });
  return cameras;
}

Ref<Camera> Camera::Main() {
  for (const Ref<Camera>& camera : All()) {
    if (camera->isMain) return camera;
  }
  return {};
}

Ref<Camera> Camera::Current() { return rendering; }

void Camera::OnEnable() { enabledCameras.push_back(this); }
void Camera::OnDisable() { std::erase(enabledCameras, Ref(this)); }

void Camera::OnDestroy() {
  // The camera made these itself, unlike `targetTexture`, which is left alone.
  for (const Ref<RenderTexture>& texture : effectTextures) Destroy(texture);
}

void Camera::CopyFrom(Camera& other) {
  // `isMain` is among the declared fields, so the copy would overwrite it.
  const bool wasMain = isMain;
  CopyFields(other, *this);
  isMain = wasMain;
  transform->SetPosition(other.transform->Position());
  transform->SetRotation(other.transform->Rotation());
}

void Camera::Render() {
  if (!Gpu::IsAttached()) return;
  // Kept and put back at the end, so that a hook may render another camera and `Current` still
  // names this one afterwards.
  const Ref<Camera> outer = std::exchange(rendering, this);
  CallHooks(*this, &IPreRender::OnPreRender);
  Guarded(Name(), [&] {
    // Gathered after `OnPreRender`, so a hook there can still switch an effect on or off for this
    // very drawing.
    const std::vector<Ref<IImageEffect>> effects = EnabledHooks<IImageEffect>(*this);
    effects.empty() ? DrawScene(GetViewpoint()) : DrawThroughEffects(effects);
  });
  CallHooks(*this, &IPostRender::OnPostRender);
  rendering = outer;
}

void Camera::DrawScene(const Viewpoint& viewpoint) {
  if (clear != CameraClear::Nothing) {
    Graphics::Clear(viewpoint,
                    clear == CameraClear::Color ? std::optional(backgroundColor) : std::nullopt);
  }
  DrawList list;
  Renderer::CollectAll(*this, list);
  // The other sources share one list with the renderers, so that everything is sorted together.
  for (const RegisterDrawSource::Collect collect : RegisterDrawSource::All()) collect(*this, list);
  Graphics::Draw(viewpoint, list.Sorted(viewpoint.view), replacementShader.Get());
}

void Camera::DrawThroughEffects(const std::vector<Ref<IImageEffect>>& effects) {
  const Viewpoint final = GetViewpoint();
  // An empty pixel area still gets textures of at least one pixel a side.
  const Vec2Int size = glm::max(Vec2Int(PixelArea().Size()), 1);
  for (Ref<RenderTexture>& texture : effectTextures) {
    // Textures last from one frame to the next and are made anew only when the size changes.
    if (texture && texture->Size() == size) continue;
    Destroy(texture);
    texture = RenderTexture::Create(size.x, size.y, DepthBuffer::WithStencil);
  }

  // These are copies of the references, so the swaps below leave `effectTextures` as it is.
  auto [source, destination] = effectTextures;
  DrawScene({.target = source, .view = final.view, .projection = final.projection});
  for (const Ref<IImageEffect>& effect : effects) {
    effect->OnRenderImage(source, destination);
    // What was just written becomes the next source. After the last effect `source` therefore
    // holds the result, whether their number is odd or even.
    std::swap(source, destination);
  }
  Graphics::Blit(source, final.target, {}, final.viewport, final.display);
}

Vec2 Camera::TargetSize() const {
  return targetTexture ? targetTexture->Size() : Displays::Size(targetDisplay);
}

Rect Camera::PixelArea() const {
  // Rounds the corners and not the size, so that neighbours share an edge: on a target 101 pixels
  // wide, two halves become 0 to 51 and 51 to 101, with no gap or overlap.
  const auto toPixels = [&](Vec2 point) { return glm::round(point * TargetSize()); };
  return Rect::FromMinMax(toPixels(viewport.Min()), toPixels(viewport.Max()));
}

void Camera::SetPixelArea(const Rect& area) {
  viewport = {area.Min() / TargetSize(), area.Size() / TargetSize()};
}

float Camera::Aspect() const {
  const Vec2 size = glm::max(PixelArea().Size(), 1.0f);
  return size.x / size.y;
}

// Orthographic views ignore `distance`. In perspective, 60 degrees at distance 10 gives 10 *
// tan(30°), about 5.77, for half the height.
Vec2 Camera::HalfView(float distance) const {
  const float height =
      orthographic ? orthographicSize : distance * std::tan(fieldOfView * kDeg2Rad / 2);
  return {height * Aspect(), height};
}

Mat4 Camera::ViewMatrix() const {
  return RotationMatrix(Inverse(transform->Rotation())) * TranslationMatrix(-transform->Position());
}

Mat4 Camera::ProjectionMatrix() const {
  if (!orthographic) return Perspective(fieldOfView, Aspect(), nearClip, farClip);
  const Vec2 half = HalfView(0);
  return Ortho(-half.x, half.x, -half.y, half.y, nearClip, farClip);
}

Viewpoint Camera::GetViewpoint() const {
  return {targetTexture, PixelArea(), ViewMatrix(), ProjectionMatrix(), targetDisplay};
}

Vec3 Camera::WorldToViewportPoint(Vec3 point) const {
  const Vec3 local = Inverse(transform->Rotation()) * (point - transform->Position());
  // With a square 90 degree view, local (5, 0, 10) has a half view of 10 and lands at x = 0.75. In
  // perspective a point behind the camera comes out mirrored, so look at the sign of z first.
  return {Vec2(local) / HalfView(local.z) * 0.5f + 0.5f, local.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 point) const {
  const Vec3 local((Vec2(point) * 2.0f - 1.0f) * HalfView(point.z), point.z);
  return transform->Position() + transform->Rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(Vec3 point) const {
  const Vec3 inViewport = WorldToViewportPoint(point);
  const Rect area = PixelArea();
  return {area.Min() + Vec2(inViewport) * area.Size(), inViewport.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 point) const {
  return ViewportToWorldPoint({ScreenToViewportPoint(Vec2(point)), point.z});
}

Vec2 Camera::ScreenToViewportPoint(Vec2 point) const {
  const Rect area = PixelArea();
  return (point - area.Min()) / glm::max(area.Size(), 1.0f);
}

Ray Camera::ViewportPointToRay(Vec2 point) const {
  const Vec3 origin = ViewportToWorldPoint({point, nearClip});
  // Orthographic rays are parallel and differ only in origin. In perspective the local direction
  // has z = 1 and is not normalized here.
  const Vec3 local = orthographic ? kForward : Vec3((point * 2.0f - 1.0f) * HalfView(1), 1);
  return {origin, transform->Rotation() * local};
}

template const Type& TypeOf<Ref<Camera>>();

}  // namespace engine
