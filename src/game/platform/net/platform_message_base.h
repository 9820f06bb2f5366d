#pragma once

#include "game/platform/data/platform_data_wrapper.h"

namespace skerwind {

enum class MessageTypes : uint32_t {
  UNKNOWN,
  GAMEINVITE,
  BEENKICKED,
  VOICECHAT_DATA,
  VOICECHAT_END,
  USER_MESSAGE,
  LOBBY_HOST_MESSAGE,
  LOBBY_CLIENT_MESSAGE,
  LOBBY_USER_MESSAGE,
  IP_REQUEST,
  IP_RESULT,
  PING,
  PONG,
  DEBUG,
};

/// A message between players. Its kind is the stream's flag, and its body begins with an id that
/// names the sender when the connection cannot.
class PlatformMessageBase : public PlatformDataWrapper {
 public:
  MessageTypes MessageType() const { return static_cast<MessageTypes>(Flag()); }
  /// Throws `std::overflow_error` for a kind that does not fit in a byte.
  void SetMessageType(MessageTypes type);

  void SetFallbackID(uint64_t id) { Change(fallbackID, id); }

  /// Moves the reader of a received message to the concrete record's first field.
  static void SetToAfterFallbackID(DataReader* reader);
  /// 0 when the message is too short to hold one.
  static uint64_t ReadFallbackID(ByteSpan message);

 protected:
  void Serialize(DataWriter& writer) override;
  void Deserialize(DataReader& reader) override;

 private:
  uint64_t fallbackID = 0;
};

}  // namespace skerwind
