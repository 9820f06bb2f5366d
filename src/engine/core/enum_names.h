#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/for_each.h"

namespace engine {

struct EnumMember {
  std::string_view name;
  int64_t value;
};

/// Lists the members of an enum by hand, at namespace scope after it. Only one with members outside
/// -1 to 62 needs this; the others are found by themselves.
#define REFLECT_ENUM(Enum, ...)                                                               \
  inline std::vector<::engine::EnumMember> ListedMembers(Enum) {                              \
    using Self = Enum;                                                                        \
    return ::engine::detail::ListMembers({ENGINE_FOR_EACH(ENGINE_ENUM_MEMBER, __VA_ARGS__)}); \
  }                                                                                           \
  static_assert(std::is_enum_v<Enum>)
#define ENGINE_ENUM_MEMBER(name) ::engine::EnumMember{#name, static_cast<int64_t>(Self::name)},

/// Gives an enum its class name in save files, at namespace scope after it.
#define ENUM_STORED_AS(Enum, name)                                \
  inline std::string_view StoredEnumName(Enum) { return (name); } \
  static_assert(std::is_enum_v<Enum>)

namespace detail {

inline constexpr int kFirstEnumValue = -1;
inline constexpr int kEnumValueCount = 64;

/// The compiler spells out the values in this function's name: members by name, others as casts.
template <auto... Values>
const char* SpellValues() {
  return __PRETTY_FUNCTION__;
}

std::vector<EnumMember> ParseSpelledValues(std::string_view spelled);
/// What `REFLECT_ENUM` lists, made out of line so that no includer builds the vector itself.
std::vector<EnumMember> ListMembers(std::initializer_list<EnumMember> members);

template <class Enum, int... Offsets>
std::vector<EnumMember> FindMembers(std::integer_sequence<int, Offsets...>) {
  return ParseSpelledValues(SpellValues<static_cast<Enum>(kFirstEnumValue + Offsets)...>());
}

std::string NameOfMember(std::span<const EnumMember> members, int64_t value);

}  // namespace detail

/// The members of an `enum class`, by rising value unless they were listed by hand.
template <class Enum>
std::span<const EnumMember> EnumMembers() {
  static const std::vector<EnumMember> members = [] {
    if constexpr (requires { ListedMembers(Enum{}); }) {
      return ListedMembers(Enum{});
    } else {
      return detail::FindMembers<Enum>(std::make_integer_sequence<int, detail::kEnumValueCount>{});
    }
  }();
  return members;
}

/// The member's name, or the number for a value that has none.
template <class Enum>
std::string EnumName(Enum value) {
  return detail::NameOfMember(EnumMembers<Enum>(), static_cast<int64_t>(value));
}

template <class Enum>
std::optional<Enum> ParseEnum(std::string_view name) {
  for (const EnumMember& member : EnumMembers<Enum>()) {
    if (member.name == name) return static_cast<Enum>(member.value);
  }
  return std::nullopt;
}

}  // namespace engine
