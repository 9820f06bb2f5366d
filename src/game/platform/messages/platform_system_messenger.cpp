#include "game/platform/messages/platform_system_messenger.h"

#include "engine/core/log.h"
#include "game/platform/core/base_platform_manager.h"

namespace skerwind {

DECLARE(PlatformSystemMessenger) { OPERATIONS(ActivateOption); }

void PlatformSystemMessenger::ShowYESNO(std::string body, Action<> yes, Action<> no) {
  ShowMessage(
      {std::move(body), SYSTEM_MESSAGE_YES, std::move(yes), SYSTEM_MESSAGE_NO, std::move(no)});
}

void PlatformSystemMessenger::ShowOK(std::string body, Action<> action) {
  ShowMessage({std::move(body), SYSTEM_MESSAGE_OK, std::move(action)});
}

void PlatformSystemMessenger::ShowMessage(MessageInfo newMessage) {
  waitingMessages.push_back(std::move(newMessage));
  if (!activeMessage) ShowMessage();
}

void PlatformSystemMessenger::ShowMessage() {
  if (waitingMessages.empty()) return;
  activeMessage = std::move(waitingMessages.front());
  waitingMessages.pop_front();
  // The log keeps what the player was told, for whoever reads it after a fault.
  Log::Info("The player reads: {}", activeMessage->messageBody);
  OnMessageChange(true);
}

void PlatformSystemMessenger::ActivateOption(int option) {
  if (!activeMessage || optionChosen != kNoOption) return;
  optionChosen = option;
  BasePlatformManager::AddToNextUpdate({this, &PlatformSystemMessenger::DoAction});
}

void PlatformSystemMessenger::DoAction() {
  if (!activeMessage) return;
  const bool second = optionChosen != kOptionA && activeMessage->HasOptionB();
  // A message that outlived a failing action could never be answered again.
  Guarded("the answer to a system message",
          second ? activeMessage->optionBAction : activeMessage->optionAAction);
  DiscardMessage();
}

void PlatformSystemMessenger::DiscardMessage() {
  optionChosen = kNoOption;
  if (std::exchange(activeMessage, std::nullopt)) OnMessageChange(false);
  if (!activeMessage && !waitingMessages.empty()) ShowMessage();
}

}  // namespace skerwind
