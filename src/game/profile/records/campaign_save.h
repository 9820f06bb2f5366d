#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/serial/date_time.h"
#include "game/campaign/campaign_prefs.h"
#include "game/campaign/level_state.h"
#include "game/foundation/records/serialize_friendly_enum.h"
#include "game/heroes/hero_definition.h"
#include "game/profile/records/campaign_stats.h"
#include "game/profile/records/play_clock.h"
#include "game/profile/records/save_game_object.h"
#include "game/profile/records/saved_texture.h"
#include "game/world/environment/calendar.h"
#include "game/world/environment/weather_system.h"

namespace skerwind {

/// The whole state of one campaign.
class CampaignSave : public ISaveGameObject {
 public:
  REFLECT(CampaignSave);

  static constexpr int expectedVersion = 19;
  static constexpr float kFirstDay = 0.45f;
  /// Centuries of play; a stored time beyond it is a damaged file.
  static constexpr float kMaxDays = 100'000;
  /// A campaign starts in April and runs through one year.
  static constexpr float kFirstYear = 0.3f;

  /// "campaign-2" for slot 2.
  static std::string FileNameGen(int slot);

  CampaignSave();

  void Saw(VikingType type);
  bool HasEverSeen(VikingType type) const;

  int TimeSinceLoad() const { return WholeSecondsSince(loadTime); }
  int PlayTime() const { return savedPlayTime + TimeSinceLoad(); }
  /// The time of year follows the campaign's progress.
  Year Year2() const { return FractionComplete() + kFirstYear; }

  bool GameOver() const { return gameOverReason != GameOverReason::None; }
  bool WonGame() const { return gameOverReason == GameOverReason::Won; }
  bool LostGame() const;

  bool HeroesAvailableThisTurn() const { return GetNumHeroesAvailableThisTurn() > 0; }
  int GetNumHeroesAvailableThisTurn() const;
  int GetNumAvailableHeroes() const;
  Shared<HeroDefinition> TryGetHeroDefinition(int heroId) const;

  /// How far along the way from the start to the end a level lies, from 0 to 1.
  static float GetLevelFraction(const LevelState& level);
  float FractionComplete() const;
  int PercentComplete() const { return RoundToInt(FractionComplete() * 100); }

  /// The frontier advances, a new morning comes, and the heroes are rested.
  void NextTurn();

  /// Takes over the seeds, by level index, that a later save of this campaign found good.
  void ApplyLevelStatesToCheckpoint(const std::map<int, int>& knownSeeds);

  /// Destroys both atlases' textures.
  void Unload();

  // A campaign's file name belongs to its slot, so both of these throw.
  void PostCreate(const std::string& name) override;
  std::string FileName() const override;

  int serializedVersion = expectedVersion;
  int seed = 0;
  std::vector<Shared<LevelState>> levelStates;
  std::vector<Shared<HeroDefinition>> heroes;
  std::vector<Shared<SerializableHeroUpgrade>> inventory;
  int lastPlayedLevelIdx = 0;
  int vikingFrontierPosition = -2;
  int turnCount = 0;
  int battleCount = 0;  ///< In this turn.
  int battlesWon = 0;   ///< In this turn.
  int coinBank = 0;
  bool hasAnyCheckpoints = false;
  Shared<SavedTexture> levelAtlas;
  Shared<SavedTexture> paintAtlas;
  int savedPlayTime = 0;  ///< In seconds.
  DateTime saveTimeStamp = DateTime::UtcNow();
  std::vector<int> deployOrder;  ///< Ids of the heroes deployed in this turn.
  /// The order of earlier turns. Only while an old save is being read is there none.
  std::optional<std::vector<int>> oldDeployOrder = std::vector<int>();
  std::vector<SerializeFriendlyEnum<VikingType>> vikingsSeen;
  WeatherSystem weatherSystem;
  Day turnStartDay = kFirstDay;
  Day day = kFirstDay;
  GameOverReason gameOverReason = GameOverReason::None;
  Shared<CampaignStats> stats = std::make_shared<CampaignStats>();
  CampaignPrefs prefs{Difficulty::Normal};
  bool hasCheckpoint = false;
  int perfectDefenceStreak = 0;
  Year year = kFirstYear;  ///< Only stored; the game reads `Year2`.
  float loadTime = Time::UnscaledNow();

 private:
  void PreSave();
  void PostLoad();
  void CheckIndexes() const;
  void CheckTimes() const;
  void RebuildDeployOrder();

  std::string fileName;
};

}  // namespace skerwind
