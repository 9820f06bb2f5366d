#pragma once

#include <optional>
#include <vector>

#include "engine/math/rect.h"

namespace engine {

struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 60;

  friend bool operator==(const Resolution&, const Resolution&) = default;
};

/// The surface that the game is shown on, in pixels. With no window it is 1280 by 720 until it is
/// told otherwise. Its sides are never below 1.
namespace Screen {

inline constexpr Vec2Int kDefaultSize{1280, 720};

Vec2Int Size();
inline int Width() { return Size().x; }
inline int Height() { return Size().y; }
bool IsFullScreen();

/// Holds at once; the window follows before the next frame, and has the last word on the size.
void SetResolution(int width, int height, bool fullScreen);
inline void SetFullScreen(bool fullScreen) { SetResolution(Width(), Height(), fullScreen); }

/// The monitor that the window is on.
struct Display {
  Resolution current{kDefaultSize.x, kDefaultSize.y};
  std::vector<Resolution> resolutions{current};  ///< Smallest first.
};
inline Display display;

// The window reads these each frame.
inline int targetFrameRate = 60;  ///< Zero or less sets no limit.
inline bool verticalSync = false;
inline bool cursorVisible = true;
inline bool maySleep = true;

/// For the window: whether `SetResolution` was called since it last asked, and what it now is.
bool TakeResolutionRequest();
void ReportSize(Vec2Int size, bool fullScreen);

}  // namespace Screen
}  // namespace engine
