#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// On a menu that needs a main user: it goes back to the title screen when there is none.
class ActiveUserMenuForcer : public Component {
 public:
  REFLECT(ActiveUserMenuForcer, Component);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnMainUserState(bool joined);
};

}  // namespace skerwind
