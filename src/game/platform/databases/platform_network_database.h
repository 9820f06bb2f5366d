#pragma once

#include <string>

#include "engine/core/asset.h"
#include "game/prelude.h"

namespace skerwind {

/// The templates and ports of the network channels that a platform with lobbies would open. No
/// platform of this game has lobbies, so nothing reads it yet; "Platform/NetworkData" holds the
/// values in use.
class PlatformNetworkDatabase : public Asset {
 public:
  REFLECT(PlatformNetworkDatabase, Asset);

  struct XboxInfo {
    REFLECT_FIELDS(XboxInfo, SessionTemplateName, TCPTemplate, UDPTemplate, TCPPort, UDPPort,
                   ChatTemplate, ChatPort);

    std::string SessionTemplateName = "LobbySessions";
    std::string TCPTemplate = "PlatformTCP";
    std::string UDPTemplate = "PlatformUDP";
    int TCPPort = 123456;  ///< Not a port: the asset gives the one in use.
    int UDPPort = 123457;
    std::string ChatTemplate = "PlatformChat";
    int ChatPort = 123458;
  };

  XboxInfo XboxNetwork;
};

}  // namespace skerwind
