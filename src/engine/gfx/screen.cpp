#include "engine/gfx/screen.h"

namespace engine::Screen {
namespace {

Vec2Int currentSize = kDefaultSize;
bool isFullScreen = false;
bool hasRequest = false;

}  // namespace

Vec2Int Size() { return currentSize; }
bool IsFullScreen() { return isFullScreen; }

void SetResolution(int width, int height, bool fullScreen) {
  ReportSize({width, height}, fullScreen);
  hasRequest = true;
}

bool TakeResolutionRequest() { return std::exchange(hasRequest, false); }

void ReportSize(Vec2Int size, bool fullScreen) {
  // A window that has shrunk to nothing keeps its last size, so that no layout divides by zero.
  if (size.x > 0 && size.y > 0) currentSize = size;
  isFullScreen = fullScreen;
}

}  // namespace engine::Screen
