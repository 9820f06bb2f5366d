#pragma once

#include <fmt/format.h>

#include <any>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/type_of.h"
#include "game/devtools/console/dev_console.h"

namespace skerwind::ConsoleBind {

/// How a command's result reads in the console.
template <class T>
std::string Show(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_enum_v<T>) {
    const auto& enumType = engine::TypeOf<T>().template As<engine::EnumType>();
    for (const engine::EnumMember& member : enumType.members)
      if (member.value == static_cast<int64_t>(value)) return std::string(member.name);
    return fmt::to_string(static_cast<int64_t>(value));
  } else {
    return fmt::format("{}", value);
  }
}

/// The name a usage line gives a parameter type.
template <class T>
std::string TypeName() {
  if constexpr (std::is_same_v<T, bool>) return "bool";
  if constexpr (std::is_integral_v<T>) return "int";
  if constexpr (std::is_floating_point_v<T>) return "float";
  if constexpr (std::is_same_v<T, std::string>) return "text";
  return engine::ShortTypeName(typeid(T));
}

template <class T>
DevConsole::Parameter ParameterOf(ConsoleArgumentMarkers markers = {}) {
  return {&typeid(T), TypeName<T>(), std::move(markers)};
}

namespace detail {

template <class Result, class Call>
std::string RunAndShow(Call&& call) {
  if constexpr (std::is_void_v<Result>) {
    call();
    return "";
  } else {
    return Show(call());
  }
}

template <class Result, class... Args, size_t... kIndex>
std::string Apply(const std::function<Result(Args...)>& function, std::span<const std::any> args,
                  std::index_sequence<kIndex...>) {
  return RunAndShow<Result>(
      [&] { return function(std::any_cast<const std::decay_t<Args>&>(args[kIndex])...); });
}

}  // namespace detail

/// Offers `function` under `name`, with `markers` for its arguments in order.
template <class Result, class... Args>
void Function(std::string name, std::function<Result(Args...)> function,
              std::vector<ConsoleArgumentMarkers> markers = {}) {
  markers.resize(sizeof...(Args));
  std::vector<DevConsole::Parameter> parameters;
  size_t at = 0;
  (parameters.push_back(ParameterOf<std::decay_t<Args>>(markers[at++])), ...);
  DevConsole::Add(
      {std::move(name), std::move(parameters), [function](std::span<const std::any> args) {
         return detail::Apply(function, args, std::index_sequence_for<Args...>{});
       }});
}

template <class Result, class... Args>
void Function(std::string name, Result (*function)(Args...),
              std::vector<ConsoleArgumentMarkers> markers = {}) {
  Function(std::move(name), std::function<Result(Args...)>(function), std::move(markers));
}

/// A value that prints with no argument and is set with one.
template <class T>
void Value(std::string name, std::function<T()> get, std::function<void(T)> set) {
  Function(name, std::move(get));
  Function(std::move(name), std::move(set));
}

/// A variable that prints with no argument and is set with one.
template <class T>
void Variable(std::string name, T* variable) {
  Value<T>(
      std::move(name), [variable] { return *variable; },
      [variable](T value) { *variable = value; });
}

/// The live `T`s that a member command of `T` acts on: every active one in the loaded scenes, in
/// hierarchy order.
template <class T>
std::vector<engine::Ref<T>> Targets() {
  return engine::FindAll<T>();
}

template <class T>
std::string NoTarget() {
  return fmt::format("No {} is in play", engine::ShortTypeName(typeid(T)));
}

/// A member function run on every live `T`.
template <class T, class... Args>
void Member(std::string name, std::function<void(T&, Args...)> function,
            std::vector<ConsoleArgumentMarkers> markers = {}) {
  Function(std::move(name), std::function<std::string(Args...)>([function](Args... args) {
             const std::vector<engine::Ref<T>> targets = Targets<T>();
             if (targets.empty()) return NoTarget<T>();
             for (const engine::Ref<T>& target : targets) function(*target, args...);
             return std::string();
           }),
           std::move(markers));
}

template <class T, class... Args>
void Member(std::string name, void (T::*method)(Args...),
            std::vector<ConsoleArgumentMarkers> markers = {}) {
  Member(std::move(name), std::function<void(T&, Args...)>(method), std::move(markers));
}

/// A value of every live `T`: with no argument each prints on a line of its own, with one all
/// of them take it.
template <class T, class V>
void MemberValue(std::string name, std::function<V(const T&)> get, std::function<void(T&, V)> set) {
  Function(name, std::function<std::string()>([get] {
             const std::vector<engine::Ref<T>> targets = Targets<T>();
             if (targets.empty()) return NoTarget<T>();
             std::string shown;
             for (const engine::Ref<T>& target : targets)
               shown += (shown.empty() ? "" : "\n") + target->Name() + ": " + Show(get(*target));
             return shown;
           }));
  Member(std::move(name), std::move(set));
}

/// A field of every live `T`.
template <class T, class V>
void MemberField(std::string name, V T::* field) {
  MemberValue<T, V>(
      std::move(name), [field](const T& target) { return target.*field; },
      [field](T& target, V value) { target.*field = value; });
}

}  // namespace skerwind::ConsoleBind

namespace skerwind {

/// Names a `T` in play by its object's name, as a `Ref<T>`.
template <class T>
class InPlayArgument : public NamedArgument<engine::Ref<T>> {
 protected:
  std::vector<typename NamedArgument<engine::Ref<T>>::Named> Values() const override {
    std::vector<typename NamedArgument<engine::Ref<T>>::Named> values;
    for (const engine::Ref<T>& target : ConsoleBind::Targets<T>())
      values.push_back({target->Name(), target});
    return values;
  }
};

/// Names an enum's member, in any case.
template <class Enum>
class EnumArgument : public NamedArgument<Enum> {
 protected:
  std::vector<typename NamedArgument<Enum>::Named> Values() const override {
    std::vector<typename NamedArgument<Enum>::Named> values;
    for (const engine::EnumMember& member :
         engine::TypeOf<Enum>().template As<engine::EnumType>().members)
      values.push_back({std::string(member.name), static_cast<Enum>(member.value)});
    return values;
  }
};

}  // namespace skerwind
