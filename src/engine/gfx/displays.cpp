#include "engine/gfx/displays.h"

#include <map>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/gfx/screen.h"

namespace engine::Displays {
namespace {

int count = 1;
std::map<int, Vec2Int> opened;  ///< The activated displays, other than 0, with their sizes.

// What was opened belongs to the world's run; the monitors themselves stay.
const RegisterSystem kForget(Phase::Reset, [] { opened.clear(); });

}  // namespace

int Count() { return count; }

void ReportCount(int reported) { count = std::max(reported, 1); }

void Activate(int index) {
  if (index == 0) return;
  if (index < 0 || index >= count) {
    Log::Warning("There is no display {} to show a camera on ({} reported).", index, count);
    return;
  }
  opened.try_emplace(index, Screen::Size());
}

bool IsActive(int index) { return index == 0 || opened.contains(index); }

Vec2Int Size(int index) {
  if (index == 0) return Screen::Size();
  const auto found = opened.find(index);
  return found != opened.end() ? found->second : Screen::Size();
}

void ReportSize(int index, Vec2Int size) {
  // A window that has shrunk to nothing keeps its last size, as the screen does.
  if (const auto found = opened.find(index); found != opened.end() && size.x > 0 && size.y > 0)
    found->second = size;
}

}  // namespace engine::Displays
