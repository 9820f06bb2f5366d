#pragma once

#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/layout/layout.h"

namespace engine {

class Sprite;

/// Shows a sprite, or without one a plain colour. Content calls it `Image`, and may write just the
/// sprite's name. A sprite that holds a distance field is drawn with sharp edges at any size.
class CanvasImage : public Graphic, public ILayoutSource {
 public:
  REFLECT(CanvasImage, Graphic);

  enum class Type {
    Sliced,  ///< Stretches all but the sprite's border, if it has one.
    Simple,  ///< Stretches the whole sprite.
    Filled,  ///< Shows only the first `fillAmount` of its width.
  };

  Ref<Sprite> GetSprite() const { return sprite; }
  void SetSprite(Ref<Sprite> value) { ChangeAll(sprite, value); }
  Type GetType() const { return type; }
  void SetType(Type value) { ChangeAll(type, value); }
  float FillAmount() const { return fillAmount; }
  void SetFillAmount(float value) { ChangeVertices(fillAmount, Clamp01(value)); }
  void SetPreserveAspect(bool value) { ChangeVertices(preserveAspect, value); }

  /// The sprite's size in canvas units; zero without one.
  Vec2 NativeSize() const;
  /// Gives the element that size, with its anchors drawn together.
  void SetNativeSize();

  LayoutSize MeasureLayout(int axis) const override;

 protected:
  void FillMesh(VertexList& vertices) override;
  Ref<Texture> MainTexture() const override;
  Ref<Material> DefaultMaterial() const override;

 private:
  /// Left, bottom, right and top, in canvas units; zero unless it is drawn sliced.
  Vec4 Border() const;
  Rect DrawnArea() const;
  void FillSliced(VertexList& vertices) const;

  Ref<Sprite> sprite;
  Type type = Type::Sliced;
  float fillAmount = 1;
  float borderScale = 1;
  bool preserveAspect = false;
  bool fillCenter = true;
};

}  // namespace engine
