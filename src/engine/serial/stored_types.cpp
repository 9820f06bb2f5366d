/*
 * Maps the engine's run-time type descriptions to the declarations and class layouts of a stream.
 * A declaration says what one member holds, and a layout lists the members that an instance of a
 * class writes. Names of generic classes are built by recursion, from container to element, while
 * a record contributes just its stored name, so records that contain themselves still end the
 * recursion. What cannot be declared ends in a `std::logic_error`.
 */
#include "engine/serial/stored_types.h"

#include <fmt/format.h>

#include "engine/serial/date_time.h"
#include "engine/serial/serializer.h"

namespace engine::nrbf {
namespace {

constexpr std::string_view kSystemLibrary = "mscorlib";

const DeclaredType kInt32{TypeKind::Primitive, Primitive::Int32};

[[noreturn]] void CannotSave(const std::type_info& type, std::string_view reason) {
  throw std::logic_error(fmt::format("{} cannot be saved: {}", ShortTypeName(type), reason));
}

std::string ClassNameOf(const DeclaredType& type) {
  switch (type.kind) {
    case TypeKind::Primitive:
      return std::string(NameOf(type.primitive));
    case TypeKind::String:
      return "System.String";
    // The callers pass declarations made without `asArray`, so what arrives here is a class or
    // system class, whose name is filled in.
    default:
      return type.className;
  }
}

/// A type as it stands between the brackets of a generic class's name.
std::string AsArgument(const Type& type) {
  const DeclaredType declared = DeclaredTypeOf(type);
  // The library follows the outermost type alone. A list of 32-bit integers becomes
  // "List`1[[System.Int32, mscorlib]]" after its namespace, while a record or enum argument
  // carries `kStoredLibrary`.
  return fmt::format("[{}, {}]", ClassNameOf(declared),
                     declared.kind == TypeKind::Class ? kStoredLibrary : kSystemLibrary);
}

std::string GenericName(std::string_view generic, const ListType& list) {
  return fmt::format("{}[{}]", generic, AsArgument(list.Element()));
}

std::string GenericName(std::string_view generic, const MapType& map) {
  return fmt::format("{}[{},{}]", generic, AsArgument(map.Key()), AsArgument(map.Element()));
}

DeclaredType ArrayOf(const DeclaredType& element) {
  switch (element.kind) {
    case TypeKind::Primitive:
      return {TypeKind::PrimitiveArray, element.primitive};
    case TypeKind::String:
      return {TypeKind::StringArray};
    // An array of classes keeps the kind of its element, and only the "[]" on the name tells the
    // two apart.
    default:
      return {element.kind, {}, element.className + "[]"};
  }
}

Member MemberOf(std::string_view name, DeclaredType type) {
  return {std::string(name), std::move(type)};
}

}  // namespace

std::optional<Primitive> PrimitiveOf(const Type& type) {
  switch (type.kind) {
    case Type::Kind::Bool:
      return Primitive::Boolean;
    case Type::Kind::Float:
      return Primitive::Single;
    case Type::Kind::Double:
      return Primitive::Double;
    case Type::Kind::Integer:
      return PrimitiveOfInteger(type.As<IntegerType>());
    default:
      // `DateTime` is recognised by the address of its description, whatever its kind. Enums end
      // up here too and yield nothing, because they are stored as instances.
      return &type == &TypeOf<DateTime>() ? std::optional(Primitive::DateTime) : std::nullopt;
  }
}

Primitive PrimitiveOfInteger(const IntegerType& type) {
  switch (type.size) {
    case sizeof(int8_t):
      return type.isSigned ? Primitive::SByte : Primitive::Byte;
    case sizeof(int16_t):
      return type.isSigned ? Primitive::Int16 : Primitive::UInt16;
    case sizeof(int32_t):
      return type.isSigned ? Primitive::Int32 : Primitive::UInt32;
    default:
      return type.isSigned ? Primitive::Int64 : Primitive::UInt64;
  }
}

const std::string& StoredNameOf(const Class& recordClass) {
  if (recordClass.storedName.empty()) CannotSave(*recordClass.id, "it lacks a StoredAs");
  return recordClass.storedName;
}

std::string_view StoredNameOf(const EnumType& type) {
  if (type.storedName.empty()) CannotSave(*type.id, "it lacks an ENUM_STORED_AS");
  return type.storedName;
}

DeclaredType DeclaredTypeOf(const Type& type, bool asArray) {
  // Has to come before the switch, which has no case for numbers and would refuse them.
  if (const auto primitive = PrimitiveOf(type)) return {TypeKind::Primitive, *primitive};
  switch (type.kind) {
    case Type::Kind::String:
      return {TypeKind::String};
    case Type::Kind::Enum:
      return {TypeKind::Class, {}, std::string(StoredNameOf(type.As<EnumType>()))};
    case Type::Kind::Record:
      return {TypeKind::Class, {}, StoredNameOf(type.As<RecordType>().GetClass())};
    // A shared record is declared exactly like one held by value, so the layout does not show the
    // difference.
    case Type::Kind::Shared:
      return {TypeKind::Class, {}, StoredNameOf(type.As<SharedType>().GetClass())};
    case Type::Kind::List:
      // The element is declared without `asArray`, so in a list of lists only the outer one
      // becomes a bare array.
      if (asArray) return ArrayOf(DeclaredTypeOf(type.As<ListType>().Element()));
      return {TypeKind::SystemClass, {}, GenericName(kListClass, type.As<ListType>())};
    case Type::Kind::Map: {
      const Type::Kind key = type.As<MapType>().Key().kind;
      if (key != Type::Kind::Integer && key != Type::Kind::Enum && key != Type::Kind::String) {
        CannotSave(*type.id, "keys must be integers, enums or strings");
      }
      return {TypeKind::SystemClass, {}, GenericName(kMapClass, type.As<MapType>())};
    }
    case Type::Kind::Optional: {
      const DeclaredType present = DeclaredTypeOf(type.As<OptionalType>().Element(), asArray);
      // An absent value is written as a null record, but a primitive member is stored bare and has
      // no room for one. Strings, enums and records can be absent.
      if (present.kind == TypeKind::Primitive) CannotSave(*type.id, "a number cannot be absent");
      return present;
    }
    default:
      CannotSave(*type.id, "mark its field NotSaved");
  }
}

ClassLayout LayoutOf(const Class& recordClass) {
  ClassLayout layout{StoredNameOf(recordClass)};
  for (const Field& field : recordClass.fields) {
    // The remaining fields keep their declared order, which is also the order in which an
    // instance's values must be given.
    if (!field.isSaved) continue;
    layout.members.push_back(
        MemberOf(field.name, DeclaredTypeOf(field.type(), field.isSavedAsArray)));
  }
  return layout;
}

ClassLayout LayoutOf(const EnumType& type) {
  // An enum is a class with one number in it, whose width and sign follow the enum's own integer
  // type.
  return {.name = std::string(StoredNameOf(type)),
          .members = {MemberOf(kEnumValueMember, {TypeKind::Primitive, PrimitiveOfInteger(type)})}};
}

ClassLayout LayoutOf(const ListType& type) {
  return {.name = GenericName(kListClass, type),
          .isSystem = true,
          .members = {MemberOf(kListItemsMember, DeclaredTypeOf(type, true)),
                      MemberOf(kListSizeMember, kInt32), MemberOf("_version", kInt32)}};
}

ClassLayout LayoutOf(const MapType& type) {
  const DeclaredType pair{TypeKind::SystemClass, {}, GenericName(kPairClass, type)};
  // `DeclaredTypeOf` also checks the key's kind, which `PairLayoutOf` does not do by itself.
  return {.name = DeclaredTypeOf(type).className,
          .isSystem = true,
          .members = {MemberOf("Version", kInt32), MemberOf("Comparer", {TypeKind::Object}),
                      MemberOf("HashSize", kInt32), MemberOf(kMapPairsMember, ArrayOf(pair))}};
}

ClassLayout PairLayoutOf(const MapType& type) {
  return {.name = GenericName(kPairClass, type),
          .isSystem = true,
          .members = {MemberOf(kPairKeyMember, DeclaredTypeOf(type.Key())),
                      MemberOf(kPairValueMember, DeclaredTypeOf(type.Element()))}};
}

}  // namespace engine::nrbf
