/*
 * Declares the Xbox settings as the network asset's one field.
 */
#include "game/platform/databases/platform_network_database.h"

namespace skerwind {

DECLARE(PlatformNetworkDatabase) { FIELDS(XboxNetwork); }

}  // namespace skerwind
