#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace test {

/// Sends what a window manager sends when the close button is clicked.
void AskWindowToClose(const std::string& display, unsigned long window);

/// The colour that the server shows at a point of the window, counted from its top left, as
/// 0xRRGGBB; nothing when the window is gone or the point lies outside it.
std::optional<uint32_t> ReadPixel(const std::string& display, unsigned long window, int x, int y);

/// The same, at a point of screen `screen` of the server as a whole.
std::optional<uint32_t> ReadScreenPixel(const std::string& display, int screen, int x, int y);

}  // namespace test
