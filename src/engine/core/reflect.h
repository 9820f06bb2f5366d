#pragma once

#include <algorithm>
#include <bit>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/class.h"
#include "engine/core/for_each.h"
#include "engine/core/object.h"
#include "engine/core/type_of.h"

/// In the public part of a component, asset or record: `REFLECT(JettyLamp, Component);`, or
/// `REFLECT(Range);` when it has no base. The .cpp file then holds its `DECLARE`.
///
/// Its `Class` is built in that file alone: elsewhere `ClassOf` only calls `DeclaredClass`, so that
/// a file that names the class does not compile its builder, its constructor and its bases' again.
/// A class template defines `DeclaredClass` beside its `Declare`, with `ENGINE_DECLARED_CLASS`.
#define REFLECT(Name, ...)                       \
  ENGINE_REFLECT_NAMES(Name, __VA_ARGS__)        \
  using DeclaredOutOfLine = Name;                \
  static const ::engine::Class& DeclaredClass(); \
  static void Declare(::engine::Declaration<Name>& declare)

/// The whole declaration of a small record without a base: `REFLECT_FIELDS(Range, min, max);`.
/// It is a template so that only a file that asks for the record's class instantiates the types of
/// its fields, not every file that includes the record.
#define REFLECT_FIELDS(Name, ...)                      \
  template <class ReflectedDeclaration>                \
  static void Declare(ReflectedDeclaration& declare) { \
    FIELDS(__VA_ARGS__);                               \
  }                                                    \
  ENGINE_REFLECT_NAMES(Name) static_assert(true)

/// Says what content, cloning and saves may touch, and makes the class known to them by name:
///
///     DECLARE(JettyLamp) {
///       FIELDS(gustLimit, flame, onBlownOut);
///       OPERATIONS(BlowOut);
///     }
///
/// The body can also call `declare`, a `Declaration`. Private members may be named.
#define DECLARE(Name)                                                                       \
  ENGINE_DECLARED_CLASS(Name)                                                               \
  [[maybe_unused]] static const ::engine::Class& ENGINE_JOIN(kDeclaredClass, __COUNTER__) = \
      ::engine::ClassOf<Name>();                                                            \
  void Name::Declare([[maybe_unused]] ::engine::Declaration<Name>& declare)

/// The one definition of `Name::DeclaredClass`, which builds the class the first time it is asked.
#define ENGINE_DECLARED_CLASS(Name)                                             \
  const ::engine::Class& Name::DeclaredClass() {                                \
    static const ::engine::Class& built = ::engine::detail::BuildClass<Name>(); \
    return built;                                                               \
  }

#define FIELDS(...) ENGINE_FOR_EACH(ENGINE_DECLARE_FIELD, __VA_ARGS__) static_assert(true)
/// Methods with no parameter, or with one that could be a field.
#define OPERATIONS(...) ENGINE_FOR_EACH(ENGINE_DECLARE_OPERATION, __VA_ARGS__) static_assert(true)

#define ENGINE_DECLARE_FIELD(name) declare.Field(#name, &Self::name);
#define ENGINE_DECLARE_OPERATION(name) declare.template Operation<&Self::name>(#name);
#define ENGINE_REFLECT_NAMES(Name, ...) \
  using Self = Name;                    \
  using Base = ::engine::detail::FirstOf<__VA_ARGS__ __VA_OPT__(, ) void>;

namespace engine {
namespace detail {

template <class First, class...>
struct FirstOfList {
  using Result = First;
};
template <class... Types>
using FirstOf = typename FirstOfList<Types...>::Result;

template <class Method>
struct MethodTraits;
template <class Result, class Owner, class... Parameters, bool kNoexcept>
struct MethodTraits<Result (Owner::*)(Parameters...) noexcept(kNoexcept)> {
  static_assert(sizeof...(Parameters) <= 1, "an operation takes at most one parameter");
  using Parameter = std::remove_cvref_t<FirstOf<Parameters..., void>>;
};
template <class Result, class Owner, class... Parameters>
struct MethodTraits<Result (Owner::*)(Parameters...) const>
    : MethodTraits<Result (Owner::*)(Parameters...)> {};

}  // namespace detail

/// What the body of a `DECLARE` talks to.
template <class T>
class Declaration {
 public:
  explicit Declaration(Class& declared) : declared(declared) {}

  template <class Value, class Owner>
  engine::Field& Field(std::string_view name, Value Owner::* member) {
    // On every platform that we build for, a pointer to a data member is the member's offset.
    const auto offset = std::bit_cast<std::ptrdiff_t>(static_cast<Value T::*>(member));
    return declared.AddField(name, &TypeOf<Value>, offset);
  }

  template <auto kMethod>
  void Operation(std::string_view name) {
    using Parameter = typename detail::MethodTraits<decltype(kMethod)>::Parameter;
    engine::Operation& operation = declared.AddOperation(name);
    if constexpr (std::is_void_v<Parameter>) {
      operation.call = [](Object& target, const void*) { (static_cast<T&>(target).*kMethod)(); };
    } else {
      operation.parameter = &TypeOf<Parameter>;
      operation.call = [](Object& target, const void* argument) {
        (static_cast<T&>(target).*kMethod)(*static_cast<const Parameter*>(argument));
      };
    }
  }

