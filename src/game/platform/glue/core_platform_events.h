#pragma once

#include "game/platform/messages/platform_system_messenger.h"

namespace skerwind {

class ModalOverlay;

/// Shows the platform's system messages as the game's own dialogs, with a translated title and
/// buttons, and keeps each on screen until it is answered: a dialog that another menu covers is
/// put back on top in the next update. It also tells the player when the main user is lost.
///
/// A message that comes before the menus exist waits in the queue until they do.
class CorePlatformEvents : public PlatformSystemMessenger {
 public:
  REFLECT(CorePlatformEvents, PlatformSystemMessenger);

  /// The dialog of the active message, if one is built.
  Ref<ModalOverlay> ActiveModal() const { return _activeModal; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void Update() override;
  void ShowMessage() override;
  void DiscardMessage() override;

 private:
  /// The menus and the dialogs are there to show a message in.
  static bool MenusReady();
  static void SetMenuInputBlocked(bool blocked);
  void BuildDialog();
  /// Lets go of the remembered dialog, closing it when it is still open.
  void DropDialog();
  bool TriggerOptionA();
  bool TriggerOptionB();
  void OnDialogLostFocus();
  void OnMainUserState(bool effect);
  void SignoutOkButton();

  Ref<ModalOverlay> _activeModal;
  bool wasSystemBlocked = false;
  bool waitingForMenus = false;  ///< A message is queued until the menus exist.
  bool rebuildPending = false;   ///< The dialog was covered; it comes back on top next update.
};

}  // namespace skerwind
