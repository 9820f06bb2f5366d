#pragma once

#include <string>

#include "engine/host/net/network_message.h"
#include "game/platform/core/online_types.h"

namespace skerwind {

/// Lobby GUIDs in network messages, and as the 64-bit lobby ids of platforms that have those.
namespace Lobby {

/// A lobby-data key for platform code.
inline const std::string LobbyDataUpdateFlag = "LOBBY_UPDATE";

/// The 16 bytes of the GUID, in its own layout.
void Serialize(NetworkWriter& writer, const LobbyId& lobbyID);
/// Too few bytes read as zeros.
LobbyId Deserialize(NetworkReader& reader);

/// The id in bytes 8 to 15, most significant first; the rest zero.
LobbyId UlongToGuid(uint64_t lobbyID);
/// Bytes 8 to 15 as an id; bytes 0 to 7 are ignored.
uint64_t GuidToUlong(const LobbyId& lobbyID);

}  // namespace Lobby
}  // namespace skerwind
