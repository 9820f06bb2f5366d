// Asks git which revision the sources stand at, for the developer's corner text, and writes the
// answer as a data asset. Without git each text is empty and each question warns once. The file
// is only rewritten when the answer changed, so that a build with no new commit bakes nothing.
//
//     bake-revision build/baked/data/SourceRevision.yaml PROJECT_FOLDER

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/devtools/git_commands.h"
#include "game/devtools/source_revision.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fmt::print(stderr, "usage: bake-revision OUTPUT.yaml PROJECT_FOLDER\n");
    return 2;
  }
  const std::filesystem::path output = argv[1];
  skerwind::GitCommands::SetWorkingDir(argv[2]);
  const std::string yaml = skerwind::SourceRevision::ToYaml(skerwind::SourceRevision::Query());
  std::ifstream old(output, std::ios::binary);
  if (old && std::string(std::istreambuf_iterator<char>(old), {}) == yaml) return 0;
  old.close();
  std::filesystem::create_directories(output.parent_path());
  const std::filesystem::path written = output.string() + ".new";
  {
    std::ofstream file(written, std::ios::binary | std::ios::trunc);
    file << yaml;
    if (!file.flush()) {
      fmt::print(stderr, "bake-revision: cannot write {}\n", written.string());
      return 1;
    }
  }
  std::filesystem::rename(written, output);
  return 0;
}
