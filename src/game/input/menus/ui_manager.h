#pragma once

#include "game/foundation/access/singleton.h"

namespace skerwind {

/// The manager of the menu system.
class UIManager : public Singleton<UIManager> {
 public:
  REFLECT(UIManager, Component);

  /// Menu actions and navigation are ignored while the platform's own interface has the input.
  bool blockUIInput = false;
};

}  // namespace skerwind
