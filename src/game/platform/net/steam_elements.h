#pragma once

#include <cstdint>

#include "engine/host/net/steam_service.h"
#include "game/prelude.h"

namespace skerwind {

/// The channels of the game server's peer-to-peer messages.
namespace SteamElements {

using SteamId = engine::SteamService::SteamId;

inline constexpr int32_t MaxTicketSize = 1300;  ///< Nothing reads it.
inline constexpr int32_t ClientChannel = 1;     ///< Messages to clients.
inline constexpr int32_t ServerChannel = 2;     ///< Messages to game servers.
inline constexpr int32_t VoiceChannel = 3;      ///< Nothing reads it.

/// The server channel for a game server's account, the client channel for anyone else.
inline int32_t GetChannel(SteamId steamID) {
  return engine::SteamService::IsGameServerAccount(steamID) ? ServerChannel : ClientChannel;
}

}  // namespace SteamElements
}  // namespace skerwind
