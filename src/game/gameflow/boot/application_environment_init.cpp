#include "game/gameflow/boot/application_environment_init.h"

#include "engine/core/log.h"
#include "engine/gfx/screen.h"

namespace skerwind::ApplicationEnvironmentInit {

void Init(std::span<const std::string> commandLine) {
  // Our log carries no stack traces, and failed assertions throw in every build already.
  Screen::maySleep = false;
  std::string line = "Command Line Arguments";
  for (const std::string& argument : commandLine) line += " " + argument;
  Log::Info("{}", line);
}

}  // namespace skerwind::ApplicationEnvironmentInit
