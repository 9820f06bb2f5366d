#include "engine/host/native_entry.h"

#include <fmt/format.h>

namespace engine {

void* NativeEntry::Address() {
  // Nothing here loads libraries of another operating system, so the search always ends empty.
  if (!address) {
    throw NotSupportedError(
        fmt::format("Unable to find an entry point named '{}' in '{}'", entry, library));
  }
  return address;
}

}  // namespace engine
