/*
 * Turns the messages of the base messenger into modal dialogs. ShowMessage waits for the menus and
 * then builds the dialog; a button stops the watch on focus and hands the answer to
 * ActivateOption. If focus goes first, OnDialogLostFocus sets a flag, and the next Update builds a
 * new dialog from the same active message. The loss of the main user takes the same road, as an OK
 * message requested from the manager.
 */
#include "game/platform/glue/core_platform_events.h"

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/text/localization.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"
#include "game/input/menus/ui_manager.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/platform/events/platform_events.h"
#include "game/platform/glue/core_platform_utils.h"
#include "game/uikit/menus/modal_overlay.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "UI/COMMON/YES"},
    {engine::RequireContent::Kind::Text, "UI/COMMON/NO"},
    {engine::RequireContent::Kind::Text, "UI/COMMON/OK"},
    {engine::RequireContent::Kind::Text, "SYSTEM/TITLE_WARNING"},
    {engine::RequireContent::Kind::Text, "SYSTEM/USER/MAIN_LOST"}};
}  // namespace

namespace skerwind {

DECLARE(CorePlatformEvents) {}

void CorePlatformEvents::OnCreate() {
  SYSTEM_MESSAGE_YES = "UI/COMMON/YES";
  SYSTEM_MESSAGE_NO = "UI/COMMON/NO";
  SYSTEM_MESSAGE_OK = "UI/COMMON/OK";
  PlatformEvents::OnMainUserStateEvent.Add(this, &Self::OnMainUserState);
}

void CorePlatformEvents::OnDestroy() {
  PlatformEvents::OnMainUserStateEvent.Remove(this, &Self::OnMainUserState);
}

bool CorePlatformEvents::MenusReady() {
  return UIManager::Instance() && ModalOverlayPool::pool.IsInitialized();
}

void CorePlatformEvents::SetMenuInputBlocked(bool blocked) {
  if (const Ref<UIManager> menus = UIManager::Instance()) menus->blockUIInput = blocked;
}

void CorePlatformEvents::Update() {
  if (waitingForMenus && MenusReady()) {
    waitingForMenus = false;
    ShowMessage();
  }
  // The flag is cleared even when no message is active, so an old request cannot rebuild a later
  // message's dialog.
  if (std::exchange(rebuildPending, false) && ActiveMessage()) {
    Log::Info("[CPE] Regenerating Message: {}", ActiveMessage()->messageBody);
    // The covered dialog goes before its successor comes, so that no second set of live buttons
    // waits below for an answer that was already given.
    DropDialog();
    BuildDialog();
  }
}

void CorePlatformEvents::ShowMessage() {
  // Returns before the base class's step, so that step runs only once the menus exist, when Update
  // calls this again.
  if (!MenusReady()) {
    waitingForMenus = true;
    return;
  }
  PlatformSystemMessenger::ShowMessage();
  BuildDialog();
  // The platform's pause blocks the menus; the dialog itself takes input.
  SetMenuInputBlocked(false);
}

void CorePlatformEvents::BuildDialog() {
  if (!ActiveMessage()) return;
  const MessageInfo& info = *ActiveMessage();
  Log::Info("[CPE] Showing Message: {}", info.messageBody);
  const Ref<ModalOverlay> dialog = ModalOverlay::GetInstance();
  dialog->InitializeNonLocalized(Localization::Translate("SYSTEM/TITLE_WARNING"), info.messageBody,
                                 false);
  _activeModal = dialog;
  dialog->onLostFocus.Add(this, &Self::OnDialogLostFocus);
  dialog->AddButton(info.optionAText, {this, &Self::TriggerOptionA});
  if (info.HasOptionB()) dialog->AddButton(info.optionBText, {this, &Self::TriggerOptionB});
}

void CorePlatformEvents::DropDialog() {
  if (!_activeModal) return;
  // The listener goes before the dialog closes; a loss of focus raised by the closing would
  // otherwise ask for a rebuild.
  _activeModal->onLostFocus.RemoveAllOf(this);
  _activeModal->Dismiss();
  _activeModal = {};
}

bool CorePlatformEvents::TriggerOptionA() {
  // Once answered, the dialog may lose focus without being put back.
  if (_activeModal) _activeModal->onLostFocus.RemoveAllOf(this);
  ActivateOption(kOptionA);
  return true;
}

bool CorePlatformEvents::TriggerOptionB() {
  if (_activeModal) _activeModal->onLostFocus.RemoveAllOf(this);
  ActivateOption(kOptionB);
  return true;
}

void CorePlatformEvents::DiscardMessage() {
  DropDialog();
  // A rebuild asked for by the dropped dialog must not carry over to the next message.
  rebuildPending = false;
  PlatformSystemMessenger::DiscardMessage();
  if (_activeModal) SetMenuInputBlocked(wasSystemBlocked);
}

void CorePlatformEvents::OnDialogLostFocus() {
  // Only marks the work: the dialog is replaced in Update, not inside its own focus callback.
  if (_activeModal) rebuildPending = true;
}

void CorePlatformEvents::OnMainUserState(bool effect) {
  BasePlatformManager* manager = BasePlatformManager::Instance();
  // Nothing to report when a user joined, or when the id is below 0 and so names no main user.
  if (!manager || manager->MainUserID() < 0 || effect) return;
  const Ref<Stack> stack = Stack::Instance();
  // No message while the meta state, the title screen's parent, is active. Without a state stack
  // this test is passed over and the message is shown.
  if (stack && stack->stateMeta && stack->stateMeta->IsActive()) return;
  manager->ShowSystemMessageOK(Localization::Translate("SYSTEM/USER/MAIN_LOST"),
                               {this, &Self::SignoutOkButton});
}

void CorePlatformEvents::SignoutOkButton() {
  const BasePlatformManager* manager = BasePlatformManager::Instance();
  // The user may have signed in again while the dialog was open, and then stays where they are.
  if (manager && !manager->MainUserSignedIn()) CorePlatformUtils::ForcePrimUserOut();
}

}  // namespace skerwind
