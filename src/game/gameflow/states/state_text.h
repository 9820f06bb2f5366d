#pragma once

#include "game/gameflow/states/stack.h"

namespace engine {
class Text;
}

namespace skerwind {

/// A debug display of the states that are on, one to a line, with a dash for each level of depth.
class StateText : public Component, public IAllStateChange {
 public:
  REFLECT(StateText, Component);

  void OnAllStateChange(Stack& stack) override;

  Ref<Text> stateText;
};

}  // namespace skerwind
