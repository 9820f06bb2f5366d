#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/gfx/screen.h"
#include "engine/math/ordered_map.h"
#include "game/prelude.h"

namespace skerwind {

class MultiSelectWidget;

/// Makes the `MultiSelectWidget` on its object choose the screen's size.
class ResolutionSelectWidgetHelper : public Component {
 public:
  REFLECT(ResolutionSelectWidgetHelper, Component);

  static std::string GetDisplayString(const Resolution& resolution);

  void Setup(std::string labelTerm);

  /// Offers each of the display's sizes once, from 1000 by 700 up, and a window's own size.
  void UpdateList();

  /// A window's size that is not on offer yet is added to the list. When the screen's size is
  /// still not on offer, logs an error and gives the nearest width.
  int GetResolutionIdx();
  /// Logs an error for an index that is not on offer, and is true even then.
  bool SetResolutionIdx(int index);

  Ref<MultiSelectWidget> widget;

 private:
  OrderedMap<std::string, Resolution> map;
};

}  // namespace skerwind
