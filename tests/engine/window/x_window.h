#pragma once

#include <string>

namespace test {

/// Sends what a window manager sends when the close button is clicked.
void AskWindowToClose(const std::string& display, unsigned long window);

}  // namespace test
