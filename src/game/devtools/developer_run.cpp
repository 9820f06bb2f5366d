#include "game/devtools/developer_run.h"

#include <algorithm>

#include "game/devtools/console/dev_console_view.h"
#include "game/gameflow/boot/application_environment_init.h"

namespace skerwind {

bool DeveloperRun::IsOn() {
  return std::ranges::count(ApplicationEnvironmentInit::CommandLine(), "--dev") > 0;
}

void DeveloperRun::Start() { DevConsoleView::Start(); }

}  // namespace skerwind
