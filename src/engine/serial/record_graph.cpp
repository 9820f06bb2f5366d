/*
 * Gives each supported primitive type its size in bytes and its System name, and reads single
 * elements out of an array node, whether it keeps Values or packed bytes. Size and name come from
 * one switch, so a new primitive needs its case there.
 */
#include "engine/serial/record_graph.h"

#include <fmt/format.h>

#include <cstring>

namespace engine::nrbf {
namespace {

struct PrimitiveInfo {
  size_t size;
  std::string_view name;
};

PrimitiveInfo InfoOf(Primitive type) {
  switch (type) {
    case Primitive::Boolean:
      return {1, "System.Boolean"};
    case Primitive::Byte:
      return {1, "System.Byte"};
    case Primitive::Double:
      return {8, "System.Double"};
    case Primitive::Int16:
      return {2, "System.Int16"};
    case Primitive::Int32:
      return {4, "System.Int32"};
    case Primitive::Int64:
      return {8, "System.Int64"};
    case Primitive::SByte:
      return {1, "System.SByte"};
    case Primitive::Single:
      return {4, "System.Single"};
    case Primitive::TimeSpan:
      return {8, "System.TimeSpan"};
    case Primitive::DateTime:
      return {8, "System.DateTime"};
    case Primitive::UInt16:
      return {2, "System.UInt16"};
    case Primitive::UInt32:
      return {4, "System.UInt32"};
    case Primitive::UInt64:
      return {8, "System.UInt64"};
  }
  // An enum can hold a number that has no case above; it is refused as bad data.
  throw FormatError(fmt::format("primitive type {} is not supported", static_cast<int>(type)));
}

}  // namespace

size_t SizeOf(Primitive type) { return InfoOf(type).size; }

std::string_view NameOf(Primitive type) { return InfoOf(type).name; }

Value Node::Element(size_t index) const {
  // The index is not checked, so the caller must keep it in range. In an Int16 array, index 3
  // reads bytes 6 and 7.
  if (kind != Kind::PrimitiveArray) return values[index];
  const size_t size = SizeOf(primitive);
  uint64_t bits = 0;
  std::memcpy(&bits, &bytes[index * size], size);
  return Value::Of(primitive, bits);
}

}  // namespace engine::nrbf
