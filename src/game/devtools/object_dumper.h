#pragma once

#include <functional>
#include <span>
#include <string>

#include "engine/core/class.h"
#include "engine/core/type_of.h"

namespace skerwind {

/// Turns a record into an indented text tree of its declared fields, for the developers' commands
/// that print the profile's records. Each field or element is a line of its own, starting with a
/// newline, four spaces a level, its name or index, " : " and a one-line value; an expanded record
/// or list has nothing after the separator and its members on the lines below. One dump at a time.
/// The records steer it with the markers below, put on their fields with `Field::Marked` and on
/// their classes with `Declaration::Mark`.
class ObjectDumper {
 public:
  /// The text in front of a line: four spaces for each level above 0.
  class Indent {
   public:
    Indent& operator++();
    Indent& operator--();
    const std::string& Text() const { return str; }
    int Level() const { return level; }

   private:
    void Rebuild();

    int level = 0;
    std::string str;
  };

  /// On a field: its value is printed through `format`, an fmt format string whose argument 0
  /// is the value, as "{0:.1f} s".
  struct FormatAttribute {
    std::string format;
  };
  /// On a field: its value prints as "<values hidden>".
  struct HideValuesAttribute {};
  /// On a record class: below the top of a dump its values print as one line, `text` of the
  /// record, or the class's name without it.
  struct LeafAttribute {
    std::function<std::string(const void* record)> text;
  };
  /// On a list field: element i is labelled with the name of the member of `enumType` whose value
  /// is i, where there is one.
  struct EnumIndexedCollectionAttribute {
    EnumIndexedCollectionAttribute() = default;
    explicit EnumIndexedCollectionAttribute(const engine::Type& type) : enumType(&type) {}
    const engine::Type* enumType = nullptr;  ///< Labels only when it is an enum's.
  };

  template <class T>
  std::string Dump(const T& value) {
    return Dump(&value, engine::TypeOf<T>(), nullptr, -1);
  }
  /// `value` is of `type`, read from `field` when it is a field's. Past ten levels a value prints
  /// as nothing.
  std::string Dump(const void* value, const engine::Type& type, const engine::Field* field,
                   int level);

  /// Whether a value of this type is printed as its own text rather than expanded.
  static bool IsSimple(const engine::Type& type, int level);
  /// The name a field is shown by. Our fields carry their own names, so it is the name itself.
  static std::string GetAutoPropertyName(std::string_view fieldName);

 private:
  std::string DumpFields(const void* record, const engine::Class& recordClass, int level);
  std::string DumpList(const engine::Type& type, std::size_t count, const engine::Field* field,
                       const std::function<std::string(std::size_t, int)>& element, int level);

  Indent indent;
};

}  // namespace skerwind
