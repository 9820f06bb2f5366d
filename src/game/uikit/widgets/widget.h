#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace engine {
class Localize;
class Text;
}  // namespace engine

namespace skerwind {

/// One labelled row of a menu.
class Widget : public Component {
 public:
  REFLECT(Widget, Component);

  Widget& Initialize(std::string term) { return SetLabel(std::move(term)); }
  /// Does nothing without `localize`.
  Widget& SetLabel(std::string term);

  Ref<Text> label;
  Ref<Localize> localize;
};

}  // namespace skerwind
