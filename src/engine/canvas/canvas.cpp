#include "engine/canvas/canvas.h"

#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/canvas_walk.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/layout/layout.h"
#include "engine/core/world.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"

namespace engine {
namespace {

/// Filling a mesh may dirty others. What is still dirty after this many rounds waits a frame.
constexpr int kMaxRounds = 3;

std::vector<Ref<Canvas>> canvases;
/// The last fit's copy of `canvases`, kept for its memory.
std::vector<Ref<Canvas>> spareCanvases;
int rebuildCount = 0;

const RegisterSystem kFitCanvases(Phase::Begin, Canvas::FitAllToScreen);
const RegisterSystem kUpdateCanvases(Phase::Canvas, Canvas::UpdateAll);

/// Works from the element's x and y axes alone, as its z scale carries other things than depth.
std::optional<Vec2> PlanePoint(const Mat4& localToWorld, const Ray& ray) {
  const glm::mat3 axes(Vec3(localToWorld[0]), Vec3(localToWorld[1]), -ray.direction);
  if (glm::determinant(axes) == 0) return std::nullopt;
  return Vec2(glm::inverse(axes) * (ray.origin - PositionOf(localToWorld)));
}

}  // namespace

DECLARE(Canvas) { FIELDS(mode, sortingOrder, overrideSorting, visible, takesHits, eventCamera); }

const std::vector<Ref<Canvas>>& Canvas::All() { return canvases; }

void Canvas::UpdateAll() {
  FitAllToScreen();
  for (int round = 0; round < kMaxRounds; ++round) {
    rebuildCount += Layout::RebuildDirty();
    const int meshes = Graphic::RebuildDirty();
    rebuildCount += meshes;
    if (meshes == 0) break;
  }
}

int Canvas::RebuildCount() { return rebuildCount; }

void Canvas::FitAllToScreen() {
  // Over a copy, as a fit may switch canvases on or off.
  std::vector<Ref<Canvas>> fitting = std::exchange(spareCanvases, {});
  fitting.assign(canvases.begin(), canvases.end());
  for (const Ref<Canvas>& canvas : fitting)
    if (canvas) canvas->FitToScreen();
  fitting.clear();
  spareCanvases = std::move(fitting);
}

Ref<Canvas> Canvas::Root() const {
  Ref<Canvas> root(const_cast<Canvas*>(this));
  for (Ref<Transform> at = transform->Parent(); at; at = at->Parent())
    if (const Ref<Canvas> above = at->GetComponent<Canvas>()) root = above;
  return root;
}

bool Canvas::IsRoot() const { return CurrentShape().isRoot; }

const Canvas::Shape& Canvas::CurrentShape() const {
  if (shape.known && shape.reshapes == SceneObject::Reshapes()) return shape;
  shape.isRoot = true;
  for (Ref<Transform> at = transform->Parent(); at && shape.isRoot; at = at->Parent())
    shape.isRoot = !at->GetComponent<Canvas>();
  shape.scaler = GetComponent<CanvasScaler>();
  shape.rect = RectOf(*sceneObject);
  shape.parent = shape.rect ? shape.rect->Parent().Get() : nullptr;
  shape.reshapes = SceneObject::Reshapes();
  shape.known = true;
  return shape;
}

int Canvas::EffectiveSortingOrder() const {
  const auto chain = GetComponentsInParent<Canvas>(Inactive::Include);
  const auto sorting =
      std::ranges::find_if(chain, [](auto& canvas) { return canvas->overrideSorting; });
  return (sorting == chain.end() ? chain.back() : *sorting)->sortingOrder;
}

std::optional<Vec2> Canvas::ScreenToLocal(const Transform& element, Vec2 screenPosition) const {
  if (mode == CanvasMode::Overlay)
    return PlanePoint(element.LocalToWorld(), Ray({screenPosition, 0}, kForward));
  const Ref<Camera> camera = HitCamera();
  if (!camera) return std::nullopt;
  return PlanePoint(element.LocalToWorld(), camera->ScreenPointToRay(screenPosition));
}

void Canvas::OnEnable() {
  canvases.push_back(this);
  FitToScreen();
}

void Canvas::OnDisable() { std::erase(canvases, Ref<Canvas>(this)); }

void Canvas::JoinWalk(CanvasWalk& walk) {
  walk.inherited.visible &= visible;
  walk.inherited.canvasTakesHits &= takesHits;
}

void Canvas::FitToScreen() {
  if (mode != CanvasMode::Overlay) return;
  // A canvas under another is not fitted; which it is, and its rectangle and that one's parent,
  // change only with the tree's shape.
  const Shape& current = CurrentShape();
  RectTransform* rect = current.rect;
  if (!rect || !current.isRoot) return;
  const Vec2 screen(Screen::Size());
  const Ref<CanvasScaler>& scaler = current.scaler;
  const float scale = scaler && scaler->IsEnabled() ? scaler->ScaleFor(screen) : 1;
  // The screen is the overlay's world, whatever it hangs below: a canvas on a turned camera's
  // object would otherwise come out turned, and a scaled parent would shrink it.
  const Transform* parent = current.parent;
  const auto found = [&] {
    return Fitted{.screen = screen,
                  .scaleFactor = scale,
                  .parent = parent,
                  .parentPose = parent ? parent->PoseVersion() : 0,
                  .ownPose = rect->PoseVersion(),
                  .rect = rect->GetRect()};
  };
  // Nothing that the fit reads or writes has moved since the last one, which left it as it is.
  if (found() == fitted) return;
  scaleFactor = scale;
  const Vec3 parentScale = parent ? parent->WorldScale() : Vec3(1);
  rect->SetLocalScale(Vec3(scaleFactor, scaleFactor, 1) / parentScale);
  rect->SetRotation(kNoRotation);
  rect->SetPivot(Vec2(0.5f));
  rect->SetPosition({screen / 2.0f, 0});
  rect->SetSize(kHorizontal, screen.x / scaleFactor);
  rect->SetSize(kVertical, screen.y / scaleFactor);
  fitted = found();
}

Ref<Camera> Canvas::HitCamera() const {
  if (eventCamera) return eventCamera;
  if (const Ref<Camera> main = Camera::Main()) return main;
  for (const Ref<Camera>& camera : Camera::All()) {
    if (!camera->targetTexture && camera->cullingMask.Has(sceneObject->layer)) return camera;
  }
  return nullptr;
}

std::optional<Vec2> ScreenToLocal(const Transform& element, Vec2 screenPosition) {
  const Ref<Canvas> canvas = element.GetComponentInParent<Canvas>(Inactive::Include);
  return canvas ? canvas->Root()->ScreenToLocal(element, screenPosition) : std::nullopt;
}

}  // namespace engine
