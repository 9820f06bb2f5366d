/*
 * Takes the shared options out of the command line, then applies them to the process-wide device
 * and data folder as a separate step.
 */
#include "engine/host/host_options.h"

#include "engine/gfx/screen.h"
#include "engine/host/device.h"
#include "engine/host/file_system.h"

namespace engine {
namespace {

std::optional<std::string> TakeValue(std::vector<std::string>& arguments, const std::string& name) {
  const auto option = std::ranges::find(arguments, name);
  if (option == arguments.end()) return std::nullopt;
  // The end check must come first, since `option[1]` exists only past it. A following option, as
  // in "--device --data-dir", counts as a missing value.
  if (option + 1 == arguments.end() || option[1].empty() || option[1].starts_with("--")) {
    throw std::invalid_argument(name + " needs a value");
  }
  // Copied before the erase, which invalidates `option`.
  const std::string value = option[1];
  arguments.erase(option, option + 2);
  return value;
}

}  // namespace

HostOptions HostOptions::Take(std::vector<std::string>& arguments) {
  HostOptions options;
  options.device = TakeValue(arguments, "--device").value_or(options.device);
  options.dataFolder = TakeValue(arguments, "--data-dir").value_or("");
  // Called only for its throw on an unknown name.
  Device::Named(options.device, Screen::Size());
  return options;
}

void HostOptions::Apply() const {
  Device::Current() = Device::Named(device, Screen::Size());
  FileSystem::SetPersistentFolder(dataFolder);
}

}  // namespace engine
