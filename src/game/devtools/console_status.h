#pragma once

namespace skerwind {

/// Whether the developer's command console is open. The game ships without one, so it never is;
/// what must not react to input while it is open asks here all the same.
namespace ConsoleStatus {

constexpr bool IsConsoleOpen() { return false; }

}  // namespace ConsoleStatus

}  // namespace skerwind
