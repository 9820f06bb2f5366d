#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/bytes.h"

/// The MS-NRBF object stream, as plain data that names no C++ type.
namespace engine::nrbf {

/// A stream is damaged, hostile, or not what the reader asked for.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// How deep records may lie inside each other, in the stream or through references.
constexpr int kMaxDepth = 64;

/// The format's fixed-width primitive types, by their numbers in the stream.
enum class Primitive : uint8_t {
  Boolean = 1,
  Byte = 2,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
};

/// Width in bytes. Throws `FormatError` for a number that is none of the types above.
size_t SizeOf(Primitive type);

/// The type's name in the format's class library, such as "System.Int32".
std::string_view NameOf(Primitive type);

/// What a member or an array element is declared to hold, by its number in the stream.
enum class TypeKind : uint8_t {
  Primitive,
  String,
  Object,
  SystemClass,
  Class,
  ObjectArray,
  StringArray,
  PrimitiveArray,
};

struct DeclaredType {
  TypeKind kind = TypeKind::Object;
  Primitive primitive{};  ///< For `Primitive` and `PrimitiveArray`.
  std::string className;  ///< For `SystemClass` and `Class`.
};

struct Member {
  std::string name;
  DeclaredType type;
};

struct ClassLayout {
  std::string name;
  bool isSystem = false;  ///< From the format's class library and not from the stream's own.
  std::vector<Member> members;
};

using NodeIndex = uint32_t;

/// The content of one member or array element.
struct Value {
  enum class Kind : uint8_t { Null, Primitive, Node };

  Kind kind = Kind::Null;
  Primitive primitive{};
  NodeIndex node = 0;
  uint64_t bits = 0;  ///< A primitive's bytes, little-endian and zero-extended.

  static Value Of(Primitive type, uint64_t bits) { return {Kind::Primitive, type, 0, bits}; }
  static Value To(NodeIndex node) { return {Kind::Node, {}, node, 0}; }

  bool operator==(const Value&) const = default;
};

/// Something with an identity in the stream, which any number of values may refer to.
struct Node {
  enum class Kind : uint8_t { Instance, String, Array, PrimitiveArray };

  Kind kind = Kind::Instance;
  bool isValue = false;       ///< An instance of a value type, written inside its one holder.
  Primitive primitive{};      ///< Element type of a `PrimitiveArray`.
  uint32_t type = 0;          ///< Into `classes` for an instance, `elementTypes` for an array.
  std::vector<Value> values;  ///< An instance's members in layout order, or an array's elements.
  Bytes bytes;                ///< A string's UTF-8, or the packed elements of a `PrimitiveArray`.

  /// Of either kind of array. `index` must be in range.
  Value Element(size_t index) const;

  std::string_view Text() const {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
  }
};

/// Everything that one stream holds. References may form cycles.
struct RecordGraph {
  std::string library;  ///< The library of every class that is not a system class.
  std::vector<ClassLayout> classes;
  std::vector<DeclaredType> elementTypes;
  std::vector<Node> nodes;
  NodeIndex root = 0;
};

}  // namespace engine::nrbf
