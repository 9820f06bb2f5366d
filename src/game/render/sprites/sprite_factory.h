#pragma once

#include <span>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/prelude.h"

namespace engine {
class Camera;
class Canvas;
class PixelTexture;
class RectTransform;
class RenderTexture;
class Sprite;
}  // namespace engine

namespace skerwind {

class FactorySprite;

/// Turns elements laid out on a canvas into sprites of one small atlas. It sits on a camera that
/// looks at the canvas, one canvas unit to a pixel; each element that should become a sprite
/// carries a `FactorySprite`. The canvas is drawn once, the part of it that holds the elements is
/// copied into a readable texture, and every element gets a sprite over its own rectangle there.
class SpriteFactory : public Component {
 public:
  REFLECT(SpriteFactory, Component);

  Vec2 size() const { return {width, height}; }

  /// Draws the canvas and gives each element its sprite, in order.
  void Render(std::span<const Ref<FactorySprite>> sprites);
  /// Draws the canvas and copies `rect` and a margin of 2 pixels to its right and above into the
  /// atlas, at the same place.
  void RenderRect(Rect rect);
  /// Sizes the atlas to the elements and renders them all, over a few frames.
  Routine<> RenderEnumerator();

  void OnCreate() override;

  Ref<Camera> cameraRef;
  Ref<Canvas> canvas;
  Ref<RenderTexture> rendTex;
  Ref<PixelTexture> tex;
  int height = 512;
  int width = 512;  ///< Set by `RenderEnumerator` to fit the elements.
};

/// An element of a `SpriteFactory`'s canvas that becomes a sprite.
class FactorySprite : public Component {
 public:
  REFLECT(FactorySprite, Component);

  /// In atlas pixels.
  Rect spriteRect();
  /// Draws this element alone again; the other sprites keep their pixels.
  void Redraw();
  void UpdateSprite();

  Ref<RectTransform> rectTransform();
  Ref<SpriteFactory> spriteFactory();

  Ref<Sprite> sprite;
  float pixelsPerUnit = 100;

 private:
  Ref<RectTransform> _rectTransform;
  Ref<SpriteFactory> _spriteFactory;
};

}  // namespace skerwind
