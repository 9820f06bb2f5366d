#include "engine/canvas/layout/placement.h"

#include "engine/content/value_reader.h"

namespace engine {
namespace {

void ReadPadding(Padding& padding, const Node& node, ValueReader& reader) {
  if (node.IsMap()) return reader.ReadFields(node, padding);
  const auto n =
      node.IsScalar() ? std::vector{node.Float()} : reader.Read<std::vector<float>>(node);
  if (n.size() == 4) {
    padding = {n[0], n[1], n[2], n[3]};
  } else if (n.size() == 1 || n.size() == 2) {
    padding = {n.front(), n.front(), n.back(), n.back()};
  } else {
    node.Fail("expected one, two or four numbers");
  }
}

}  // namespace

DECLARE(Padding) {
  FIELDS(left, right, top, bottom);
  declare.ReadWith(ReadPadding);
}

Vec2 AlignmentPoint(Alignment alignment) {
  const int index = static_cast<int>(alignment);
  return {index % 3 * 0.5f, 1 - index / 3 * 0.5f};
}

}  // namespace engine
