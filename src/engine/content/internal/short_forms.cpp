/*
 * Reads the brief ways of writing vectors, rotations, colours, curves, gradients and layer masks.
 * ReadShortForm picks a `Read` overload by the field's type; false means that no type matched, or
 * that the overload left the node to the ordinary reading of records. The overloads call back into
 * the ValueReader for their parts, so a Color32 goes through Color, and a list for a Color through
 * Vec3 or Vec4.
 */
#include "engine/content/internal/short_forms.h"

#include <algorithm>

#include "engine/core/layers.h"

namespace engine {
namespace {

template <class Vector>
bool ReadVector(const Node& node, Vector& vector, ValueReader& reader) {
  if (node.IsMap()) return false;
  using Element = typename Vector::value_type;
  if (node.IsScalar()) {
    vector = Vector(reader.Read<Element>(node));
    return true;
  }
  // The meshes' lists of numbers come this way by the million, so floats are read straight off.
  if constexpr (std::is_same_v<Element, float>) {
    // A list of another length falls through to the array read below, so `items[i]` stays in range
    // here.
    if (node.IsList() && node.items.size() == Vector::length()) {
      for (int i = 0; i < Vector::length(); ++i) vector[i] = node.items[i].Float();
      return true;
    }
  }
  const auto elements = reader.Read<std::array<Element, Vector::length()>>(node);
  for (int i = 0; i < Vector::length(); ++i) vector[i] = elements[i];
  return true;
}

bool Read(const Node& node, Vec2& value, ValueReader& r) { return ReadVector(node, value, r); }
bool Read(const Node& node, Vec3& value, ValueReader& r) { return ReadVector(node, value, r); }
bool Read(const Node& node, Vec4& value, ValueReader& r) { return ReadVector(node, value, r); }
bool Read(const Node& node, Vec2Int& value, ValueReader& r) { return ReadVector(node, value, r); }
bool Read(const Node& node, Vec3Int& value, ValueReader& r) { return ReadVector(node, value, r); }

bool Read(const Node& node, Quat& rotation, ValueReader& reader) {
  // Only a list is taken as Euler angles; a lone number, a null or a map goes back to the reading
  // of records.
  if (!node.IsList()) return false;
  rotation = FromEuler(reader.Read<Vec3>(node));
  return true;
}

bool Read(const Node& node, Color& color, ValueReader& reader) {
  if (node.IsMap()) return false;
  // Three numbers leave the alpha to Color's constructor; a list of any other length is read as a
  // Vec4.
  if (node.IsList() && node.items.size() == 3) {
    const Vec3 rgb = reader.Read<Vec3>(node);
    color = Color(rgb.x, rgb.y, rgb.z);
  } else if (node.IsList()) {
    const Vec4 rgba = reader.Read<Vec4>(node);
    color = Color(rgba.x, rgba.y, rgba.z, rgba.w);
  } else if (const std::optional<Color> parsed = ParseColor(node.text)) {
    color = *parsed;
  } else {
    // YAML takes an unquoted # after a space as the start of a comment, so such a colour arrives
    // as a null, without its text.
    node.Fail("expected a colour such as \"#7E9B4E\", in quotes");
  }
  return true;
}

bool Read(const Node& node, Color32& color, ValueReader& reader) {
  // A map is refused before Color is tried, so that its keys are matched with the fields of
  // Color32.
  if (node.IsMap()) return false;
  color = reader.Read<Color>(node);
  return true;
}

/// Keys of two numbers are joined by straight lines; keys of four give their own tangents.
void ReadKeys(const Node& node, Curve& curve, ValueReader& reader) {
  reader.Read(node, curve.keys);
  std::vector<Keyframe>& keys = curve.keys;
  for (size_t i = 1; i < keys.size(); ++i) {
    // Equal times fail too, which keeps the slope below from dividing by zero.
    if (keys[i].time <= keys[i - 1].time) node.items[i].Fail("keys must be in order of time");
    // Keys at times 0 and 2 with values 1 and 5 give (5 - 1) / (2 - 0) = 2, for both ends of the
    // line between them.
    const float slope = (keys[i].value - keys[i - 1].value) / (keys[i].time - keys[i - 1].time);
    // A key written as a map has no items, so its tangents stay as they were read.
    if (node.items[i - 1].items.size() == 2) keys[i - 1].outTangent = slope;
    if (node.items[i].items.size() == 2) keys[i].inTangent = slope;
  }
}

bool Read(const Node& node, Curve& curve, ValueReader& reader) {
  curve = {};
  if (node.IsScalar()) {
    curve = Curve::Constant(0, 1, node.Float());
  } else if (!node.IsMap()) {
    ReadKeys(node, curve, reader);
  } else {
    reader.ReadFields(node, curve, {"keys", "smooth"});
    ReadKeys(node.At("keys"), curve, reader);
    if (const Node* smooth = node.Find("smooth"); smooth && smooth->Bool()) {
      for (size_t i = 0; i < curve.keys.size(); ++i) curve.SmoothTangents(i);
    }
  }
  return true;
}

/// A colour, a list of evenly spread colours, or a list of [time, colour].
bool Read(const Node& node, Gradient& gradient, ValueReader& reader) {
  if (node.IsMap()) return false;
  gradient = {};
  // A lone colour becomes the only stop; a null gives no stops, and so a gradient without keys.
  const std::vector<Node> stops = node.IsScalar() ? std::vector{node} : node.Items();
  for (size_t i = 0; i < stops.size(); ++i) {
    const bool isTimed = stops[i].items.size() == 2;
    // Three plain colours fall at 0, 0.5 and 1. The max makes a single stop 0 / 1 rather than 0 /
    // 0.
    const float time =
        isTimed ? stops[i].items[0].Float() : i / std::max(stops.size() - 1.0f, 1.0f);
    const Color color = reader.Read<Color>(isTimed ? stops[i].items[1] : stops[i]);
    // Equal times pass here, unlike in a curve.
    if (i > 0 && time < gradient.colorKeys.back().time)
      stops[i].Fail("keys must be in order of time");
    gradient.colorKeys.push_back({time, color});
    gradient.alphaKeys.push_back({time, color.a});
  }
  return true;
}

bool Read(const Node& node, LayerMask& mask, ValueReader& reader) {
  if (node.IsMap()) {
    node.AllowKeys({"except"});
    mask = ~reader.Read<LayerMask>(node.At("except"));
  } else if (node.IsScalar()) {
    // Here "all" wins before any layer is looked up; inside a list it is looked up as a layer's
    // name.
    mask = node.text == "all" ? LayerMask::All() : LayerMask::Of(ReadLayer(node));
  } else {
    mask = {};
    for (const Node& name : node.Items()) mask = mask | LayerMask::Of(ReadLayer(name));
  }
  return true;
}

// Types are told apart by address, so the cast runs only for the type that was described. The fold
// stops at the first overload that returns true.
template <class... Types>
bool ReadOneOf(const Node& node, const Type& type, void* value, ValueReader& reader) {
  return ((&type == &TypeOf<Types>() && Read(node, *static_cast<Types*>(value), reader)) || ...);
}

}  // namespace

bool ReadShortForm(const Node& node, const Type& type, void* value, ValueReader& reader) {
  return ReadOneOf<Vec2, Vec3, Vec4, Vec2Int, Vec3Int, Quat, Color, Color32, Curve, Gradient,
                   LayerMask>(node, type, value, reader);
}

int ReadLayer(const Node& node) {
  const int layer = Layers::Index(node.Text());
  if (layer < 0) node.Fail(fmt::format("unknown layer '{}'", node.text));
  return layer;
}

}  // namespace engine
