#pragma once

#include <string>

namespace engine {

/// How a console's save-data screen files and presents one saved file.
struct ConsoleSaveSlot {
  std::string directoryName;
  std::string fileName;
  std::string title;
  std::string newTitle;
  std::string subTitle;
  std::string detail;
  std::string iconPath;
};

}  // namespace engine
