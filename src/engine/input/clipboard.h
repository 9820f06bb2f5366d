#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The system's clipboard of text, where there is one; without a window, one of the process's own.
namespace Clipboard {

std::string Text();
void SetText(std::string_view text);

/// The window's link to the system's clipboard. Null functions go back to the process's own.
void UseSystem(std::string (*get)(), void (*set)(std::string_view));

}  // namespace Clipboard
}  // namespace engine
