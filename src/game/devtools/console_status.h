#pragma once

#include <string>
#include <string_view>

namespace skerwind {

/// Whether the developer's command console is open, which only a developer run can make it: what
/// must not react to the keys typed into it asks here.
namespace ConsoleStatus {

bool IsConsoleOpen();
/// Kept by the console as it opens and closes.
void SetConsoleOpen(bool open);

/// The console's tests of typed text against a name. Case does not count.
bool StartsWith(std::string_view name, std::string_view typed);
bool Equals(std::string_view name, std::string_view typed);

/// The name without what a name loses before it can be typed: the characters *'"-,.&#^@, white
/// space and brackets.
std::string Typeable(std::string_view name);

}  // namespace ConsoleStatus

}  // namespace skerwind
