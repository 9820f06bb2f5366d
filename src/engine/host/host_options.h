#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// The command-line options that the game and the lab share.
struct HostOptions {
  static constexpr const char* kUsage =
      "  --device desktop|phone|tablet   play as that device; on the last two the mouse is a "
      "finger\n"
      "  --data-dir DIR                  keep saves and settings in DIR\n";

  /// Takes these options out of `arguments` and leaves the rest. Throws `std::invalid_argument`
  /// for one that lacks its value or has a wrong one.
  static HostOptions Take(std::vector<std::string>& arguments);

  /// Call it before the game starts.
  void Apply() const;

  std::string device = "desktop";
  std::filesystem::path dataFolder;  ///< Empty for the default.
};

}  // namespace engine
