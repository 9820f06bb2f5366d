#pragma once

#include <deque>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/shared_event.h"
#include "game/prelude.h"

namespace skerwind {

/// The platform's modal messages: it queues them, keeps one active at a time and carries out the
/// answers. A subclass draws them.
class PlatformSystemMessenger : public Component {
 public:
  REFLECT(PlatformSystemMessenger, Component);

  struct MessageInfo {
    bool HasOptionB() const { return !optionBText.empty(); }

    std::string messageBody;  ///< Already translated.
    std::string optionAText;
    Action<> optionAAction;
    std::string optionBText;
    Action<> optionBAction;
  };

  static constexpr int kNoOption = -1;
  static constexpr int kOptionA = 0;
  static constexpr int kOptionB = 1;

  /// A message became active (true) or was discarded.
  static inline SharedEvent<bool> OnMessageChange;

  // The answers' labels, read when a message is made.
  static inline std::string SYSTEM_MESSAGE_YES = "YES";
  static inline std::string SYSTEM_MESSAGE_NO = "NO";
  static inline std::string SYSTEM_MESSAGE_OK = "OK";

  void ShowYESNO(std::string body, Action<> yes, Action<> no);
  void ShowOK(std::string body, Action<> action);
  /// Queues the message, and shows it at once when none is active.
  void ShowMessage(MessageInfo newMessage);

  /// Records the answer to the active message, which is carried out in the manager's next update.
  /// The first answer wins.
  void ActivateOption(int option);

  bool ShowingMessage() const { return activeMessage.has_value(); }
  const std::optional<MessageInfo>& ActiveMessage() const { return activeMessage; }
  /// How many messages wait behind the active one.
  int WiatingMessage() const { return waitingMessages.size(); }

 protected:
  /// Makes the next waiting message active, if there is one.
  virtual void ShowMessage();
  /// Ends the active message and shows the next.
  virtual void DiscardMessage();

 private:
  void DoAction();

  std::deque<MessageInfo> waitingMessages;
  std::optional<MessageInfo> activeMessage;
  int optionChosen = kNoOption;
};

}  // namespace skerwind
