#pragma once

#include <string>
#include <string_view>

#include "game/platform/databases/platform_network_database.h"

namespace skerwind {

/// The network configuration, for a platform with lobbies and channels. Without a loaded record
/// every channel is inactive, every template null and every port 0.
namespace Network {

/// Loads the record at `databaseLocation`, or at "Platform/NetworkData" when that is empty, and
/// replaces the one held.
void NetworkSetup(std::string_view databaseLocation);

bool XboxTCPActive();
bool XboxUDPActive();
bool XboxChatActive();
const std::string* XboxTCPTemplate();
const std::string* XboxUDPTemplate();
const std::string* XboxChatTemplate();
const std::string* XboxSessionTemplateName();
int XboxTCPPort();
int XboxUDPPort();
int XboxChatPort();

}  // namespace Network
}  // namespace skerwind
