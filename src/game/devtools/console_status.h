#pragma once

#include <string_view>

namespace skerwind {

/// Whether the developer's command console is open. The game ships without one, so it never is;
/// what must not react to input while it is open asks here all the same.
namespace ConsoleStatus {

constexpr bool IsConsoleOpen() { return false; }

/// The console's own tests of typed text against an argument's name. Without a console nothing
/// is typed, and neither ever matches.
constexpr bool StartsWith(std::string_view name, std::string_view typed) { return false; }
constexpr bool Equals(std::string_view name, std::string_view typed) { return false; }

}  // namespace ConsoleStatus

}  // namespace skerwind
