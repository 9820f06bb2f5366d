#include "engine/canvas/layout/size_fitter.h"

#include "engine/content/value_reader.h"

namespace engine {

DECLARE(SizeFitter) {
  FIELDS(fit);
  declare.ReadWith([](Self& self, const Node& node, ValueReader& reader) {
    node.IsScalar() ? reader.Read(node, self.fit) : reader.ReadFields(node, self);
  });
}

void SizeFitter::ApplyLayout(int axis) {
  if (!Includes(fit, axis)) return;
  const Ref<RectTransform> rect = GetRectTransform();
  rect->SetSize(axis, Layout::Measure(*rect, axis).preferred);
}

}  // namespace engine
