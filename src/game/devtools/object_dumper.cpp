#include "game/devtools/object_dumper.h"

#include <fmt/format.h>

#include "engine/core/object.h"

namespace skerwind {

using namespace engine;

namespace {

constexpr int kDeepestLevel = 10;

/// The name that a collection of this kind goes by when it is empty.
std::string CollectionName(const Type& type) {
  return type.kind == Type::Kind::Map ? "Dictionary`2" : "List`1";
}

std::string OwnText(const void* value, const Type& type) {
  switch (type.kind) {
    case Type::Kind::Bool:
      return *static_cast<const bool*>(value) ? "True" : "False";
    case Type::Kind::Float:
      return fmt::format("{}", *static_cast<const float*>(value));
    case Type::Kind::Double:
      return fmt::format("{}", *static_cast<const double*>(value));
    case Type::Kind::String:
      return *static_cast<const std::string*>(value);
    case Type::Kind::Integer:
      return fmt::format("{}", type.As<IntegerType>().Get(value));
    case Type::Kind::Enum: {
      const EnumType& enumType = type.As<EnumType>();
      const int64_t number = enumType.Get(value);
      for (const EnumMember& member : enumType.members) {
        if (member.value == number) return std::string(member.name);
      }
      return fmt::format("{}", number);
    }
    case Type::Kind::Ref: {
      const Object* target = type.As<RefType>().Get(value);
      return target ? target->Name() : "<null>";
    }
    default:
      return ShortTypeName(*type.id);
  }
}

}  // namespace

ObjectDumper::Indent& ObjectDumper::Indent::operator++() {
  ++level;
  Rebuild();
  return *this;
}

ObjectDumper::Indent& ObjectDumper::Indent::operator--() {
  --level;
  Rebuild();
  return *this;
}

void ObjectDumper::Indent::Rebuild() {
  str.assign(static_cast<size_t>(std::max(level, 0)) * 4, ' ');
}

bool ObjectDumper::IsSimple(const Type& type, int) {
  switch (type.kind) {
    case Type::Kind::Bool:
    case Type::Kind::Float:
    case Type::Kind::Double:
    case Type::Kind::String:
    case Type::Kind::Integer:
    case Type::Kind::Enum:
      return true;
    default:
      return false;
  }
}

std::string ObjectDumper::GetAutoPropertyName(std::string_view fieldName) {
  return std::string(fieldName);
}

std::string ObjectDumper::Dump(const void* value, const Type& type, int level) {
  if (level > kDeepestLevel) return "";
  const int next = level + 1;
  if (IsSimple(type, next)) return OwnText(value, type);
  switch (type.kind) {
    case Type::Kind::Optional: {
      const OptionalType& optional = type.As<OptionalType>();
      const void* held = optional.Get(value);
      return held ? Dump(held, optional.Element(), level) : "<null>";
    }
    case Type::Kind::Shared: {
      const SharedRecord held = type.As<SharedType>().Get(value);
      return held.record ? DumpFields(held.record.get(), *held.recordClass, next) : "<null>";
    }
    case Type::Kind::Record:
      return DumpFields(value, type.As<RecordType>().GetClass(), next);
    case Type::Kind::List: {
      const ListType& list = type.As<ListType>();
      return DumpList(
          type, list.Count(value),
          [&](size_t index, int at) { return Dump(list.At(value, index), list.Element(), at); },
          next);
    }
    case Type::Kind::Map: {
      const MapType& map = type.As<MapType>();
      std::vector<std::pair<const void*, const void*>> entries;
      map.ForEach(
          value, [&](const void* key, const void* element) { entries.emplace_back(key, element); });
      // Each entry is a pair of a key and a value, as a record of two fields would be.
      return DumpList(
          type, entries.size(),
          [&](size_t index, int at) {
            if (at > kDeepestLevel) return std::string();
            ++indent;
            std::string text = fmt::format("\n{}key : {}", indent.Text(),
                                           Dump(entries[index].first, map.Key(), at + 1));
            text += fmt::format("\n{}value : {}", indent.Text(),
                                Dump(entries[index].second, map.Element(), at + 1));
            --indent;
            return text;
          },
          next);
    }
    default:
      return OwnText(value, type);
  }
}

std::string ObjectDumper::DumpList(const Type& type, size_t count,
                                   const std::function<std::string(size_t, int)>& element,
                                   int level) {
  if (count == 0) return CollectionName(type) + " [empty]";
  ++indent;
  std::string text;
  for (size_t index = 0; index < count; ++index) {
    text += fmt::format("\n{}{} : {}", indent.Text(), index, element(index, level));
  }
  --indent;
  return text;
}

std::string ObjectDumper::DumpFields(const void* record, const Class& recordClass, int level) {
  ++indent;
  std::string text;
  for (const Field& field : recordClass.fields) {
    text += fmt::format("\n{}{} : {}", indent.Text(), GetAutoPropertyName(field.name),
                        Dump(field.In(record), field.type(), level));
  }
  --indent;
  return text;
}

}  // namespace skerwind
