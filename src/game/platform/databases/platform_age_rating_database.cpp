/*
 * Combines the game's own ratings, loaded from the asset into `ratings`, with fixed tables of what
 * each board's levels mean. The static functions search the tables and ignore case; the others
 * look up a record by its exact key. `AgePS4Publish` joins the two by taking the level from a
 * record and its number from the console table. `ActivatePS4` changes the records in place, and
 * `AgePS4Active` reads the result.
 */
#include "game/platform/databases/platform_age_rating_database.h"

#include "game/platform/core/base_platform_manager.h"
#include "game/platform/databases/upper_case.h"

namespace skerwind {
namespace {

using AgeCarrier = PlatformAgeRatingDatabase::AgeCarrier;

constexpr int kNoLevel = -1;
constexpr int kStrictestSonyLevel = 11;

// Only the argument is put in capitals, since `AgeCarrier` already stores its board that way. The
// result points into `table`, so the table must outlive it.
const AgeCarrier* FindBoard(const std::vector<AgeCarrier>& table, std::string_view board) {
  const auto found = std::ranges::find(table, UpperCase(board), &AgeCarrier::board);
  return found == table.end() ? nullptr : &*found;
}

}  // namespace

DECLARE(PlatformAgeRatingDatabase) { declare.Field("_serializer", &Self::serializer); }

AgeCarrier::AgeCarrier(std::string_view newBoard,
                       const std::vector<std::pair<std::string_view, int>>& newLevels)
    : board(UpperCase(newBoard)) {
  // Names are made equal before they are inserted, so "E" with 6 followed by "e" with 10 keeps
  // just "E" with 6.
  for (const auto& [name, number] : newLevels) levels.try_emplace(UpperCase(name), number);
}

bool AgeCarrier::HasLevel(std::string_view age) const { return levels.contains(UpperCase(age)); }

int AgeCarrier::GetLevel(std::string_view age) const {
  // The check comes first so that `at` is asked only for a level that exists.
  return HasLevel(age) ? levels.at(UpperCase(age)) : kNoLevel;
}

bool AgeCarrier::GetAges(std::vector<std::string>& ages) const {
  ages.clear();
  for (const auto& [name, number] : levels) ages.push_back(name);
  return !ages.empty();
}

int PlatformAgeRatingDatabase::GetBoardAge(std::string_view board, std::string_view age) {
  const AgeCarrier* carrier = FindBoard(BoardAges(), board);
  return carrier ? carrier->GetLevel(age) : kNoLevel;
}

int PlatformAgeRatingDatabase::GetSonyLevelAge(std::string_view board, std::string_view age) {
  const AgeCarrier* carrier = FindBoard(PS4PublishSettings(), board);
  // An unknown board gives 11 and so errs on the strict side, but a known board with an unknown
  // level gives -1, which callers must handle apart.
  return carrier ? carrier->GetLevel(age) : kStrictestSonyLevel;
}

bool PlatformAgeRatingDatabase::HasBoard(std::string_view board) {
  return FindBoard(PS4PublishSettings(), board) != nullptr;
}

bool PlatformAgeRatingDatabase::HasPublishLevel(std::string_view board, std::string_view age) {
  const AgeCarrier* carrier = FindBoard(PS4PublishSettings(), board);
  return carrier && carrier->HasLevel(age);
}

bool PlatformAgeRatingDatabase::GetPossableAges(std::string_view board,
                                                std::vector<std::string>& ages) {
  // Clearing here covers the unknown board, where `GetAges` is not reached and old entries would
  // otherwise remain.
  ages.clear();
  const AgeCarrier* carrier = FindBoard(BoardAges(), board);
  return carrier && carrier->GetAges(ages);
}

void PlatformAgeRatingDatabase::OnCreate() {
  ratings.TakeFrom(serializer, &AgeRatingInfo::board,
                   "[PUARD] Deserialize: Found multiple of key '{0}' | Skipping new");
}

OptionalText PlatformAgeRatingDatabase::Age(std::string_view key) const {
  const BasePlatformManager* manager = BasePlatformManager::Instance();
  // A key without a record also goes to `AgeNone`, which then gives nothing.
  if (!manager || !AgeRating(key)) return AgeNone(key);
  const std::string platformKey = manager->Key();
  if (platformKey == "steam") return AgeSteam(key);
  if (platformKey == "oculus") return AgeOculus(key);
  if (platformKey == "playstation") return AgePS4(key);
  if (platformKey != BaseUserInfo::kNoPlatformKey) {
    platform::Debug::LogWarning("[PUARD] Unaged Platform: Platform '{0}'", platformKey);
  }
  return AgeNone(key);
}

OptionalText PlatformAgeRatingDatabase::AgeNone(std::string_view key) const {
  return ratings.Get(key, &AgeRatingInfo::AgeNone);
}

OptionalText PlatformAgeRatingDatabase::AgeSteam(std::string_view key) const {
  return ratings.Get(key, &AgeRatingInfo::AgeSteam);
}

OptionalText PlatformAgeRatingDatabase::AgeOculus(std::string_view key) const {
  return ratings.Get(key, &AgeRatingInfo::AgeOculus);
}

OptionalText PlatformAgeRatingDatabase::AgePS4(std::string_view key) const {
  return ratings.Get(key, &AgeRatingInfo::AgePS4);
}

bool PlatformAgeRatingDatabase::AgePS4Active(std::string_view key) const {
  return ratings.Get(key, &AgeRatingInfo::ps4Active).value_or(false);
}

int PlatformAgeRatingDatabase::AgePS4Publish(std::string_view key) const {
  const OptionalText age = AgePS4(key);
  // The key serves as the board's name too. No record gives -1; a record whose board is not in the
  // console table gives 11.
  return age ? GetSonyLevelAge(key, *age) : kNoLevel;
}

void PlatformAgeRatingDatabase::ActivatePS4(std::string_view region) {
  // `All` copies the pointers, not the records, so this changes the stored ones. Resetting before
  // the search means that an unknown region leaves every board inactive.
  for (const auto& rating : ratings.All()) rating->ps4Active = false;
  const auto found = std::ranges::find(PS4RegionBoards(), region, &PS4RegionBoardCarrier::region);
  if (found == PS4RegionBoards().end()) return;
  for (const std::string& board : found->board) {
    // The region table may name boards that the asset does not rate; those are passed over.
    if (const auto rating = AgeRating(board)) rating->ps4Active = true;
  }
}

}  // namespace skerwind
