#pragma once

#include <optional>
#include <string>

#include "engine/core/class.h"
#include "engine/serial/record_graph.h"

/// How declared C++ types appear in a stream. All of this is save format.
namespace engine::nrbf {

inline constexpr std::string_view kEnumValueMember = "value__";

inline constexpr std::string_view kListClass = "System.Collections.Generic.List`1";
inline constexpr std::string_view kListItemsMember = "_items";
inline constexpr std::string_view kListSizeMember = "_size";

inline constexpr std::string_view kMapClass = "System.Collections.Generic.Dictionary`2";
inline constexpr std::string_view kMapPairsMember = "KeyValuePairs";

inline constexpr std::string_view kPairClass = "System.Collections.Generic.KeyValuePair`2";
inline constexpr std::string_view kPairKeyMember = "key";
inline constexpr std::string_view kPairValueMember = "value";

/// Nothing for a type that is stored as a record.
std::optional<Primitive> PrimitiveOf(const Type& type);
/// The primitive of an integer, or of the number inside an enum.
Primitive PrimitiveOfInteger(const IntegerType& type);

// These throw `std::logic_error` for a type that cannot be saved.

const std::string& StoredNameOf(const Class& recordClass);
std::string_view StoredNameOf(const EnumType& type);

/// How a member of this type is declared. With `asArray`, a list is a bare array.
DeclaredType DeclaredTypeOf(const Type& type, bool asArray = false);

ClassLayout LayoutOf(const Class& recordClass);
ClassLayout LayoutOf(const EnumType& type);
ClassLayout LayoutOf(const ListType& type);
ClassLayout LayoutOf(const MapType& type);
ClassLayout PairLayoutOf(const MapType& type);

}  // namespace engine::nrbf
