#pragma once

#include <array>
#include <cstdint>

#include "game/platform/core/base_user_info.h"

namespace skerwind {

enum class TryOnlineResult { PASS, FAIL, CHECKING };

enum class LOBBY_TYPE { PUBLIC, PRIVATE, FRIENDS_ONLY };

/// Why a lobby could not be made or joined.
enum class ErrorCode {
  LOBBY_CONNECTION_FAILED,
  LOBBY_CREATE_UNSUPPORTED_TYPE,
  LOBBY_CREATE_INVALID,
  LOBBY_CREATE_UNKNOWN,
  LOBBY_JOIN_INVALID,
  LOBBY_JOIN_UNKNOWN,
  UNKNOWN,
};

/// A GUID; all zeros means no lobby.
using LobbyId = std::array<uint8_t, 16>;

struct LobbyInformation {
  void Blank() {
    *this = {};
    host.Blank();
  }

  BaseUserInfo host;
  uint32_t maxSlots = 0;
  LOBBY_TYPE lobbyType = LOBBY_TYPE::PUBLIC;
};

}  // namespace skerwind
