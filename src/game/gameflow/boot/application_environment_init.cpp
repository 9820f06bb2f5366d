#include "game/gameflow/boot/application_environment_init.h"

#include "engine/core/log.h"
#include "engine/gfx/screen.h"

namespace skerwind::ApplicationEnvironmentInit {

namespace {

std::vector<std::string>& Stored() {
  static std::vector<std::string> stored;
  return stored;
}

}  // namespace

const std::vector<std::string>& CommandLine() { return Stored(); }

void Init(std::span<const std::string> commandLine) {
  Stored().assign(commandLine.begin(), commandLine.end());
  // Our log carries no stack traces, and failed assertions throw in every build already.
  Screen::maySleep = false;
  std::string line = "Command Line Arguments";
  for (const std::string& argument : commandLine) line += " " + argument;
  Log::Info("{}", line);
}

}  // namespace skerwind::ApplicationEnvironmentInit
