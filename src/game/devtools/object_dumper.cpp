/*
 * Walks a value by its reflected type and builds its text by recursion. Dump settles missing
 * values first, then the field's markers, then values that print on one line, and hands the rest
 * to DumpFields or DumpList, which call back into Dump for their members. Two counters run side by
 * side: the `level` argument limits the depth and decides where leaf markers count, while the
 * shared `indent` member sets the spaces in front of a line. Whatever raises `indent` lowers it
 * again before it returns, and the layout depends on that balance.
 */
#include "game/devtools/object_dumper.h"

#include <fmt/format.h>

#include "engine/core/object.h"

namespace skerwind {

using namespace engine;

namespace {

// The typed Dump starts at level -1, so the fields of the dumped record are at level 0, and level
// 10 is the last that prints.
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
        // If two members share a value, the first one listed gives the name; a value that matches
        // no member prints as its number.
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

/// The class of a record held by value or shared, whose class may mark it as a leaf.
const Class* RecordClassOf(const Type& type) {
  if (type.kind == Type::Kind::Record) return &type.As<RecordType>().GetClass();
  if (type.kind == Type::Kind::Shared) return &type.As<SharedType>().GetClass();
  return nullptr;
}

/// Element `index` goes by the name of the enum's member of that value, else by its number.
std::string Label(const EnumType* labels, size_t index) {
  if (labels) {
    for (const EnumMember& member : labels->members)
      if (member.value == static_cast<int64_t>(index)) return std::string(member.name);
  }
  return fmt::to_string(index);
}

/// `value` through a field's format. A format that does not fit the value prints it plainly.
std::string Formatted(const std::string& format, const void* value, const Type& type) {
  // Numbers go to fmt in a numeric type so that number formats work: 3.14 through "{0:.1f} s"
  // gives "3.1 s". The same format on the integer 3 throws, and the fallback prints just "3",
  // without the unit.
  try {
    switch (type.kind) {
      case Type::Kind::Bool: {
        // fmt writes a bool in lower case, so a plain "{}" gives "true" where OwnText gives
        // "True".
        const bool held = *static_cast<const bool*>(value);
        return fmt::vformat(format, fmt::make_format_args(held));
      }
      case Type::Kind::Float: {
        const float held = *static_cast<const float*>(value);
        return fmt::vformat(format, fmt::make_format_args(held));
      }
      case Type::Kind::Double: {
        const double held = *static_cast<const double*>(value);
        return fmt::vformat(format, fmt::make_format_args(held));
      }
      case Type::Kind::Integer: {
        const int64_t held = type.As<IntegerType>().Get(value);
        return fmt::vformat(format, fmt::make_format_args(held));
      }
      default: {
        // The remaining kinds become text first, so the format has to suit a string: "{0:>8}" pads
        // an enum's name, while "{0:d}" falls back to the plain text.
        const std::string held = OwnText(value, type);
        return fmt::vformat(format, fmt::make_format_args(held));
      }
    }
  } catch (const fmt::format_error&) {
    return OwnText(value, type);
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
  // Level 2 gives eight spaces. Levels below 0 count as 0, since a negative count would turn into
  // a huge size_t.
  str.assign(static_cast<size_t>(std::max(level, 0)) * 4, ' ');
}

bool ObjectDumper::IsSimple(const Type& type, int level) {
  switch (type.kind) {
    case Type::Kind::Bool:
    case Type::Kind::Float:
    case Type::Kind::Double:
    case Type::Kind::String:
    case Type::Kind::Integer:
    case Type::Kind::Enum:
      return true;
    default: {
      const Class* recordClass = RecordClassOf(type);
      // Dump passes the level of the value's contents: the top value arrives with 0 and is
      // expanded even if its class is a leaf, while its fields arrive with 1. For a shared record
      // the declared class is asked.
      return level >= 1 && recordClass && recordClass->FindMarker<LeafAttribute>();
    }
  }
}

std::string ObjectDumper::GetAutoPropertyName(std::string_view fieldName) {
  return std::string(fieldName);
}

std::string ObjectDumper::Dump(const void* value, const Type& type, const Field* field, int level) {
  // Ends the recursion even for shared records that lead back to themselves. The caller still
  // writes the label, with nothing after the separator.
  if (level > kDeepestLevel) return "";
  if (type.kind == Type::Kind::Optional) {
    // An optional is its value, or null: it is no level of its own.
    const OptionalType& optional = type.As<OptionalType>();
    const void* held = optional.Get(value);
    // Field and level are passed on unchanged, so the field's format or hiding applies to the held
    // value.
    return held ? Dump(held, optional.Element(), field, level) : "<null>";
  }
  SharedRecord shared;
  if (type.kind == Type::Kind::Shared) {
    shared = type.As<SharedType>().Get(value);
    if (!shared.record) return "<null>";
  }
  // Null comes before the markers, as for any value that can be missing.
  if (type.kind == Type::Kind::Ref && !type.As<RefType>().Get(value)) return "<null>";
  // Hiding wins over a format when a field has both. Either one returns here, so a marked record
  // or list is not expanded.
  if (field && field->FindMarker<HideValuesAttribute>()) return "<values hidden>";
  if (const FormatAttribute* format = field ? field->FindMarker<FormatAttribute>() : nullptr)
    return Formatted(format->format, value, type);
  const int next = level + 1;
  if (IsSimple(type, next)) {
    const LeafAttribute* leaf = nullptr;
    const void* record = value;
    // IsSimple went by the declared class, but a shared record's text comes from the class stored
    // with it. If that one has no leaf marker, OwnText prints the short name of the declared type.
    if (const Class* recordClass = RecordClassOf(type)) {
      if (shared.record) {
        recordClass = shared.recordClass;
        record = shared.record.get();
      }
      leaf = recordClass->FindMarker<LeafAttribute>();
      if (leaf) return leaf->text ? leaf->text(record) : recordClass->name;
    }
    return OwnText(value, type);
  }
  switch (type.kind) {
    case Type::Kind::Shared:
      return DumpFields(shared.record.get(), *shared.recordClass, next);
    case Type::Kind::Record:
      return DumpFields(value, type.As<RecordType>().GetClass(), next);
    case Type::Kind::List: {
      const ListType& list = type.As<ListType>();
      // Fields marked as hidden or formatted have returned above, so what the elements still take
      // from `field` is the enum labelling, which lists nested in this one share.
      return DumpList(
          type, list.Count(value), field,
          [&](size_t index, int at) {
            return Dump(list.At(value, index), list.Element(), field, at);
          },
          next);
    }
    case Type::Kind::Map: {
      const MapType& map = type.As<MapType>();
      // DumpList asks for elements by index, so the entries are gathered first. Only pointers are
      // kept, so the map must not change during the dump.
      std::vector<std::pair<const void*, const void*>> entries;
      map.ForEach(
          value, [&](const void* key, const void* element) { entries.emplace_back(key, element); });
      // Each entry is a pair of a key and a value, as a record of two fields would be.
      return DumpList(
          type, entries.size(), nullptr,
          [&](size_t index, int at) {
            // Without this check an entry past the limit would still print empty key and value
            // lines. Key and value are dumped at `at + 1`, so a map uses up two levels where a
            // list uses one.
            if (at > kDeepestLevel) return std::string();
            ++indent;
            std::string text = fmt::format("\n{}key : {}", indent.Text(),
                                           Dump(entries[index].first, map.Key(), nullptr, at + 1));
            text += fmt::format("\n{}value : {}", indent.Text(),
                                Dump(entries[index].second, map.Element(), nullptr, at + 1));
            --indent;
            return text;
          },
          next);
    }
    default:
      // References print their target's name and are not followed, so objects that refer to each
      // other cannot loop.
      return OwnText(value, type);
  }
}

std::string ObjectDumper::DumpList(const Type& type, size_t count, const Field* field,
                                   const std::function<std::string(size_t, int)>& element,
                                   int level) {
  if (count == 0) return CollectionName(type) + " [empty]";
  const EnumIndexedCollectionAttribute* indexed =
      field ? field->FindMarker<EnumIndexedCollectionAttribute>() : nullptr;
  const EnumType* labels =
      indexed && indexed->enumType && indexed->enumType->kind == Type::Kind::Enum
          ? &indexed->enumType->As<EnumType>()
          : nullptr;
  ++indent;
  std::string text;
  for (size_t index = 0; index < count; ++index) {
    // Text returns a reference to a string that the nested calls rebuild while the arguments are
    // evaluated. The prefix comes out right because those calls bring `indent` back to this depth
    // before fmt reads it.
    text += fmt::format("\n{}{} : {}", indent.Text(), Label(labels, index), element(index, level));
  }
  --indent;
  return text;
}

std::string ObjectDumper::DumpFields(const void* record, const Class& recordClass, int level) {
  ++indent;
  std::string text;
  for (const Field& field : recordClass.fields) {
    text += fmt::format("\n{}{} : {}", indent.Text(), GetAutoPropertyName(field.name),
                        Dump(field.In(record), field.type(), &field, level));
  }
  --indent;
  return text;
}

}  // namespace skerwind
