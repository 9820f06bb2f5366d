#pragma once

#include "game/prelude.h"

namespace skerwind {

/// Where requests about the system's pointer go. The game leaves that pointer as it is, so none of
/// them has an effect.
class CursorWrapper {
 public:
  static void BlockVisibility(const void* requester) {}
  static void UnblockVisibility(const void* requester) {}
};

}  // namespace skerwind
