#include "game/platform/net/base_post_box.h"

namespace skerwind {

std::string NameOfMessageType(uint8_t type) {
  static constexpr const char* kNames[] = {"UNKNOWN",
                                           "GAMEINVITE",
                                           "BEENKICKED",
                                           "VOICECHAT_DATA",
                                           "VOICECHAT_END",
                                           "USER_MESSAGE",
                                           "LOBBY_HOST_MESSAGE",
                                           "LOBBY_CLIENT_MESSAGE",
                                           "LOBBY_USER_MESSAGE",
                                           "IP_REQUEST",
                                           "IP_RESULT",
                                           "PING",
                                           "PONG",
                                           "DEBUG"};
  if (type < std::size(kNames)) return kNames[type];
  return fmt::to_string(type);
}

}  // namespace skerwind
