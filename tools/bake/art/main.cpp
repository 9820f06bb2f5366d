// Bakes the SVG drawings below one folder into sprite atlases below another, or only reads them
// all for the content checker.
#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "atlas.h"

namespace art {
namespace {

namespace fs = std::filesystem;

// Kept in each target folder beside its atlases; a bake skips the folder while the text in it
// still matches.
constexpr const char* kFingerprintFile = "sources.fingerprint";

// A file that is missing or can't be opened reads as an empty string, without an error. BakeFolder
// leans on this for a folder not baked yet, since a fingerprint is never empty.
std::string ReadFile(const fs::path& file) {
  std::ostringstream text;
  text << std::ifstream(file, std::ios::binary).rdbuf();
  return text.str();
}

/// The drawings that lie directly in each folder, sorted, by the folder's path below `source`.
std::map<fs::path, std::vector<fs::path>> FindDrawings(const fs::path& source) {
  std::map<fs::path, std::vector<fs::path>> folders;
  if (!fs::exists(source)) return folders;
  for (const fs::path& file : fs::recursive_directory_iterator(source)) {
    if (file.extension() != ".svg") continue;
    const fs::path folder = file.lexically_relative(source).parent_path();
    // A drawing straight in `source` has an empty relative folder, which would leave its shared
    // atlas without a name.
    if (folder.empty()) throw std::runtime_error(file.string() + ": must lie in a folder");
    folders[folder].push_back(file);
  }
  // Directory iteration has no fixed order; sorting keeps the fingerprint, and the order in which
  // pictures reach a shared atlas, the same from run to run.
  for (auto& [folder, files] : folders) std::ranges::sort(files);
  return folders;
}

/// Changes when a drawing or the baker itself does.
std::string Fingerprint(const std::vector<fs::path>& files) {
  // Hashes the running executable, once per process, so that a changed baker no longer matches the
  // old fingerprints and bakes the folders again.
  static const size_t baker = std::hash<std::string>{}(ReadFile("/proc/self/exe"));
  std::string sources;
  for (const fs::path& file : files) sources += file.filename().string() + ReadFile(file);
  return fmt::format("{:x} {:x}\n", baker, std::hash<std::string>{}(sources));
}

void RemoveFilesIn(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) fs::remove(entry);
  }
}

void BakeFolder(const fs::path& folder, const std::vector<fs::path>& files,
                const fs::path& target) {
  const std::string fingerprint = Fingerprint(files);
  if (ReadFile(target / folder / kFingerprintFile) == fingerprint) return;
  fs::create_directories(target / folder);
  // This also removes the old fingerprint, so if a later step throws, the next run bakes this
  // folder again instead of skipping it half done.
  RemoveFilesIn(target / folder);

  Drawing shared;
  for (const fs::path& file : files) {
    const std::string name = folder / file.stem();
    Drawing drawing = LoadDrawing(file, name);
    if (drawing.ownTexture) {
      WriteAtlas(drawing, name, target / name);
    } else {
      std::ranges::move(drawing.pictures, std::back_inserter(shared.pictures));
    }
  }
  if (!shared.pictures.empty()) WriteAtlas(shared, folder, target / folder / "_shared");
  std::ofstream(target / folder / kFingerprintFile) << fingerprint;
}

void Bake(const fs::path& source, const fs::path& target) {
  const auto folders = FindDrawings(source);
  fs::create_directories(target);
  for (const auto& entry : fs::recursive_directory_iterator(target)) {
    // Judged by the path below `target`: with drawings only in a/b, files left in a are removed,
    // while a/b is left to BakeFolder. The emptied folders themselves stay.
    const bool stale = !folders.contains(entry.path().lexically_relative(target));
    if (entry.is_directory() && stale) RemoveFilesIn(entry);
  }
  for (const auto& [folder, files] : folders) BakeFolder(folder, files, target);
}

/// Reads and draws every drawing as a bake would, and writes nothing. Prints a line for each
/// fault, the file first; false when there was one.
bool Check(const fs::path& source) {
  std::map<fs::path, std::vector<fs::path>> drawings;
  try {
    // A misplaced drawing ends the check here, as there is no full list to go through; a fault in
    // one drawing below doesn't stop the others.
    drawings = FindDrawings(source);
  } catch (const std::exception& error) {
    fmt::print("{}\n", error.what());
    return false;
  }
  bool whole = true;
  for (const auto& [folder, files] : drawings) {
    for (const fs::path& file : files) {
      try {
        LoadDrawing(file, folder / file.stem());
      } catch (const std::exception& error) {
        fmt::print("{}\n", error.what());
        whole = false;
      }
    }
  }
  return whole;
}

}  // namespace
}  // namespace art

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string_view(argv[1]) == "--check";
  if (argc != 3) {
    fmt::print(
        stderr,
        "usage: bake-art SOURCE_FOLDER TARGET_FOLDER\n       bake-art --check SOURCE_FOLDER\n");
    return 2;
  }
  try {
    // Faults found and a failed bake both exit with 1; 2 is kept for wrong usage.
    if (check) return art::Check(argv[2]) ? 0 : 1;
    art::Bake(argv[1], argv[2]);
    return 0;
  } catch (const std::exception& error) {
    fmt::print(stderr, "bake-art: {}\n", error.what());
    return 1;
  }
}
