#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/enum_names.h"

namespace engine {

class AuthoredEvent;
class Object;
struct Class;

/// A class's name without its namespaces.
std::string ShortTypeName(const std::type_info& type);

namespace detail {

/// Takes `value`, which `destroy` deletes with the last owner. Out of line, so that each type's
/// `Create` compiles only its constructor and its deletion, not a control block of its own.
std::shared_ptr<void> OwnValue(void* value, void (*destroy)(void* value));

template <class T>
void DeleteValue(void* value) {
  delete static_cast<T*>(value);
}

}  // namespace detail

/// How to get at a value of some C++ type without knowing that type. Loading, cloning, animating
/// and saving are all written against this. `TypeOf<T>()` gives the one for `T`.
class Type {
 public:
  /// Each kind but the first four has a subclass of the same name below.
  enum class Kind {
    Bool,
    Float,
    Double,
    String,
    Integer,
    Enum,
    Record,
    List,
    Map,
    Optional,
    Shared,
    Ref,
    Event
  };

  virtual ~Type() = default;

  /// A new value, as its default constructor makes it.
  virtual std::shared_ptr<void> Create() const = 0;

  template <class Subclass>
  const Subclass& As() const {
    return static_cast<const Subclass&>(*this);
  }

  Kind kind = Kind::Bool;
  const std::type_info* id = nullptr;
  size_t size = 0;
  bool isPlain = false;  ///< Copying its bytes copies it, and it refers to nothing.
};

class IntegerType : public Type {
 public:
  int64_t Get(const void* value) const;
  /// Keeps the low bytes of a number that does not fit.
  void Set(void* value, int64_t number) const;
  bool Fits(int64_t number) const;

  bool isSigned = true;
};

class EnumType : public IntegerType {
 public:
  std::span<const EnumMember> members;
  std::string_view storedName;  ///< Empty unless `ENUM_STORED_AS` gave one.
};

/// A struct held by value.
class RecordType : public Type {
 public:
  virtual const Class& GetClass() const = 0;
};

/// A `std::vector` or `std::array`. Its elements lie side by side.
class ListType : public Type {
 public:
  virtual const Type& Element() const = 0;
  virtual size_t Count(const void* list) const = 0;
  /// Replaces all elements by `count` new ones. False, changing nothing, when an array has another
  /// length.
  virtual bool Reset(void* list, size_t count) const = 0;
  virtual void* At(void* list, size_t index) const = 0;
  const void* At(const void* list, size_t index) const {
    return At(const_cast<void*>(list), index);
  }
};

/// A `std::map` or an `OrderedMap`.
class MapType : public Type {
 public:
  using Visitor = std::function<void(const void* key, const void* value)>;

  virtual const Type& Key() const = 0;
  virtual const Type& Element() const = 0;
  virtual void Clear(void* map) const = 0;
  /// The value under `key`, added if need be.
  virtual void* Insert(void* map, const void* key) const = 0;
  virtual void ForEach(const void* map, const Visitor& visit) const = 0;
};

class OptionalType : public Type {
 public:
  virtual const Type& Element() const = 0;
  /// Null when there is no value.
  virtual const void* Get(const void* optional) const = 0;
  virtual void* Emplace(void* optional) const = 0;
  virtual void Clear(void* optional) const = 0;
};

/// A record on the heap, seen as its own most derived class.
struct SharedRecord {
  std::shared_ptr<void> record;
  const Class* recordClass = nullptr;
};

/// A `std::shared_ptr` to a record, which may be of a subclass.
class SharedType : public Type {
 public:
  virtual const Class& GetClass() const = 0;
  virtual SharedRecord Get(const void* pointer) const = 0;
  /// The record must be empty, or of this class or a subclass.
  virtual void Set(void* pointer, const SharedRecord& record) const = 0;
};

class RefType : public Type {
 public:
  /// Null when the handle is empty or its target is gone.
  virtual Object* Get(const void* ref) const = 0;
  /// False, leaving the handle empty, when `target` is not of the handle's class.
  virtual bool Set(void* ref, Object* target) const = 0;

  const std::type_info* targetId = nullptr;
  const Class& (*targetClass)() = nullptr;  ///< Null for an interface.
};

class EventType : public Type {
 public:
  virtual AuthoredEvent& Get(void* event) const = 0;

  const std::type_info* firstValue = nullptr;  ///< Null for an event without values.
};

}  // namespace engine
