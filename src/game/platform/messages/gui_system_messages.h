#pragma once

#include "game/platform/messages/platform_system_messenger.h"

namespace skerwind {

/// Shows system messages in a plain window that needs nothing of the game's menus. It reads the
/// pointer itself, so it can be answered while the menus' input is blocked.
class GUISystemMessages final : public PlatformSystemMessenger {
 public:
  using PlatformSystemMessenger::ShowMessage;

  void Update() override;

 private:
  void ShowMessage() override;
  void DiscardMessage() override;

  Ref<SceneObject> window;  ///< A new one for each message.
};

}  // namespace skerwind
