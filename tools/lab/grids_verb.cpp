/*
 * Searches each shooter's trajectory grid again and writes the cells back into a YAML content
 * file, or compares them with those stored there. The file is read whole and cut into documents;
 * each keeps the text before its baked part, and the rest is printed afresh. The same fresh lines
 * serve both uses: they are compared with the old ones to count stale documents, and joined into
 * the new file.
 */
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/content/assets.h"
#include "engine/content/content.h"
#include "engine/core/clone.h"
#include "engine/core/lifetime.h"
#include "engine/core/world.h"
#include "game/units/ranged/trajectory_utility.h"
#include "lab/verb.h"

namespace lab {
namespace {

using namespace engine;
using skerwind::TrajectoryUtility;

constexpr std::string_view kGridsFile = "templates/units/ranged/grids.yaml";
// Where the baked part of a document begins. `BakedLines` writes it and `BakeGrids` searches for
// it, so the two must agree to the letter, indentation included.
constexpr std::string_view kBakedMark = "    maxValidRadius:";

std::string Vec(Vec2 v) { return fmt::format("[{}, {}]", v.x, v.y); }

/// The searched cells of one grid, as the lines that end its document.
std::string BakedLines(const TrajectoryUtility& grid) {
  std::string out = fmt::format("{} {}\n    trajectories:\n", kBakedMark, grid.maxValidRadius);
  for (const TrajectoryUtility::Trajectory& cell : grid.trajectories) {
    const skerwind::Attributes& a = cell.attributes;
    out += fmt::format(
        "      - {{end: [{}, {}, {}], attributes: {{startVelocity: {}, impactVelocity: {}, "
        "highPoint: {}, midPoint: {}, impactTime: {}, validity: {}}}}}\n",
        cell.end.x, cell.end.y, cell.end.z, Vec(a.startVelocity), Vec(a.impactVelocity),
        Vec(a.highPoint), Vec(a.midPoint), a.impactTime, a.validity);
  }
  return out;
}

/// The document's own name line, "name: X".
std::string NameOf(const std::string& document) {
  // Only a line that starts with the key counts, so an indented name deeper down is passed over.
  // "name: X" gives "X", and a document without such a line gives an empty string.
  std::istringstream lines(document);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("name: ")) return line.substr(6);
  }
  return {};
}

int BakeGrids(std::span<const std::string> arguments) {
  bool check = false;
  for (OptionReader options(arguments); options.Next();) {
    if (options.argument() == "--check") {
      check = true;
    } else {
      options.Unknown();
    }
  }
  Content::EnsureMounted();
  const std::filesystem::path path = Content::DefaultFolder() / kGridsFile;
  std::ifstream in(path);
  if (!in) throw std::runtime_error(fmt::format("cannot read {}", path.string()));
  std::stringstream whole;
  whole << in.rdbuf();
  const std::string text = whole.str();

  // Each document keeps its hand-written head; the searched cells after it are made anew.
  std::string result;
  int stale = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\n---\n", start);
    // The piece takes in the line break but not the dashes, which then open the next piece. In
    // "a\n---\nb" the match is at 1, `end` becomes 2, and the next piece is "---\nb".
    end = end == std::string::npos ? text.size() : end + 1;
    std::string document = text.substr(start, end - start);
    const bool separator = document.starts_with("---\n");
    if (separator) document.erase(0, 4);
    const size_t baked = document.find(std::string("\n") + std::string(kBakedMark));
    const std::string head = baked == std::string::npos ? document : document.substr(0, baked + 1);
    const std::string name = NameOf(head);
    std::string lines;
    // Without a name there is no template to search with, so no cells are made.
    if (!name.empty()) {
      const Ref<SceneObject> copy = Instantiate(Assets::Template<SceneObject>(name));
      const Ref<TrajectoryUtility> grid = copy->GetComponent<TrajectoryUtility>();
      // Cells that the copy brought along are cleared before the search.
      grid->trajectories.clear();
      grid->Build();
      lines = BakedLines(*grid);
      fmt::print("{}: {} cells, reach {}\n", name, grid->trajectories.size(), grid->maxValidRadius);
      DestroyNow(copy);
      const std::string before = baked == std::string::npos ? "" : document.substr(baked + 1);
      // A comparison of plain text: one changed digit makes a document stale, and so does having
      // no baked part yet.
      if (before != lines) ++stale;
    }
    result += (separator ? "---\n" : "") + head + lines;
    start = end;
  }
  World::Reset();
  // The check returns before the file is opened for writing, so it leaves the stored grids as they
  // are.
  if (check) {
    fmt::print("{}\n",
               stale == 0 ? "the stored grids are up to date" : "the stored grids are stale");
    return stale == 0 ? 0 : 1;
  }
  std::ofstream(path) << result;
  fmt::print("wrote {}\n", path.string());
  return 0;
}

const RegisterVerb kVerb(
    {"grids", "[--check]",
     "Searches the shooters' trajectory grids and stores their cells in the content, where the "
     "game reads them. With --check it only says whether the stored cells are still those the "
     "search finds.",
     BakeGrids});

}  // namespace
}  // namespace lab
