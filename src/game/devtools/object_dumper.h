#pragma once

#include <string>

#include "engine/core/class.h"
#include "engine/core/type_of.h"

namespace skerwind {

/// Turns a record into an indented text tree of its declared fields, for the developers' commands
/// that print the profile's records. Each field or element is a line of its own, starting with a
/// newline, four spaces a level, its name or index, " : " and a one-line value; an expanded record
/// or list has nothing after the separator and its members on the lines below. One dump at a time.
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

  template <class T>
  std::string Dump(const T& value) {
    return Dump(&value, engine::TypeOf<T>(), -1);
  }
  /// `value` is of `type`. Past ten levels a value prints as nothing.
  std::string Dump(const void* value, const engine::Type& type, int level);

  /// Whether a value of this type is printed as its own text rather than expanded.
  static bool IsSimple(const engine::Type& type, int level);
  /// The name a field is shown by. Our fields carry their own names, so it is the name itself.
  static std::string GetAutoPropertyName(std::string_view fieldName);

 private:
  std::string DumpFields(const void* record, const engine::Class& recordClass, int level);
  std::string DumpList(const engine::Type& type, std::size_t count,
                       const std::function<std::string(std::size_t, int)>& element, int level);

  Indent indent;
};

}  // namespace skerwind
