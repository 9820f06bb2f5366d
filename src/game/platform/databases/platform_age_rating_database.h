#pragma once

#include "engine/core/asset.h"
#include "game/platform/databases/platform_database.h"

namespace skerwind {

/// The game's age ratings by board, and what the boards' levels mean.
class PlatformAgeRatingDatabase : public Asset {
 public:
  REFLECT(PlatformAgeRatingDatabase, Asset);

  /// The level that one board gave the game, for each kind of platform.
  struct AgeRatingInfo {
    REFLECT_FIELDS(AgeRatingInfo, ps4Active, board, AgeNone, AgeSteam, AgeOculus, AgePS4);

    bool ps4Active = false;  ///< The board applies in the console's region.
    std::string board;
    std::string AgeNone;
    std::string AgeSteam;
    std::string AgeOculus;
    std::string AgePS4;
  };

  /// The levels of one board, each with a number. Names are kept and compared in capitals.
  class AgeCarrier {
   public:
    /// Of two levels with one name, the first counts.
    AgeCarrier(std::string_view newBoard,
               const std::vector<std::pair<std::string_view, int>>& newLevels);

    bool HasLevel(std::string_view age) const;
    /// -1 for a level that the board lacks.
    int GetLevel(std::string_view age) const;
    /// Replaces `ages` by the levels' names. False when there are none.
    bool GetAges(std::vector<std::string>& ages) const;

    std::string board;

   private:
    OrderedMap<std::string, int> levels;
  };

  struct PS4CountryCodesCarrier {
    std::string board;
    std::vector<std::string> codes;
  };

  struct PS4RegionBoardCarrier {
    std::string region;
    std::vector<std::string> board;
  };

  /// Each board's levels with the age in years.
  static const std::vector<AgeCarrier>& BoardAges();
  /// The same with the console's parental-control level.
  static const std::vector<AgeCarrier>& PS4PublishSettings();
  static const std::vector<PS4CountryCodesCarrier>& PS4CountryCodes();
  static const std::vector<PS4RegionBoardCarrier>& PS4RegionBoards();

  /// -1 for an unknown board or level.
  static int GetBoardAge(std::string_view board, std::string_view age);
  /// -1 for an unknown level, and the strictest level for an unknown board.
  static int GetSonyLevelAge(std::string_view board, std::string_view age);
  static bool HasBoard(std::string_view board);
  static bool HasPublishLevel(std::string_view board, std::string_view age);
  static bool GetPossableAges(std::string_view board, std::vector<std::string>& ages);

  // A key is a board's name exactly as the asset writes it.
  std::vector<std::string> Keys() const { return ratings.Keys(); }
  std::shared_ptr<AgeRatingInfo> AgeRating(std::string_view key) const { return ratings.Find(key); }
  /// The level for the platform that the game runs on.
  OptionalText Age(std::string_view key) const;
  OptionalText AgeNone(std::string_view key) const;
  OptionalText AgeSteam(std::string_view key) const;
  OptionalText AgeOculus(std::string_view key) const;
  OptionalText AgePS4(std::string_view key) const;
  bool AgePS4Active(std::string_view key) const;
  int AgePS4Publish(std::string_view key) const;

  /// Marks the boards of this region as active, and no others.
  void ActivatePS4(std::string_view region);

  void OnCreate() override;
  /// Puts the records back in the stored list, for a tool that writes the asset.
  void OnBeforeSerialize() { serializer = ratings.All(); }

 private:
  KeyedRecords<AgeRatingInfo> ratings;
  KeyedRecords<AgeRatingInfo>::List serializer;
};

}  // namespace skerwind
