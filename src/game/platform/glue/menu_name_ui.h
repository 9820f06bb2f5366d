#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace engine {
class Text;
}

namespace skerwind {

class IUIVisibility;

/// Shows the main user's name in every label below it, as things stand when it is enabled. It needs
/// a visibility behaviour on its own object.
class MenuNameUI : public Component {
 public:
  REFLECT(MenuNameUI, Component);

  void Show();
  void Hide();

  void OnCreate() override;
  void OnEnable() override;

 private:
  std::vector<Ref<Text>> tags;
  Ref<IUIVisibility> visibility;
};

}  // namespace skerwind
