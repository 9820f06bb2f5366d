/*
 * Recolours the finished vertices of a graphic, either by laying a colour over them or by shifting
 * them in HSV; the setters mark the mesh dirty so that the change is seen.
 */
#include "game/uikit/graphics/color_modifiers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"

namespace skerwind {

DECLARE(ColorModifier) {
  FIELDS(mode);
  declare.Field("color", &Self::_color);
  declare.Field("alpha", &Self::_alpha);
}

Color ColorModifier::Apply(Mode mode, Color c, Color color, float alpha) {
  // Only the copy is clamped; the stored alpha may lie outside 0 to 1.
  const float a = std::clamp(alpha, 0.0f, 1.0f);
  switch (mode) {
    case Mode::Blend:
      return c + (color - c) * a;
    case Mode::Multiply:
      // At alpha 0.5, a channel of 0.8 under 0.5 gives 0.8 + (0.4 - 0.8) * 0.5 = 0.6.
      return c + (c * color - c) * a;
    case Mode::Add:
      return c + color * a;
  }
  return c;
}

void ColorModifier::ModifyMesh(VertexList& vertices) {
  if (mode != Mode::Blend && mode != Mode::Multiply && mode != Mode::Add) return;
  for (CanvasVertex& vertex : vertices.vertices)
    vertex.color = Color32(Apply(mode, vertex.color, _color, _alpha));
}

DECLARE(GraphicHSV) {
  declare.Field("hue", &Self::_hue);
  declare.Field("saturation", &Self::_saturation);
  declare.Field("value", &Self::_value);
}

Color GraphicHSV::Apply(Color vertex, float hue, float saturation, float value) {
  const Vec3 hsv = vertex.ToHsv();
  const float turned = 1 + hsv.x + hue;
  // Keeps only the fraction, so hue wraps: 0.9 turned by 0.2 gives 0.1.
  return Color::FromHsv(turned - std::floor(turned), hsv.y * saturation, hsv.z * value, 1);
}

void GraphicHSV::ModifyMesh(VertexList& vertices) {
  for (CanvasVertex& vertex : vertices.vertices)
    vertex.color = Color32(Apply(vertex.color, _hue, _saturation, _value));
}

}  // namespace skerwind
