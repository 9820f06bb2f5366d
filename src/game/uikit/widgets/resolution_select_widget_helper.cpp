/*
 * Turns the display's resolutions into the texts of a selection row, and a chosen row back into a
 * screen size. The text joins the two sides: the widget holds the texts in a list, and the map
 * finds the resolution for each. The getter counts positions in the map while the setter indexes
 * the widget's values, so both must keep the same order. Setup comes first, since the other
 * methods that touch the list go through the widget it finds.
 */
#include "game/uikit/widgets/resolution_select_widget_helper.h"

#include "game/uikit/widgets/multi_select_widget.h"

namespace skerwind {
namespace {

constexpr Vec2Int kSmallestOffered(1000, 700);

}  // namespace

DECLARE(ResolutionSelectWidgetHelper) {}

std::string ResolutionSelectWidgetHelper::GetDisplayString(const Resolution& resolution) {
  return fmt::format("{} x {}", resolution.width, resolution.height);
}

void ResolutionSelectWidgetHelper::Setup(std::string labelTerm) {
  widget = GetComponent<MultiSelectWidget>();
  widget->Initialize(std::move(labelTerm), {this, &Self::GetResolutionIdx},
                     {this, &Self::SetResolutionIdx});
  UpdateList();
}

void ResolutionSelectWidgetHelper::UpdateList() {
  std::vector<Resolution> offered;
  for (const Resolution& resolution : Screen::display.resolutions) {
    // One short side is enough to drop a size: 1280 x 600 passes on width and fails on height.
    if (resolution.width < kSmallestOffered.x || resolution.height < kSmallestOffered.y) continue;
    offered.push_back(resolution);
  }
  // A window that the player has sized by hand is offered too, in its place by size, so that the
  // row can show where it stands.
  const Resolution current{Screen::Width(), Screen::Height()};
  const auto sameSize = [&](const Resolution& r) {
    return r.width == current.width && r.height == current.height;
  };
  if (!Screen::IsFullScreen() && std::ranges::none_of(offered, sameSize)) {
    // Pairs compare width first, then height, so a 1280 x 720 window goes after 1024 x 768 and
    // before 1280 x 800. This relies on the display listing its sizes in ascending order.
    const auto larger = std::ranges::find_if(offered, [&](const Resolution& r) {
      return std::pair(r.width, r.height) > std::pair(current.width, current.height);
    });
    offered.insert(larger, current);
  }
  map.clear();
  std::vector<std::string> texts;
  for (const Resolution& resolution : offered) {
    const std::string text = GetDisplayString(resolution);
    // Entries that differ only in refresh rate make the same text; the first one is kept.
    if (map.try_emplace(text, resolution).second) texts.push_back(text);
  }
  widget->SetValues(std::move(texts), false);
}

int ResolutionSelectWidgetHelper::GetResolutionIdx() {
  const std::string currentText = GetDisplayString({Screen::Width(), Screen::Height()});
  // In full screen the rebuild adds no size of its own, so the lookup below can still fail.
  if (!map.contains(currentText)) UpdateList();
  const auto exact = map.find(currentText);
  if (exact != map.end()) return exact - map.begin();
  Log::Error("current resolution {}x{} does not exist in the list", Screen::Width(),
             Screen::Height());
  // Height plays no part: at a width of 1900, 1920 wins with a gap of 20 over 1680 with 220.
  const auto gap = [](const auto& entry) { return std::abs(entry.second.width - Screen::Width()); };
  return std::ranges::min_element(map, {}, gap) - map.begin();
}

bool ResolutionSelectWidgetHelper::SetResolutionIdx(int index) {
  const bool listed = index >= 0 && index < std::ssize(widget->values);
  const std::string text = listed ? widget->values[index] : "";
  if (const auto found = map.find(text); found != map.end()) {
    const Resolution& resolution = found->second;
    Log::Info("Setting resolution {} @ {}Hz", text, resolution.refreshRate);
    // The refresh rate goes to the log only; the screen gets the size and keeps its present mode.
    Screen::SetResolution(resolution.width, resolution.height, Screen::IsFullScreen());
  } else {
    Log::Error("Failed to set resolution #{} ({})", index, text);
  }
  return true;
}

}  // namespace skerwind
