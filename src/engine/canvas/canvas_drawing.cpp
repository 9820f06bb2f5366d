// Hands the canvases' graphics to the cameras and to the overlay.

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_walk.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/material.h"
#include "engine/gfx/texture.h"

namespace engine {
namespace {

using Role = CanvasLayer::Role;

// Without a camera the element is on an overlay, where world units are already pixels. With one,
// the four corners are projected and boxed, so a turned element gets the upright rectangle around
// it.
Rect PixelBounds(const RectTransform& element, const Camera* camera) {
  if (!camera) return element.BoundsIn(nullptr);
  // The box starts inside out, so the first corner sets both ends.
  Vec2 min(kInfinity);
  Vec2 max(-kInfinity);
  for (const Vec2& corner : {kZero2, kRight2, kUp2, kOne2}) {
    const Vec3 world = element.TransformPoint({element.GetRect().NormalizedToPoint(corner), 0});
    const Vec2 pixel = Vec2(camera->WorldToViewportPoint(world)) * camera->PixelArea().Size();
    min = glm::min(min, pixel);
    max = glm::max(max, pixel);
  }
  return Rect::FromMinMax(min, max);
}

/// For each of the layer's clips, the pixels that it and those round it leave.
void ClipAreas(const CanvasLayer& layer, const Camera* camera,
               std::vector<std::optional<Rect>>& areas) {
  areas.clear();
  for (const CanvasLayer::Clip& clip : layer.clips) {
    std::optional<Rect> area = clip.outer == kNoClip ? std::nullopt : areas[clip.outer];
    if (clip.cutsPicture) {
      const Rect own = PixelBounds(*clip.element, camera);
      area = area ? area->Intersection(own) : own;
    }
    // Added even for a clip that cuts nothing, which passes on the area around it, because entries
    // and inner clips refer to these by index. An outer clip comes before its inner ones, so its
    // area is already here when they look it up.
    areas.push_back(area);
  }
}

/// The stencil counts the masks that each pixel lies within.
std::optional<StencilState> StencilFor(const CanvasLayer::Entry& entry) {
  // For a mask inside one other, the depth is 1: the push passes where the count is 1 and raises
  // it to 2, the graphics below it draw where it is 2, and the pop passes there and lowers it to 1
  // again.
  const uint8_t depth = entry.inherited.maskDepth;
  if (entry.role == Role::PushMask)
    return StencilState{Comparison::Equal, depth, StencilOperation::Increment};
  if (entry.role == Role::PopMask)
    return StencilState{Comparison::Equal, uint8_t(depth + 1), StencilOperation::Decrement};
  return depth > 0 ? std::optional(StencilState{Comparison::Equal, depth}) : std::nullopt;
}

void AddLayer(const CanvasLayer& layer, const Camera* camera, DrawList& list) {
  static std::vector<std::optional<Rect>> clipAreas;
  ClipAreas(layer, camera, clipAreas);
  for (const CanvasLayer::Entry& entry : layer.entries) {
    const Graphic& graphic = *entry.graphic;
    const bool isMask = entry.role != Role::Draw;
    const Color tint = graphic.renderer.color * kWhite.WithAlpha(entry.inherited.alpha);
    // A fully transparent mask is still added, as its shape limits what lies below it. A push and
    // its pop carry the same inherited state, so an invisible canvas drops both and the count
    // stays balanced.
    if (!entry.inherited.visible || (tint.a <= 0 && !isMask)) continue;
    list.Add(
        {.geometry = &graphic.GetGeometry(),
         .matrix = graphic.transform->LocalToWorld(),
         .tint = tint,
         .material = (isMask ? Material::Shared("canvas/mask") : graphic.renderer.material).Get(),
         .texture = graphic.renderer.texture.Get(),
         .clip = entry.inherited.clip == kNoClip ? std::nullopt : clipAreas[entry.inherited.clip],
         .stencil = StencilFor(entry),
         .writesColor = !isMask,
         .flat = true});
  }
}

// The walks keep their layers from frame to frame, so that steady canvases allocate nothing.
const RegisterOverlay kOverlays([](DrawList& list) {
  // Apart from the vector of the world canvases, so that neither walk drops the layers that the
  // other would reuse.
  static std::vector<CanvasLayer> layers;
  const auto isOverlay = [](const Canvas& root) { return root.mode == CanvasMode::Overlay; };
  WalkCanvases(isOverlay, layers);
  for (const CanvasLayer& layer : layers) AddLayer(layer, nullptr, list);
});

const RegisterDrawSource kWorldCanvases([](const Camera& camera, DrawList& list) {
  static std::vector<CanvasLayer> layers;
  const auto isSeen = [&](const Canvas& root) {
    // Asked of the root alone, so the layer of a canvas nested below it has no say in which
    // cameras draw it.
    return root.mode == CanvasMode::World && camera.cullingMask.Has(root.sceneObject->layer);
  };
  WalkCanvases(isSeen, layers);
  for (const CanvasLayer& layer : layers) {
    // A nested canvas that overrides sorting has a layer of its own. It brings its own order but
    // the root's position, so the layers of one root share a position and differ only in their
    // order.
    list.BeginGroup(kTransparentQueue, layer.canvas->sortingOrder,
                    layer.root->transform->Position());
    AddLayer(layer, &camera, list);
    list.EndGroup();
  }
});

}  // namespace
}  // namespace engine
