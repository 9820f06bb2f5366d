#pragma once

#include "engine/math/vector.h"

namespace engine {

/// The monitors the platform reports. Display 0 is the one the game is shown on (see `Screen`);
/// another shows only what the cameras that target it draw, once it has been activated, full size
/// and without a frame. With no window there is one display.
namespace Displays {

/// At least 1. The window keeps it true; a test may set it.
int Count();
void ReportCount(int count);

/// Opens display `index`, from 1 to `Count` − 1, for the cameras that target it. It stays open
/// while the program runs; an index the platform does not report is refused with a warning.
void Activate(int index);
/// Display 0 always is.
bool IsActive(int index);

/// In pixels: display 0 has the screen's size; another has its window's, or the screen's until
/// the window reports.
Vec2Int Size(int index);
void ReportSize(int index, Vec2Int size);

}  // namespace Displays
}  // namespace engine
