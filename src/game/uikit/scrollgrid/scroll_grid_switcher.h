#pragma once

#include "game/uikit/scrollgrid/scroll_grid.h"

namespace skerwind {

/// Turns a grid from one layout to the other and back, keeping its place in the list. The first
/// switch goes to `def1`.
class ScrollGridSwitcher : public Component {
 public:
  REFLECT(ScrollGridSwitcher, Component);

  void DoSwitch();

  Ref<ScrollGrid> grid;
  ScrollGrid::Def def0;
  ScrollGrid::Def def1;
  bool alternate = false;
};

/// For a look at a layout: fills every grid in the scene with a few coloured copies of the first
/// item below it, before its first frame.
class ScrollGridPopulator : public Component {
 public:
  REFLECT(ScrollGridPopulator, Component);

  static constexpr int kFewest = 2;
  static constexpr int kMost = 11;

  void OnStart() override;
};

}  // namespace skerwind