  /// The name that content uses, where the C++ name would clash with another class's.
  void Name(std::string name) { declared.name = std::move(name); }

  /// Components of a lower order are activated and updated first. The default is 0.
  void Order(int order) { declared.order = order; }

  /// An object that gets this component also gets a transform of that class.
  template <class TransformClass>
  void NeedsTransform() {
    declared.neededTransform = &ClassOf<TransformClass>;
  }

  /// Lets content write a key that is no field. `read` is a method or a lambda that takes
  /// `(T&, const Node&, ValueReader&)`; it runs in the order of the keys.
  template <class Read>
  void Shorthand(std::string_view name, Read read) {
    declared.shorthands.push_back({name, AsReader(read)});
  }

  /// Takes over reading the whole of this class from content. `read` is as for `Shorthand`, and
  /// can fall back on `ValueReader::ReadFields`.
  template <class Read>
  void ReadWith(Read read) {
    declared.reader = AsReader(read);
  }

  /// Tags each of the fields named, which this class has declared already, for a tool that walks
  /// fields.
  template <class Marker>
  void MarkFields(const Marker& marker, std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
      const auto found = std::ranges::find(declared.fields, name, &engine::Field::name);
      if (found == declared.fields.end())
        throw std::logic_error(declared.name + " has no field '" + std::string(name) + "' to mark");
      found->Marked(marker);
    }
  }

  /// Tags the class for a tool that walks classes; subclasses find it too.
  template <class Marker>
  void Mark(Marker marker) {
    declared.markers.emplace_back(std::move(marker));
  }

  /// Its class name in save files.
  void StoredAs(std::string storedName) { declared.storedName = std::move(storedName); }
  void BeforeSave(void (T::*method)()) { declared.beforeSave.push_back(AsHook(method)); }
  void AfterSave(void (T::*method)()) { declared.afterSave.push_back(AsHook(method)); }
  /// Runs once the whole save has been read and linked, inner records first.
  void AfterRestore(void (T::*method)()) { declared.afterRestore.push_back(AsHook(method)); }

 private:
  template <class Read>
  static Class::Reader AsReader(Read read) {
    return [read](void* instance, const Node& node, ValueReader& reader) {
      std::invoke(read, *static_cast<T*>(instance), node, reader);
    };
  }

  static Class::Hook AsHook(void (T::*method)()) {
    return [method](void* instance) { (static_cast<T*>(instance)->*method)(); };
  }

  Class& declared;
};

namespace detail {

template <class T>
concept DeclaresItself = std::is_same_v<typename T::Self, T>;

/// The nearest base that has a `Class`, or void.
template <class T>
auto DeclaredBase() {
  if constexpr (DeclaresItself<T>) {
    return std::type_identity<typename T::Base>{};
  } else if constexpr (requires { typename T::Self; }) {
    return std::type_identity<typename T::Self>{};
  } else {
    return std::type_identity<void>{};
  }
}

template <class T>
Class& BeginClassOf() {
  using Base = typename decltype(DeclaredBase<T>())::type;
  if constexpr (std::is_void_v<Base>) {
    return BeginClass(typeid(T), nullptr, 0);
  } else {
    static_assert(std::is_base_of_v<Base, T>, "REFLECT names a class that is not a base");
    // Only the address is worked with; nothing is read through it.
    constexpr uintptr_t kAnywhere = 0x10000;
    const Base* base = reinterpret_cast<const T*>(kAnywhere);
    return BeginClass(typeid(T), &ClassOf<Base>(), reinterpret_cast<uintptr_t>(base) - kAnywhere);
  }
}

template <class T>
const Class& BuildClass() {
  Class& built = BeginClassOf<T>();
  if constexpr (std::is_default_constructible_v<T>) {
    if constexpr (std::is_base_of_v<Object, T>) {
      built.createObject = [] { return std::unique_ptr<Object>(new T()); };
    } else {
      built.createRecord = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
    }
  }
  if constexpr (requires { T::template FrameHooksOf<T>(); }) {
    built.frameHooks = T::template FrameHooksOf<T>();
  }
  Declaration<T> declaration(built);
  if constexpr (DeclaresItself<T>) {
    T::Declare(declaration);
  } else if constexpr (requires { DeclareRecord(declaration); }) {
    DeclareRecord(declaration);
  }
  return PublishClass(built);
}

/// A class with a `REFLECT` of its own, whose `DECLARE` builds its `Class`.
template <class T>
concept DeclaredOutOfLine = std::is_same_v<typename T::DeclaredOutOfLine, T>;

}  // namespace detail

/// A class without a `REFLECT` of its own has its base's fields.
template <class T>
const Class& ClassOf() {
  if constexpr (detail::DeclaredOutOfLine<T>) {
    return T::DeclaredClass();
  } else {
    static const Class& built = detail::BuildClass<T>();
    return built;
  }
}

}  // namespace engine
