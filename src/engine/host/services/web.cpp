#include "engine/host/services/web.h"

#include "engine/core/log.h"
#include "engine/host/file_system.h"

namespace engine::Web {

void OpenAddress(std::string_view address) { Log::Info("Open in a browser: {}", address); }

Bytes Download(std::string_view address) {
  constexpr std::string_view kScheme = "file://";
  if (address.starts_with(kScheme)) {
    if (auto bytes = FileSystem::Read(address.substr(kScheme.size()))) return std::move(*bytes);
  }
  Fail("cannot download '{}'", address);
}

}  // namespace engine::Web
