/*
 * Turns a C++ type into a run-time description through which untyped code can create, read and
 * change its values. TypeOf picks the implementation whose constraints match the type and keeps
 * one constant instance of it. Descriptions of containers ask TypeOf for their elements, so nested
 * types are described by following one description to the next. Values travel as void pointers,
 * and the caller must pair each with the description of its exact type. Common descriptions are
 * declared extern at the end and compiled elsewhere.
 */
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/class.h"
#include "engine/core/event.h"
#include "engine/core/math_records.h"
#include "engine/core/ref.h"
#include "engine/core/type.h"

namespace engine {

// Forward declarations are enough to name these handles in the extern list below. Building a
// description needs the complete class, for its base check and dynamic_cast, so that happens in
// the class's own file.
class Camera;
class CanvasImage;
class Localize;
class Material;
class RectTransform;
class SceneObject;
class Shader;
class Sprite;
class Text;
class Transform;

template <class T>
const Class& ClassOf();

/// A field can be a bool, a number, a string, an `enum class`, a maths type, a record with a
/// `REFLECT`, a `Ref`, an `Event`, or a vector, array, map, optional or `shared_ptr` of these.
template <class T>
const Type& TypeOf();

namespace detail {

// Supplies what the kinds share. KindOfType is the abstract interface that an implementation
// completes, and kKind must be the kind that belongs to it, since Type::As casts without a check.
template <class T, class KindOfType, Type::Kind kKind>
class TypeFor : public KindOfType {
 public:
  TypeFor() {
    this->kind = kKind;
    this->id = &typeid(T);
    this->size = sizeof(T);
    // Type itself, not its elements, decides: a vector of int is not arithmetic, an enum, or a
    // plain record merely because int is plain.
    this->isPlain = std::is_arithmetic_v<T> || std::is_enum_v<T> || kIsPlainRecord<T>;
  }

  std::shared_ptr<void> Create() const final { return OwnValue(new T(), &DeleteValue<T>); }

