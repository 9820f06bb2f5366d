#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/campaign/campaign_prefs.h"

namespace skerwind {
class CampaignSave;
}

namespace lab {

/// What one new campaign came to.
struct CampaignReport {
  int seed = 0;
  skerwind::Difficulty difficulty = skerwind::Difficulty::Normal;
  int levels = 0;
  bool endReachable = false;
  int heroes = 0;       ///< Levels that give a hero.
  int items = 0;        ///< Levels that give an item.
  int checkpoints = 0;  ///< Levels that hold one.
  int coins = 0;        ///< The coin targets together.
  double ms = 0;        ///< Of real time, from the request to the built map.
  std::uint64_t digest = 0;
  /// What makes it unplayable: a level out of reach, one without raiders or tiles, a beach that
  /// its island cannot offer, coins that do not add up.
  std::vector<std::string> faults;
  std::shared_ptr<skerwind::CampaignSave> save;
};

/// Makes campaigns through the campaign manager, as a new game does, and takes each down again.
/// It brings in the manager and the level assignment itself when no loaded scene holds them.
class CampaignMaker {
 public:
  CampaignMaker();

  /// `betweenFrames` runs after every frame, as the loading screen does.
  CampaignReport Make(int seed, skerwind::Difficulty difficulty,
                      const std::function<void()>& betweenFrames = {});
  /// Builds the map again from a save, as a load does, and gives its digest.
  std::uint64_t Load(std::shared_ptr<skerwind::CampaignSave> save);

 private:
  void Run(std::shared_ptr<skerwind::CampaignSave> save, bool isNew,
           const std::function<void()>& betweenFrames);
};

/// Everything that the seed decided, and nothing of when it was made.
std::uint64_t CampaignDigest(const skerwind::CampaignSave& save);

/// The map of islands and links, with each level's reward marked, as a picture.
void DrawCampaignSheet(const skerwind::CampaignSave& save, const std::filesystem::path& file);

std::string DifficultyName(skerwind::Difficulty difficulty);
/// Throws a `UsageError` for a word that names none.
skerwind::Difficulty ParseDifficulty(const std::string& word);

}  // namespace lab
