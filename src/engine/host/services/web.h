#pragma once

#include <string_view>

#include "engine/core/bytes.h"

/// Stands in for the browser and for downloads. The game never reaches the network through it.
namespace engine::Web {

/// Writes the address to the log.
void OpenAddress(std::string_view address);

/// The bytes behind a "file://" address. Throws for a missing file and for any other address.
Bytes Download(std::string_view address);

}  // namespace engine::Web
