/*
 * Renders a graphic into a texture by moving the element itself, for the length of one call, onto
 * a hidden canvas in front of a shared camera. Update starts the renders that are due, Resize fits
 * texture, camera and canvas to the element, and Render makes the trip there and back. The camera,
 * its canvas, the material and the count of renders under way are shared by all elements, while
 * each has its own texture and picture. The children are switched off during the trip, so that
 * only the element's own drawing reaches the texture.
 */
#include "game/uikit/widgets/prerendered_ui_element.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphics/raw_image.h"
#include "engine/content/assets.h"
#include "engine/content/content.h"
#include "engine/core/layers.h"
#include "engine/core/lifetime.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/material.h"
#include "engine/gfx/render_texture.h"
#include "game/render/canvas/rect_transform_extensions.h"

namespace skerwind {
namespace {

const engine::RequireContent kRequired[] = {
    {engine::RequireContent::Kind::Asset, "AlphaBlendPremultiplied"}};

// This is only a reservation; an element with more children makes the list grow.
constexpr int kExpectedChildren = 12;

/// Where an element stands, to put it back after a render.
struct Placement {
  Ref<Transform> parent;
  int siblingIndex = 0;
  Vec3 position{0};
  Vec2 anchorMin{0}, anchorMax{0}, offsetMin{0}, offsetMax{0}, pivot{0};
  Vec3 localScale{1};

  static Placement Of(const RectTransform& rect) {
    return {rect.Parent(),    rect.SiblingIndex(), rect.Position(),
            rect.AnchorMin(), rect.AnchorMax(),    rect.OffsetMin(),
            rect.OffsetMax(), rect.Pivot(),        rect.LocalScale()};
  }

