#pragma once

#include "engine/canvas/graphics/mesh_effect.h"
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "game/prelude.h"

namespace skerwind {

/// A panel's palette colour, from which each `GraphicColorChild` below it takes its own by role.
class GraphicColorParent : public Component {
 public:
  REFLECT(GraphicColorParent, Component);

  enum class Type { Button, Background, Decor, Dim, Header, None };

  /// Without a parent, the palette is the game's default.
  static Color GetColor(Type type, Ref<GraphicColorParent> parent);

  Color color = kWhite;
};
REFLECT_ENUM(GraphicColorParent::Type, Button, Background, Decor, Dim, Header, None);

/// Tints the graphic beside it by its role in the nearest `GraphicColorParent`, or by a colour of
/// its own once `SetColor` gave one.
class GraphicColorChild : public MeshEffect {
 public:
  REFLECT(GraphicColorChild, MeshEffect);

  void SetType(GraphicColorParent::Type value);
  /// From now on this colour, whatever the panel's.
  void SetColor(Color value);

  void ModifyMesh(VertexList& vertices) override;
  void OnParentChanged() override { parent = nullptr; }

  GraphicColorParent::Type type = GraphicColorParent::Type::Button;
  Ref<GraphicColorParent> parent;
  Color color = kWhite;
};

}  // namespace skerwind
