#include <algorithm>
#include <fstream>

#include "engine/serial/serializer.h"
#include "game/profile/records/campaign_save.h"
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
};

int ParseInt(const std::string& text, std::string_view what) {
  try {
    size_t used = 0;
    const long long value = std::stoll(text, &used, 0);
    if (used == text.size()) return static_cast<int>(static_cast<uint32_t>(value));
  } catch (const std::exception&) {
  }
  throw UsageError(fmt::format("{} must be a whole number, not '{}'", what, text));
}

Options ParseOptions(std::vector<std::string>& arguments) {
  Options options;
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
    } else {
      throw UsageError(fmt::format("unknown option '{}'", key));
    }
  }
  if (!seedGiven) throw UsageError("campaigns needs a --seed");
  return options;
}

void WriteSave(const std::filesystem::path& folder, int slot, CampaignSave& save) {
  std::filesystem::create_directories(folder);
  const Bytes bytes = Serialize(save);
  std::ofstream file(folder / CampaignSave::FileNameGen(slot), std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  if (!file) Fail("cannot write a save into {}", folder.string());
}

int MakeCampaigns(std::span<const std::string> given) {
  std::vector<std::string> arguments(given.begin(), given.end());
  const HostOptions host = TakeHostOptions(arguments);
  const Options options = ParseOptions(arguments);

  GameSession session(host,
                      options.sheet.empty() ? GameSession::Drawing::Off : GameSession::Drawing::On);
  CampaignMaker maker;
  bool sound = true;
  for (int i = 0; i < options.count; ++i) {
    // Every 32-bit seed is a campaign; the run wraps around past the last.
    const int seed =
        static_cast<int>(static_cast<uint32_t>(options.seed) + static_cast<uint32_t>(i));
    const CampaignReport report = maker.Make(seed, options.difficulty);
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
        .Add("ms", std::round(report.ms * 10) / 10)
        .Add("digest", fmt::format("{:016x}", report.digest));
    if (!report.faults.empty()) {
      std::string faults = "[";
      for (const std::string& fault : report.faults) {
        faults += (faults.size() > 1 ? "," : "") + JsonLine::Quote(fault);
      }
      line.AddRaw("faults", faults + "]");
      sound = false;
    }
    line.Print();
    if (!options.sheet.empty() && i == options.count - 1)
      DrawCampaignSheet(*report.save, options.sheet);
  }
  const int code = session.Finish();
  return sound ? code : 1;
}

const RegisterVerb kVerb(
    {"campaigns",
     "--seed S [--count N] [--difficulty easy|normal|hard|veryhard] [--save DIR] [--sheet "
     "FILE.png]",
     R"(Makes N new campaigns from the seeds S, S + 1 and on, through the campaign manager, and
prints for each its seed, difficulty, levels, whether the end is reachable, the levels that
give heroes, items and checkpoints, the coins, the milliseconds it took and its digest. A
campaign that cannot be played lists its faults, and fails the verb. --save leaves each
campaign's save file in DIR, and --sheet draws the last one's map with its rewards: hero
levels rust, item levels gold, checkpoints linen, Eldorados gold all over.)",
     MakeCampaigns});

}  // namespace
}  // namespace lab
