/*
 * Derives a graphic's tint from a colour set on an ancestor: the child finds that parent while its
 * mesh is built, takes the shade for its type and multiplies the vertices by it.
 */
#include "game/uikit/graphics/graphic_color_parent.h"

#include "engine/core/reflect.h"
#include "game/foundation/pools/prefab_manager.h"

namespace skerwind {

DECLARE(GraphicColorParent) { FIELDS(color); }

Color GraphicColorParent::GetColor(Type type, Ref<GraphicColorParent> parent) {
  const Color p = parent ? parent->color : PrefabManager::Instance()->defaultGraphicParentColor;
  switch (type) {
    case Type::Background: {
      // Half the colour plus a weighted grey: pure red gives 0.56, 0.06, 0.06, and white gives
      // 0.8.
      const float grey = 0.3f * (0.2f * p.r + 0.7f * p.g + 0.1f * p.b);
      return {p.r * 0.5f + grey, p.g * 0.5f + grey, p.b * 0.5f + grey, 1};
    }
    case Type::Decor:
      return kBlack.WithAlpha(0.4f);
    case Type::Dim:
      return parent ? Color(p.r * 0.2f, p.g * 0.2f, p.b * 0.2f, 0.7f)
                    : Color(0.2f, 0.2f, 0.2f, 0.7f);
    case Type::Header:
      return kBlack.WithAlpha(0.8f);
    default:
      return p;
  }
}

DECLARE(GraphicColorChild) {
  FIELDS(type, color);
  OPERATIONS(SetType, SetColor);
}

void GraphicColorChild::SetType(GraphicColorParent::Type value) {
  type = value;
  if (const Ref<Graphic> graphic = GetGraphic()) graphic->SetAllDirty();
}

void GraphicColorChild::SetColor(Color value) {
  color = value;
  // None keeps ModifyMesh from replacing the given colour with the parent's; SetType also marks
  // the graphic dirty.
  SetType(GraphicColorParent::Type::None);
}

void GraphicColorChild::ModifyMesh(VertexList& vertices) {
  // With no parent found, the search runs again at each mesh build and the default colour serves
  // meanwhile.
  if (type != GraphicColorParent::Type::None && !parent) {
    parent = GetComponentInParent<GraphicColorParent>(Inactive::Include);
    color = GraphicColorParent::GetColor(type, parent);
  }
  for (CanvasVertex& vertex : vertices.vertices) vertex.color = Color32(vertex.color * color);
}

}  // namespace skerwind
