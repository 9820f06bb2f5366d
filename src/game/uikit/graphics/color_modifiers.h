#pragma once

#include "engine/canvas/graphics/mesh_effect.h"
#include "engine/math/color.h"
#include "game/prelude.h"

namespace skerwind {

/// Lays a colour over the graphic beside it, faded in by `alpha`: the switchable tint of buttons
/// and widgets.
class ColorModifier : public MeshEffect {
 public:
  REFLECT(ColorModifier, MeshEffect);

  enum class Mode { Blend, Multiply, Add };

  /// Any other mode leaves the mesh alone.
  void ModifyMesh(VertexList& vertices) override;
  static Color Apply(Mode mode, Color vertex, Color color, float alpha);

  Color color() const { return _color; }
  void color(Color value) {
    _color = value;
    SetVerticesDirty();
  }
  float alpha() const { return _alpha; }
  void alpha(float value) {
    _alpha = value;
    SetVerticesDirty();
  }

  Mode mode = Mode::Blend;

 private:
  Color _color = kWhite;
  float _alpha = 1;
};
REFLECT_ENUM(ColorModifier::Mode, Blend, Multiply, Add);

/// Turns the hue and scales the saturation and value of the graphic beside it: how controls are
/// greyed out. The result is always opaque.
class GraphicHSV : public MeshEffect {
 public:
  REFLECT(GraphicHSV, MeshEffect);

  void ModifyMesh(VertexList& vertices) override;
  /// `hue` is in turns.
  static Color Apply(Color vertex, float hue, float saturation, float value);

  float hue() const { return _hue; }
  void hue(float next) {
    _hue = next;
    SetVerticesDirty();
  }
  float saturation() const { return _saturation; }
  void saturation(float next) {
    _saturation = next;
    SetVerticesDirty();
  }
  float value() const { return _value; }
  void value(float next) {
    _value = next;
    SetVerticesDirty();
  }

 private:
  float _hue = 0;
  float _saturation = 1;
  float _value = 1;
};

}  // namespace skerwind
