/*
 * The `campaigns` verb: makes a run of campaigns from consecutive seeds and prints one JSON line
 * for each, with its faults if it has some. For each seed it makes the campaign, writes the save
 * if asked, and with `--map` inspects the built map, builds it again from the save and compares
 * the two. It relies on the manager keeping the last campaign made, so the steps on the map must
 * keep their order. A fault does not stop the run, but makes the verb return 1.
 */
#include <algorithm>
#include <fstream>

#include "engine/math/hash.h"
#include "engine/serial/serializer.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/profile/records/campaign_save.h"
#include "lab/campaign_map.h"
#include "lab/campaigns.h"
#include "lab/game_session.h"
#include "lab/json_line.h"
#include "lab/verb.h"

namespace lab {
namespace {

using namespace skerwind;

struct Options {
  int seed = 0;
  int count = 1;
  Difficulty difficulty = Difficulty::Normal;
  std::filesystem::path saveFolder;
  std::filesystem::path sheet;
  bool map = false;
  std::filesystem::path shots;
};

int ParseInt(const std::string& text, std::string_view what) {
  try {
    size_t used = 0;
    // Base 0 lets the prefix choose: "0x10" is 16 and "010" is 8. The conversion stops at the
    // first character that does not fit, so `used` is checked to refuse "12abc".
    const long long value = std::stoll(text, &used, 0);
    // The way through `uint32_t` lets a seed be written without a sign too: 4294967295 and -1 give
    // the same seed.
    if (used == text.size()) return static_cast<int>(static_cast<uint32_t>(value));
  } catch (const std::exception&) {
  }
  throw UsageError(fmt::format("{} must be a whole number, not '{}'", what, text));
}

Options ParseOptions(std::vector<std::string>& arguments) {
  Options options;
  // The one option without a value is taken out first, since the loop below reads the rest as
  // pairs of a name and a value.
  if (const auto flag = std::ranges::find(arguments, "--map"); flag != arguments.end()) {
    options.map = true;
    arguments.erase(flag);
  }
  bool seedGiven = false;
  for (size_t i = 0; i < arguments.size(); i += 2) {
    const std::string& key = arguments[i];
    if (i + 1 >= arguments.size()) throw UsageError(fmt::format("{} needs a value", key));
    const std::string& value = arguments[i + 1];
    if (key == "--seed") {
      options.seed = ParseInt(value, "the seed");
      seedGiven = true;
    } else if (key == "--count") {
      options.count = ParseInt(value, "the count");
      if (options.count < 1) throw UsageError("the count must be at least 1");
    } else if (key == "--difficulty") {
      options.difficulty = ParseDifficulty(value);
    } else if (key == "--save") {
      options.saveFolder = value;
    } else if (key == "--sheet") {
      options.sheet = value;
    } else if (key == "--shots") {
      options.shots = value;
    } else {
      throw UsageError(fmt::format("unknown option '{}'", key));
    }
  }
  if (!seedGiven) throw UsageError("campaigns needs a --seed");
  // Refused here, because the pictures are taken inside the `--map` branch and would otherwise be
  // left out without a word.
  if (!options.shots.empty() && !options.map) throw UsageError("--shots draws the map: add --map");
  return options;
}

void WriteSave(const std::filesystem::path& folder, int slot, CampaignSave& save) {
  std::filesystem::create_directories(folder);
  const Bytes bytes = Serialize(save);
  // The slot is the campaign's place in the run, starting at 0, and not its seed. A second run
  // into the same folder writes to the same names.
  std::ofstream file(folder / CampaignSave::FileNameGen(slot), std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // One check serves for opening and writing, since a write to a file that did not open also sets
  // the stream's error.
  if (!file) Fail("cannot write a save into {}", folder.string());
}

int MakeCampaigns(std::span<const std::string> given) {
  std::vector<std::string> arguments(given.begin(), given.end());
  // The host's own options are taken before `ParseOptions`, which throws for a name it does not
  // know.
  const HostOptions host = TakeHostOptions(arguments);
  const Options options = ParseOptions(arguments);

  // Drawing is switched on only for a run that makes pictures.
  const bool drawing = !options.sheet.empty() || !options.shots.empty();
  GameSession session(host, drawing ? GameSession::Drawing::On : GameSession::Drawing::Off);
  std::vector<double> mapMilliseconds;
  CampaignMaker maker;
  bool sound = true;
  for (int i = 0; i < options.count; ++i) {
    // Every 32-bit seed is a campaign; the run wraps around past the last.
    const int seed =
        static_cast<int>(static_cast<uint32_t>(options.seed) + static_cast<uint32_t>(i));
    CampaignReport report = maker.Make(seed, options.difficulty);
    if (!options.saveFolder.empty()) WriteSave(options.saveFolder, i, *report.save);
    JsonLine line;
    line.Add("seed", report.seed)
        .Add("difficulty", DifficultyName(report.difficulty))
        .Add("levels", report.levels)
        .AddRaw("endReachable", report.endReachable ? "true" : "false")
        .Add("heroes", report.heroes)
        .Add("items", report.items)
        .Add("checkpoints", report.checkpoints)
        .Add("coins", report.coins)
        .Add("ms", std::round(report.ms * 10) / 10);
    std::vector<std::string> faults = report.faults;
    if (options.map) {
      const Ref<Campaign> campaign = CampaignManager::Instance()->GetCampaign();
      // Inspected before the load below, which replaces the manager's campaign.
      const MapReport map = InspectMap(*campaign);
      faults.insert(faults.end(), map.faults.begin(), map.faults.end());
      // Built again from the save as it reads back, the map must come out the same.
      const auto loaded = Deserialize<CampaignSave>(Serialize(*report.save));
      maker.Load(loaded);
      const MapReport again = InspectMap(*CampaignManager::Instance()->GetCampaign());
      if (again.digest != map.digest) faults.push_back("the map differs after a save and a load");
      if (!options.shots.empty()) {
        // By now the manager holds the campaign built from the save, so that is the one in the
        // picture.
        ShootMap(*CampaignManager::Instance()->GetCampaign(), options.shots,
                 fmt::format("map-{}", seed));
      }
      // Only the first build's time is kept; the second one serves the comparison alone.
      mapMilliseconds.push_back(map.buildMs);
      // With `--map` the printed digest covers the map as well, so it can be compared only with
      // that of another run with `--map`.
      report.digest = HashCombine(report.digest, map.digest);
      line.Add("mapBuildMs", std::round(map.buildMs * 10) / 10)
          .Add("triangles", map.triangles)
          .Add("anchors", map.anchors);
    }
    line.Add("digest", fmt::format("{:016x}", report.digest));
    if (!faults.empty()) {
      std::string list = "[";
      // The list holds just its bracket before the first fault, so a size above 1 means that a
      // comma is due.
      for (const std::string& fault : faults) {
        list += (list.size() > 1 ? "," : "") + JsonLine::Quote(fault);
      }
      line.AddRaw("faults", list + "]");
      sound = false;
    }
    line.Print();
    if (!options.sheet.empty() && i == options.count - 1)
      DrawCampaignSheet(*report.save, options.sheet);
  }
  // The summary line comes only when at least two maps were timed.
  if (mapMilliseconds.size() > 1) {
    std::ranges::sort(mapMilliseconds);
    JsonLine()
        .Add("campaigns", static_cast<int>(mapMilliseconds.size()))
        .Add("medianMapBuildMs", std::round(mapMilliseconds[mapMilliseconds.size() / 2] * 10) / 10)
        .Add("mostMapBuildMs", std::round(mapMilliseconds.back() * 10) / 10)
        .Print();
  }
  const int code = session.Finish();
  // The session is finished in either case, and its own code counts only when no campaign had a
  // fault.
  return sound ? code : 1;
}

// This registration is the only way to `MakeCampaigns`. The usage words are separate from
// `ParseOptions`, so a new option has to be added to both.
const RegisterVerb kVerb(
    {"campaigns",
     "--seed S [--count N] [--difficulty easy|normal|hard|veryhard] [--save DIR] [--sheet "
     "FILE.png] [--map [--shots DIR]]",
     R"(Makes N new campaigns from the seeds S, S + 1 and on, through the campaign manager, and
prints for each its seed, difficulty, levels, whether the end is reachable, the levels that
give heroes, items and checkpoints, the coins, the milliseconds it took and its digest. A
campaign that cannot be played lists its faults, and fails the verb. --save leaves each
campaign's save file in DIR, and --sheet draws the last one's map with its rewards: hero
levels rust, item levels gold, checkpoints linen, Eldorados gold all over. --map checks the map that the load builds and adds to each line the
milliseconds of its steps, its triangles and frontier anchors, and folds its loops, triangles
and frontier lines into the digest; a map that breaks its rules, or comes out otherwise when
built again from the save read back, lists its faults too. The last line gives the median.
--shots draws each map from above into DIR.)",
     MakeCampaigns});

}  // namespace
}  // namespace lab