 protected:
  // The cast is unchecked, so a pointer to anything but a T is undefined behaviour.
  static T& Value(void* value) { return *static_cast<T*>(value); }
  static const T& Value(const void* value) { return *static_cast<const T*>(value); }
};

// The fallback for a type that no specialization below accepts. It has to be a record, and the
// assertions turn other types into a readable compile error.
template <class T>
struct TypeImplementation final : TypeFor<T, RecordType, Type::Kind::Record> {
  static_assert(!std::is_base_of_v<Object, T>, "hold engine objects through a Ref");
  static_assert(
      requires { typename T::Self; } || requires(Declaration<T>& d) { DeclareRecord(d); },
      "this type cannot be a field; a record needs a REFLECT");
  const Class& GetClass() const override { return ClassOf<T>(); }
};

// Partial specializations, not full ones: a full specialization is an ordinary class, and each
// file that includes this header would compile its virtual functions again (a tenth of a second a
// file, for nothing: type_of.cpp builds these descriptions).
template <class T, class Value>
concept IsExactly = std::is_same_v<T, Value>;

template <IsExactly<bool> T>
struct TypeImplementation<T> final : TypeFor<T, Type, Type::Kind::Bool> {};
template <IsExactly<float> T>
struct TypeImplementation<T> final : TypeFor<T, Type, Type::Kind::Float> {};
template <IsExactly<double> T>
struct TypeImplementation<T> final : TypeFor<T, Type, Type::Kind::Double> {};
template <IsExactly<std::string> T>
struct TypeImplementation<T> final : TypeFor<T, Type, Type::Kind::String> {};

// Bool is integral too, and without its exclusion it would match both this and its own
// specialization, neither of which is the more constrained.
template <class T>
  requires std::is_integral_v<T> && (!std::is_same_v<T, bool>)
struct TypeImplementation<T> final : TypeFor<T, IntegerType, Type::Kind::Integer> {
  TypeImplementation() { this->isSigned = std::is_signed_v<T>; }
};

template <class T>
  requires std::is_enum_v<T>
struct TypeImplementation<T> final : TypeFor<T, EnumType, Type::Kind::Enum> {
  TypeImplementation() {
    this->isSigned = std::is_signed_v<std::underlying_type_t<T>>;
    this->members = EnumMembers<T>();
    // The name is looked up only if a StoredEnumName overload accepts the enum; otherwise
    // storedName stays empty.
    if constexpr (requires { StoredEnumName(T{}); }) this->storedName = StoredEnumName(T{});
  }
};

template <class List>
struct ListTypeFor : TypeFor<List, ListType, Type::Kind::List> {
  const Type& Element() const final { return TypeOf<typename List::value_type>(); }
  size_t Count(const void* list) const final { return this->Value(list).size(); }
  // An index past the end throws std::out_of_range instead of giving a wild pointer.
  void* At(void* list, size_t index) const final { return &this->Value(list).at(index); }
};

template <class T>
struct TypeImplementation<std::vector<T>> final : ListTypeFor<std::vector<T>> {
  // A vector of bool packs its elements into bits, so At would have no address to return.
  static_assert(!std::is_same_v<T, bool>, "use a vector of uint8_t or an array of bool");
  bool Reset(void* list, size_t count) const override {
    // A fresh vector, unlike a resize, keeps no old element values. Pointers that At gave before
    // are invalid afterwards.
    this->Value(list) = std::vector<T>(count);
    return true;
  }
};

template <class T, size_t kCount>
struct TypeImplementation<std::array<T, kCount>> final : ListTypeFor<std::array<T, kCount>> {
  bool Reset(void* list, size_t count) const override {
    // An array of three asked for four elements returns false and keeps its values; asked for
    // three, it gets three new ones.
    if (count == kCount) this->Value(list) = std::array<T, kCount>{};
    return count == kCount;
  }
};

// Having a mapped_type is what marks a map, so no map template needs to be named here.
template <class Map>
  requires requires { typename Map::mapped_type; }
struct TypeImplementation<Map> final : TypeFor<Map, MapType, Type::Kind::Map> {
  const Type& Key() const override { return TypeOf<typename Map::key_type>(); }
  const Type& Element() const override { return TypeOf<typename Map::mapped_type>(); }
  void Clear(void* map) const override { this->Value(map) = Map{}; }
  void* Insert(void* map, const void* key) const override {
    // A missing key is added with a default value, while an existing one keeps its value, so a
    // caller that wants a new value must overwrite it.
    return &this->Value(map)[*static_cast<const typename Map::key_type*>(key)];
  }
  void ForEach(const void* map, const MapType::Visitor& visit) const override {
    for (const auto& [key, value] : this->Value(map)) visit(&key, &value);
  }
};

template <class T>
struct TypeImplementation<std::optional<T>> final
    : TypeFor<std::optional<T>, OptionalType, Type::Kind::Optional> {
  const Type& Element() const override { return TypeOf<T>(); }
  const void* Get(const void* optional) const override {
    return this->Value(optional) ? &*this->Value(optional) : nullptr;
  }
  // Replaces a value that is already there with a default one, which ends the life of what Get
  // pointed to.
  void* Emplace(void* optional) const override { return &this->Value(optional).emplace(); }
  void Clear(void* optional) const override { this->Value(optional).reset(); }
};

// Matches std::shared_ptr and also classes derived from it, which a specialization on
// std::shared_ptr<T> alone would miss.
template <class Pointer>
  requires std::is_base_of_v<std::shared_ptr<typename Pointer::element_type>, Pointer>
struct TypeImplementation<Pointer> final : TypeFor<Pointer, SharedType, Type::Kind::Shared> {
  using T = typename Pointer::element_type;

  const Class& GetClass() const override { return ClassOf<T>(); }

  SharedRecord Get(const void* pointer) const override {
    const std::shared_ptr<T>& record = this->Value(pointer);
    if (!record) return {};
    if constexpr (std::is_polymorphic_v<T>) {
      T& value = *record;
      if (const Class* actual = Class::Find(typeid(value))) {
        // The dynamic_cast to void finds the start of the whole object, which may lie before its T
        // part. The new pointer holds that address but shares the ownership of the old one.
        return {std::shared_ptr<void>(record, dynamic_cast<void*>(&value)), actual};
      }
    }
    // Without virtual functions, or with an actual class that Find does not give, the record is
    // seen as the declared class.
    return {record, &GetClass()};
  }

