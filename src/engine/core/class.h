#pragma once

#include <any>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/type.h"

namespace engine {

class Node;
class ValueReader;

/// A declared data member.
struct Field {
  /// `instance` points at the most derived class, here and wherever a `Class` takes one.
  void* In(void* instance) const { return static_cast<char*>(instance) + offset; }
  const void* In(const void* instance) const { return static_cast<const char*>(instance) + offset; }

  /// Keeps the field out of save files.
  Field& NotSaved() {
    isSaved = false;
    return *this;
  }
  /// Save files hold this list as a bare array.
  Field& SavedAsArray() {
    isSavedAsArray = true;
    return *this;
  }
  /// Tags the field for a tool that walks fields: a value of a type that the tool knows.
  template <class Marker>
  Field& Marked(Marker marker) {
    markers.emplace_back(std::move(marker));
    return *this;
  }
  /// The field's tag of that type, or null.
  template <class Marker>
  const Marker* FindMarker() const {
    for (const std::any& marker : markers)
      if (const Marker* found = std::any_cast<Marker>(&marker)) return found;
    return nullptr;
  }

  std::string_view name;
  const Type& (*type)() = nullptr;
  std::ptrdiff_t offset = 0;
  bool isSaved = true;
  bool isSavedAsArray = false;
  std::vector<std::any> markers;
};

/// A declared method, which event bindings and animation events can call by name.
struct Operation {
  /// `argument` is of the parameter's type, and is ignored when there is none.
  void Call(Object& target, const void* argument) const { call(target, argument); }

  std::string_view name;
  const Type& (*parameter)() = nullptr;  ///< Null when it takes nothing.
  void (*call)(Object& target, const void* argument) = nullptr;
};

/// What is known at run time of a component, an asset or a record. It includes what its bases
/// declared, theirs first. `ClassOf<T>()` gives the one for `T`; any thread may ask.
struct Class {
  using Hook = std::function<void(void* instance)>;
  using Reader = std::function<void(void* instance, const Node& node, ValueReader& reader)>;

  /// A key that content may write although it is no field.
  struct Shorthand {
    std::string_view name;
    Reader read;
  };

  /// The declared class of that name among `base` and its subclasses, or null.
  static const Class* Find(std::string_view name, const Class& base);
  static const Class* Find(const std::type_info& id);
  static const Class* FindStored(std::string_view storedName);

  const Field* FindField(std::string_view fieldName) const;
  const Operation* FindOperation(std::string_view operationName) const;
  bool IsA(const Class& other) const;
  /// The class's tag of that type, its own or a base's, or null.
  template <class Marker>
  const Marker* FindMarker() const {
    for (const Class* at = this; at; at = at->base)
      for (const std::any& marker : at->markers)
        if (const Marker* found = std::any_cast<Marker>(&marker)) return found;
    return nullptr;
  }
  /// Where the part of class `ancestor` lies in an instance of this class.
  std::ptrdiff_t OffsetOf(const Class& ancestor) const;

  // For a `Declaration`, out of line: every file that declares a class would compile the growth
  // of these lists again.
  Field& AddField(std::string_view fieldName, const Type& (*type)(), std::ptrdiff_t offset);
  Operation& AddOperation(std::string_view operationName);

  std::string name;
  std::string storedName;  ///< Its name in save files; empty when it is never saved.
  const std::type_info* id = nullptr;
  const Class* base = nullptr;
  std::ptrdiff_t baseOffset = 0;
  /// Its bases from the root down to itself, as far as they fit, so that `IsA` reads one place
  /// rather than following the chain of bases.
  std::array<const Class*, 8> lineage{};
  size_t depth = 0;  ///< How many bases it has.
  size_t index = 0;  ///< Counts all classes from zero.

  std::vector<Field> fields;
  std::vector<Operation> operations;
  std::vector<Shorthand> shorthands;
  std::vector<std::any> markers;  ///< Tags for tools that walk classes; not inherited by copy.
  Reader reader;                  ///< When set, reads content in place of the fields.
  std::vector<Hook> beforeSave;
  std::vector<Hook> afterSave;
  std::vector<Hook> afterRestore;

  /// One of these is set, unless the class is abstract or has no default constructor.
  std::unique_ptr<Object> (*createObject)() = nullptr;
  std::shared_ptr<void> (*createRecord)() = nullptr;

  unsigned frameHooks = 0;  ///< A bit for each `FrameHook` that a component overrides.
  const Class& (*neededTransform)() = nullptr;
  int order = 0;  ///< Components of a lower order are activated and updated first.
};

/// A value inside an object or record, found by a path such as "color.a" or "borders.2.width".
struct FieldAddress {
  /// Empty when the path leads nowhere. It holds until a list on the way is resized.
  static FieldAddress Find(Object& object, std::string_view path);

  explicit operator bool() const { return value != nullptr; }

  void* value = nullptr;
  const Type* type = nullptr;
};

/// The instance that an object's `Class` describes.
void* InstanceOf(Object& object);

namespace detail {

/// A class that starts as a copy of what `base` declared. Others see it after `PublishClass`.
Class& BeginClass(const std::type_info& id, const Class* base, std::ptrdiff_t baseOffset);
const Class& PublishClass(Class& begun);

}  // namespace detail
}  // namespace engine
