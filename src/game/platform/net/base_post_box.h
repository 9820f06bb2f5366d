#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "engine/core/component.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/platform/core/platform_log.h"
#include "game/platform/net/data_reader.h"
#include "game/platform/net/platform_message_base.h"
#include "game/platform/storage/thread_handler.h"

namespace skerwind {

/// The name of a message type, or its number when it has none.
std::string NameOfMessageType(uint8_t type);

/// Sends platform messages to peers and takes in theirs on a message thread of its own, which it
/// starts only when its owner asks. It answers pings and logs pongs and debug texts itself; a
/// transport derives from it to move the bytes. `Address` names a peer.
template <class Address>
class BasePostBox : public Component {
 public:
  // A transport's destructor must wait for the thread, which calls into the transport.

  /// Stamps the message with this player's id and sends it. Any thread; one send at a time for
  /// every post box of the same kind of address.
  void SendMessage(Address userID, PlatformMessageBase& message, bool reliable) {
    std::scoped_lock lock(lockSend);
    if (BasePlatformManager* manager = BasePlatformManager::Instance()) {
      message.SetFallbackID(manager->GetUserID());
    } else {
      message.SetFallbackID(0);
    }
    const DataStream::Buffer raw = message.RawMessage();
    SendNewMessage(userID, *raw, message.RawMessageSize(), reliable);
  }

  /// Sends the first `size` bytes of `message`.
  virtual void SendNewMessage(Address userID, const Bytes& message, int size, bool reliable) = 0;

  /// Whether the message thread's worker runs.
  bool RunThread() const {
    std::scoped_lock lock(lockThread);
    return messageThread && messageThread->Running();
  }

  void StartMessageThread() {
    // The thread is made outside the lock: its worker takes the lock while it holds its parts,
    // so taking them in the other order here could deadlock with another post box's worker.
    std::unique_ptr<ThreadHandler> made;
    if (std::scoped_lock lock(lockThread); !messageThread) {
      made = std::make_unique<ThreadHandler>("BasePostBox");
    }
    if (made) {
      made->AddPart(Action<>(this, &BasePostBox::SortMessages));
      made->SetRunThreadOnce(false);
      made->SetPauseThread(false);
    }
    std::scoped_lock lock(lockThread);
    if (!messageThread) messageThread = std::move(made);
    messageThread->Start();
  }

  /// The thread ends after the messages that already wait.
  void StopMessageThread() {
    std::scoped_lock lock(lockThread);
    if (messageThread) messageThread->Complete();
  }

  /// Stops the thread and spins until it has ended.
  void WaitForMessageThreadEnd() {
    bool hadThread = false;
    {
      std::scoped_lock lock(lockThread);
      hadThread = messageThread != nullptr;
    }
    StopMessageThread();
    if (!hadThread) return;
    for (;;) {
      bool running = true;
      try {
        running = RunThread();
      } catch (const std::exception&) {
        running = true;  // A failed look counts as still running.
      }
      if (!running) break;
    }
  }

  /// One turn of the message thread: every waiting message, in order.
  void SortMessages() {
    for (;;) {
      Address sender{};
      std::unique_ptr<DataReader> message;
      if (!GetMessage(sender, message)) return;
      if (!RunThread()) return;
      ParseMessage(sender, *message);
    }
  }

  /// Takes the next waiting message, if there is one.
  virtual bool GetMessage(Address& senderID, std::unique_ptr<DataReader>& message) = 0;

  /// The housekeeping messages: ping, pong and debug text.
  virtual void ParseMessage(Address senderID, DataReader& message) {
    PlatformMessageBase::SetToAfterFallbackID(&message);
    const uint8_t type = message.Flag();
    switch (static_cast<MessageTypes>(type)) {
      case MessageTypes::DEBUG: {
        const std::string text = message.ReadString();
        platform::Debug::ThreadLogWarning("[BPB] Debug Message : {0} | {1}", AddressText(senderID),
                                          text);
        break;
      }
      case MessageTypes::PONG:
        platform::Debug::ThreadLogInfo("[BPB] Pong: {0}", AddressText(senderID));
        break;
      case MessageTypes::PING:
        platform::Debug::ThreadLogInfo("[BPB] Ping: {0}", AddressText(senderID));
        if (!pongMessage) {
          pongMessage = std::make_unique<PlatformMessageBase>();
          pongMessage->SetMessageType(MessageTypes::PONG);
        }
        SendMessage(senderID, *pongMessage, false);
        break;
      default:
        platform::Debug::ThreadLogWarning("[BPB] Unkown message type: {0}",
                                          NameOfMessageType(type));
        break;
    }
  }

  /// The pong that answers every ping; made by the first.
  const PlatformMessageBase* PongMessage() const { return pongMessage.get(); }

 protected:
  static std::string AddressText(const Address& address) { return fmt::to_string(address); }

  Bytes newMessage;  ///< Kept for transports.
  std::unique_ptr<ThreadHandler> messageThread;

 private:
  inline static std::mutex lockSend;
  inline static std::recursive_mutex lockThread;
  std::unique_ptr<PlatformMessageBase> pongMessage;
};

}  // namespace skerwind
