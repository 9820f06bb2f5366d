#pragma once

#include <filesystem>
#include <string>

namespace skerwind {

/// Asks the version-control program about the revision that the game's sources stand at. Never
/// fails outward: where git is missing or refuses, a query logs a warning and gives empty text.
class GitCommands {
 public:
  /// Where the queries run: the project's folder, the content folder's parent.
  static std::filesystem::path WorkingDir();
  /// Runs git in a test's folder instead; empty for the project's.
  static void SetWorkingDir(std::filesystem::path folder);
  /// The program that is run; tests name one that does not exist.
  static inline std::string program = "git";

  /// git's output for `args`, words split at spaces, its lines joined by newlines and with no
  /// newline at the end.
  static std::string Run(const std::string& args);

  static std::string GetHeadRevisionShortHash() { return Run("rev-parse --short HEAD"); }
  /// The committer date, as "2026-12-29 22:54:21 +0000".
  static std::string GetHeadRevisionDate() { return Run("show -s --format=%ci"); }
  static std::string GetCurrentBranchName() { return Run("rev-parse --abbrev-ref HEAD"); }

 private:
  static inline std::filesystem::path workingDir;
};

}  // namespace skerwind