  void Set(void* pointer, const SharedRecord& shared) const override {
    // Clearing first makes an empty record leave a null pointer. It cannot delete the record being
    // set, since shared holds an owner of its own.
    this->Value(pointer) = nullptr;
    if (!shared.record) return;
    // The reverse of Get: from the start of the whole record to its T part. With the part 16 bytes
    // in, the stored pointer is the start plus 16, still sharing ownership of the whole. A record
    // that is set must therefore come with its recordClass.
    void* part = static_cast<char*>(shared.record.get()) + shared.recordClass->OffsetOf(GetClass());
    this->Value(pointer) = std::shared_ptr<T>(shared.record, static_cast<T*>(part));
  }
};

template <class T>
struct TypeImplementation<Ref<T>> final : TypeFor<Ref<T>, RefType, Type::Kind::Ref> {
  TypeImplementation() {
    this->targetId = &typeid(T);
    // The function's address is stored, not its result, so building a handle's description does
    // not ask for the target's class yet.
    if constexpr (std::is_base_of_v<Object, T>) this->targetClass = &ClassOf<T>;
  }
  Object* Get(const void* ref) const override {
    return const_cast<Object*>(ObjectBehind(this->Value(ref).Get()));
  }
  bool Set(void* ref, Object* target) const override {
    T* cast = dynamic_cast<T*>(target);
    this->Value(ref) = cast;
    // The cast gives null for a null target as well as for one of another class. Clearing the
    // handle on purpose is a success; a wrong class is a failure.
    return cast || !target;
  }
};

template <class... Args>
struct TypeImplementation<Event<Args...>> final
    : TypeFor<Event<Args...>, EventType, Type::Kind::Event> {
  TypeImplementation() {
    // The closing null keeps the array from being empty for an event without values. Event<int,
    // float> records int, and Event<> records null.
    const std::type_info* values[] = {&typeid(Args)..., nullptr};
    this->firstValue = values[0];
  }
  AuthoredEvent& Get(void* event) const override { return this->Value(event); }
};

}  // namespace detail

template <class T>
const Type& TypeOf() {
  // Built on the first call, with the language guarding against two threads doing so at once.
  // Elements are looked up when asked for, not during construction, so a record that holds a list
  // of its own type does not re-enter this initialization.
  static const detail::TypeImplementation<T> type;
  return type;
}

/// The types of fields that most declarations hold. type_of.cpp builds their descriptions once,
/// so that each file that declares such a field does not compile them again.
// clang-format off
#define ENGINE_COMMON_FIELD_TYPES(X)                                                  \
  X(bool) X(int) X(unsigned) X(size_t) X(float) X(double) X(std::string)              \
  X(Vec2) X(Vec3) X(Vec4) X(Vec2Int) X(Vec3Int) X(Quat) X(Color) X(Color32) X(Rect)   \
  X(Bounds) X(Curve) X(Gradient) X(std::vector<int>) X(std::vector<float>)            \
  X(std::vector<std::string>) X(std::vector<Vec2>) X(std::vector<Vec3>)               \
  X(std::vector<Vec4>) X(std::vector<Color32>) X(Event<>)
// clang-format on
/// The handles that most declarations hold, each built in its class's own file.
// clang-format off
#define ENGINE_COMMON_HANDLE_TYPES(X)                                                \
  X(Ref<Camera>) X(Ref<CanvasImage>) X(Ref<Localize>) X(Ref<Material>)                \
  X(Ref<RectTransform>) X(Ref<SceneObject>) X(Ref<Shader>) X(Ref<Sprite>) X(Ref<Text>) \
  X(Ref<Transform>)
// clang-format on
#define ENGINE_EXTERN_TYPE_OF(T) extern template const Type& TypeOf<T>();
// Stops files that include this header from instantiating these implicitly; a listed type needs
// one explicit instantiation in the program, or linking fails.
ENGINE_COMMON_FIELD_TYPES(ENGINE_EXTERN_TYPE_OF)
ENGINE_COMMON_HANDLE_TYPES(ENGINE_EXTERN_TYPE_OF)
#undef ENGINE_EXTERN_TYPE_OF

}  // namespace engine
