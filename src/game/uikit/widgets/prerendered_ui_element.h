#pragma once

#include <vector>

#include "engine/canvas/canvas_element.h"
#include "game/prelude.h"

namespace engine {
class Camera;
class Canvas;
class Graphic;
class Material;
class RawImage;
class RenderTexture;
}  // namespace engine

namespace skerwind {

/// Stands in for an expensive graphic with a picture of it: each time the element is enabled its
/// own graphic is drawn once, off screen, into a texture of the element's pixel size, and then
/// switched off, while a plain image placed first among its children shows the picture. Layout,
/// hits and children go on working; only the element's own drawing is frozen.
class PrerenderedUIElement : public CanvasElement {
 public:
  REFLECT(PrerenderedUIElement, CanvasElement);

  /// Where elements are taken while they are drawn, far from anything else.
  static constexpr Vec3 kRenderPosition{10000, 0, 0};

  /// Draws it again on each of the next `count` frames.
  void ScheduleRender(int count) { renderCount = count; }
  void Render();
  /// Takes a texture of the element's present size, unless it has one; none while it has no area.
  void Resize();
  void ComputeRect();
  /// Gives the texture back to the pool and drops the picture.
  void Remove();

  Ref<RenderTexture> texture() const { return renderTex; }
  Ref<RawImage> picture() const { return rawImage; }
  /// The one camera that draws every element, once one has been drawn.
  static Ref<Camera> camera() { return renderCamera; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { Remove(); }
  void Update() override;

 private:
  void SetupCamera();
  void MakePicture();
  void StoreAndSwitchOffChildren();
  void RestoreChildren();

  static inline Ref<Material> alphaBlendPremultiplied;
  static inline Ref<Camera> renderCamera;
  static inline Ref<Canvas> tempCanvas;
  static inline int isRendering = 0;

  Ref<RenderTexture> renderTex;
  Ref<RectTransform> elementRect;
  Ref<Graphic> graphic;
  int renderCount = 0;
  Rect screenRect;
  bool alreadyMoved = false;
  Ref<RawImage> rawImage;
  std::vector<bool> childrenActiveState;
};

}  // namespace skerwind