  // The order matters. The parent comes first, because the sibling index and the anchors are
  // relative to it, and the position comes last, because the layout values set before it can move
  // the element.
  void Restore(RectTransform& rect) const {
    rect.SetParent(parent);
    rect.SetSiblingIndex(siblingIndex);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetOffsets(offsetMin, offsetMax);
    rect.SetPivot(pivot);
    rect.SetLocalScale(localScale);
    rect.SetPosition(position);
  }
};

void FillParent(RectTransform& rect) {
  rect.SetAnchors(kZero2, kOne2);
  rect.SetOffsets(kZero2, kZero2);
}

}  // namespace

DECLARE(PrerenderedUIElement) { OPERATIONS(ScheduleRender, Render, Remove); }

void PrerenderedUIElement::OnCreate() {
  if (!alphaBlendPremultiplied)
    alphaBlendPremultiplied = Assets::Get<Material>("AlphaBlendPremultiplied");
  elementRect = GetRectTransform();
  graphic = GetComponent<Graphic>();
  childrenActiveState.reserve(kExpectedChildren);
}

void PrerenderedUIElement::OnEnable() {
  // One render is due after every enable, and clearing the flag below has the element measured
  // anew for it.
  renderCount = 1;
  alreadyMoved = false;
}

// The counter is shared, so a nested element also sees that an outer one is rendering.
void PrerenderedUIElement::OnDisable() {
  // A render switches the children off and on; a nested element keeps its picture through that.
  if (isRendering == 0) Remove();
}

void PrerenderedUIElement::Update() {
  if (renderCount >= 1) Render();
  // The count falls only once there is a texture, so an element enabled without an area tries
  // again every frame until it gets one.
  if (renderTex && renderCount > 0) --renderCount;
}

void PrerenderedUIElement::ComputeRect() { screenRect = GetWorldSpaceRect(*elementRect); }

void PrerenderedUIElement::Remove() {
  if (renderTex) RenderTexture::ReleaseTemporary(renderTex);
  if (rawImage) Destroy(rawImage->sceneObject);
  // Both references are cleared, so a second call does nothing and the next render builds the
  // picture again.
  renderTex = {};
  rawImage = {};
}

void PrerenderedUIElement::MakePicture() {
  const Ref<RectTransform> rect =
      RectTransform::Create("Prerendered Image - " + sceneObject->Name(), elementRect);
  // The first place among the children has the picture drawn behind the others, where the
  // element's own graphic would be.
  rect->SetSiblingIndex(0);
  rect->SetLocalScale(kOne);
  rect->SetPivot(elementRect->Pivot());
  FillParent(*rect);
  rect->sceneObject->layer = sceneObject->layer;
  rawImage = rect->sceneObject->AddComponent<RawImage>();
  rawImage->takesHits = true;
  rawImage->SetMaterial(alphaBlendPremultiplied);
}

void PrerenderedUIElement::StoreAndSwitchOffChildren() {
  childrenActiveState.clear();
  for (const Ref<Transform>& child : elementRect->Children()) {
    childrenActiveState.push_back(child->sceneObject->IsActiveSelf());
    child->sceneObject->SetActive(false);
  }
}

void PrerenderedUIElement::RestoreChildren() {
  // States are matched to children by position, so the children must keep their order between the
  // store and this call.
  const std::vector<Ref<Transform>> children = elementRect->Children();
  for (size_t i = 0; i < children.size() && i < childrenActiveState.size(); ++i)
    children[i]->sceneObject->SetActive(childrenActiveState[i]);
}

void PrerenderedUIElement::Render() {
  ++isRendering;
  // The picture is made before the children are switched off, so it is switched off with them and
  // does not end up in its own texture.
  if (!rawImage) MakePicture();
  StoreAndSwitchOffChildren();
  // The flag is set only by a render that gets through, so an element that had no area is measured
  // again on the next try.
  if (!alreadyMoved) Resize();
  // Without a texture there is nothing to draw into yet: wait for an area, and try next frame.
  if (!renderCamera || !renderTex) {
    RestoreChildren();
    --isRendering;
    return;
  }

  const Placement placement = Placement::Of(*elementRect);
  elementRect->SetPosition(kRenderPosition);
  // The canvas hangs under the camera and so comes along to the same place.
  renderCamera->transform->SetPosition(elementRect->Position());
  elementRect->SetParent(tempCanvas->transform);
  FillParent(*elementRect);
  elementRect->SetLocalScale(kOne);
  elementRect->SetPivot(kZero2);

  alreadyMoved = true;
  // The previous render left the graphic switched off, and it has to be on to be drawn.
  if (graphic) graphic->SetEnabled(true);
  renderCamera->targetTexture = renderTex;
  // The move and the graphic just enabled must be worked into the canvas before the camera draws
  // it.
  Canvas::UpdateAll();
  renderCamera->Render();
  // The shared camera lets go of this element's texture, which may go back to the pool before the
  // next render.
  renderCamera->targetTexture = {};

  placement.Restore(*elementRect);
  RestoreChildren();
  rawImage->SetTexture(renderTex);
  if (graphic) graphic->SetEnabled(false);
  --isRendering;
}

void PrerenderedUIElement::Resize() {
  // The layout is brought up to date first, so that the rectangle measured is the one shown.
  Canvas::UpdateAll();
  ComputeRect();
  const int width = TruncateToInt(screenRect.width), height = TruncateToInt(screenRect.height);
  // Sizes are cut to whole pixels, so an element 0.8 pixels high counts as having no area.
  if (width < 1 || height < 1) return;
  if (renderTex && renderTex->Size() == Vec2Int(width, height)) return;
  if (renderTex) RenderTexture::ReleaseTemporary(renderTex);
  renderTex = RenderTexture::GetTemporary(width, height);
  SetupCamera();
  // The orthographic size is half the height in view: an element 200 pixels high gets 100, which
  // makes one world unit one pixel.
  renderCamera->orthographicSize = screenRect.height / 2;
  // The element keeps its own size in canvas units, and the canvas is scaled to the pixels it
  // covers on screen, so that it is laid out as it is shown and drawn as sharp.
  const Ref<RectTransform> canvasRect = tempCanvas->GetRectTransform();
  const Vec2 size = elementRect->GetRect().Size();
  canvasRect->SetSizeDelta(size);
  // An element of 400 by 100 canvas units that covers 800 by 200 pixels gives a scale of 2 both
  // ways.
  canvasRect->SetLocalScale({screenRect.width / size.x, screenRect.height / size.y, 1});
  Canvas::UpdateAll();
}

void PrerenderedUIElement::SetupCamera() {
  if (!renderCamera) {
    const int uiLayer = Layers::Index("UI");
    const Ref<SceneObject> cameraObject = SceneObject::Create("PrenderedUIElementCamera");
    renderCamera = cameraObject->AddComponent<Camera>();
    renderCamera->orthographic = true;
    renderCamera->cullingMask = LayerMask::Of(uiLayer);
    // Ordinary alpha blending onto transparent black leaves the colours already multiplied by
    // their alpha, which is why the picture uses a premultiplied material.
    renderCamera->backgroundColor = Color(0, 0, 0, 0);
    renderCamera->clear = CameraClear::Color;
    // The canvas stands at the camera's own depth, so the near plane has to lie behind the camera
    // for it to be seen.
    renderCamera->nearClip = -500;
    renderCamera->farClip = 500;
    // A disabled camera takes no part in the normal frame and draws only when Render calls it.
    renderCamera->SetEnabled(false);

    const Ref<RectTransform> canvasRect =
        RectTransform::Create("TempCanvas", cameraObject->transform);
    canvasRect->sceneObject->layer = uiLayer;
    tempCanvas = canvasRect->sceneObject->AddComponent<Canvas>();
    tempCanvas->mode = CanvasMode::World;
    tempCanvas->eventCamera = renderCamera;
    canvasRect->SetLocalPosition(kZero);
    canvasRect->SetLocalScale(kOne);
  }
  renderCamera->targetTexture = renderTex;
}

}  // namespace skerwind
