#pragma once

#include "engine/canvas/graphics/graphic.h"
#include "game/prelude.h"

namespace engine {
class Sprite;
}

namespace skerwind {

class PolygonStyle;
class UiPolygon;

/// Draws a `UiPolygon` outline in a `PolygonStyle`, optionally textured: the plates of buttons,
/// arrows and notification frames. Without an outline or a style it draws nothing.
class PolygonMask : public Graphic {
 public:
  REFLECT(PolygonMask, Graphic);

  Ref<UiPolygon> polygon() const { return _polygon; }
  void polygon(Ref<UiPolygon> value);
  Ref<Sprite> sprite() const { return _sprite; }
  void sprite(Ref<Sprite> value);
  Ref<PolygonStyle> style() const { return _style; }
  /// Rebuilds even when it is the same style, for one changed in place.
  void style(Ref<PolygonStyle> value);

  void DirtyVerts() { SetVerticesDirty(); }

  /// Walk the outline radially (see `UiPolygon::Populate`).
  bool radial = false;

 protected:
  void FillMesh(VertexList& vertices) override;
  Ref<Texture> MainTexture() const override;
  Ref<Material> DefaultMaterial() const override;

 private:
  static inline VertexList outline;  ///< Scratch of every fill, on the main thread.

  Ref<UiPolygon> _polygon;
  Ref<Sprite> _sprite;
  Ref<PolygonStyle> _style;
};

}  // namespace skerwind
