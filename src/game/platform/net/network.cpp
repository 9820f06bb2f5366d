/*
 * Keeps one loaded configuration record and answers queries about its three channels and its
 * session template from it. NetworkSetup fills the record and every getter reads it through Held,
 * so calls made before a record is loaded get null, 0 or false.
 */
#include "game/platform/net/network.h"

#include "game/platform/databases/platform_database.h"

namespace skerwind::Network {
namespace {

// The pointers that the template getters return lead into this record, so fetch them again after
// NetworkSetup.
Ref<PlatformNetworkDatabase> ratingInfomation;

const PlatformNetworkDatabase::XboxInfo* Held() {
  return ratingInfomation ? &ratingInfomation->XboxNetwork : nullptr;
}

// Takes member pointers so that one test serves all three channels. A channel needs both parts: a
// non-empty template with port 0 is inactive, though its template getter still returns the string.
bool Active(const std::string PlatformNetworkDatabase::XboxInfo::* channelTemplate,
            int PlatformNetworkDatabase::XboxInfo::* port) {
  const auto* info = Held();
  return info && !(info->*channelTemplate).empty() && info->*port > 0;
}

}  // namespace

void NetworkSetup(std::string_view databaseLocation) {
  ratingInfomation =
      LoadDatabase<PlatformNetworkDatabase>(databaseLocation, "Platform/NetworkData");
}

bool XboxTCPActive() {
  return Active(&PlatformNetworkDatabase::XboxInfo::TCPTemplate,
                &PlatformNetworkDatabase::XboxInfo::TCPPort);
}
bool XboxUDPActive() {
  return Active(&PlatformNetworkDatabase::XboxInfo::UDPTemplate,
                &PlatformNetworkDatabase::XboxInfo::UDPPort);
}
bool XboxChatActive() {
  return Active(&PlatformNetworkDatabase::XboxInfo::ChatTemplate,
                &PlatformNetworkDatabase::XboxInfo::ChatPort);
}

const std::string* XboxTCPTemplate() { return Held() ? &Held()->TCPTemplate : nullptr; }
const std::string* XboxUDPTemplate() { return Held() ? &Held()->UDPTemplate : nullptr; }
const std::string* XboxChatTemplate() { return Held() ? &Held()->ChatTemplate : nullptr; }
const std::string* XboxSessionTemplateName() {
  return Held() ? &Held()->SessionTemplateName : nullptr;
}
int XboxTCPPort() { return Held() ? Held()->TCPPort : 0; }
int XboxUDPPort() { return Held() ? Held()->UDPPort : 0; }
int XboxChatPort() { return Held() ? Held()->ChatPort : 0; }

}  // namespace skerwind::Network
