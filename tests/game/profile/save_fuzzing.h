#pragma once

#include "engine/core/bytes.h"

namespace skerwind {

/// Reads the bytes as each of the game's files in turn, with every step that follows a load. Each
/// read must be refused with an exception, or give a record that saves and reads back again;
/// anything else, a crash included, is a fault.
void ReadAsEverySave(engine::ByteSpan bytes);

}  // namespace skerwind
