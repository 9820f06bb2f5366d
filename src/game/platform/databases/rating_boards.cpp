/*
 * Supplies the age rating tables as lists of carriers. `kBoards` holds two numbers for each level
 * of each board, and CarriersOf copies out one of them, so BoardAges and PS4PublishSettings have
 * the same boards and level names in the same order. The country and region tables are written out
 * separately and refer to boards by name. Each table is built at the first call of its function
 * and returned by reference from then on.
 */
#include "game/platform/databases/platform_age_rating_database.h"

namespace skerwind {
namespace {

using Database = PlatformAgeRatingDatabase;

// A level's name means something only together with its board: "M" is 17 years and level 9 under
// ESRB, but 13 and 7 under ACB. The years need not match the name either, as USK's "0" has 3.
struct Level {
  std::string_view name;
  int years;
  int sonyLevel;
};

struct Board {
  std::string_view name;
  // An initializer list doesn't own its elements. It works here because the arrays behind
  // `kBoards` live as long as `kBoards` itself; a Board built inside a function and returned would
  // point at dead storage.
  std::initializer_list<Level> levels;
};

// clang-format off
const Board kBoards[] = {
    {"CERO", {{"A", 0, 3}, {"Statistical", 0, 3}, {"B", 12, 5}, {"C", 15, 7}, {"D", 17, 8},
              {"Z", 18, 9}}},
    {"ESRB", {{"C", 3, 2}, {"E", 6, 3}, {"E 10+", 10, 4}, {"T", 13, 5}, {"M", 17, 9},
              {"A", 18, 10}}},
    {"PEGI", {{"3", 3, 2}, {"7", 7, 3}, {"12", 12, 5}, {"16", 16, 7}, {"18", 18, 9}}},
    {"PEGI (Portugal)", {{"4", 4, 2}, {"6", 6, 3}, {"12", 12, 5}, {"16", 16, 7}, {"18", 18, 9}}},
    {"USK", {{"0", 3, 1}, {"6", 6, 3}, {"12", 12, 5}, {"16", 16, 7}, {"18", 18, 9}}},
    {"FPB", {{"A", 3, 1}, {"PG", 6, 2}, {"7-9 PG", 7, 3}, {"10", 10, 4}, {"10-12 PG", 10, 4},
             {"13", 13, 5}, {"16", 16, 7}, {"18", 18, 9}}},
    {"ACB", {{"G", 3, 1}, {"PG", 8, 3}, {"M", 13, 7}, {"MA", 15, 8}, {"R", 18, 9}}},
    {"OFLC", {{"G", 3, 1}, {"PG", 8, 3}, {"RP13", 13, 7}, {"M", 15, 7}, {"16", 16, 9},
              {"18", 18, 9}}},
    {"PCBP", {{"0", 3, 1}, {"6", 6, 3}, {"12", 12, 5}, {"16", 16, 7}, {"18", 18, 9}}},
    {"GRB", {{"A", 0, 3}, {"12", 12, 5}, {"15", 15, 7}, {"18", 18, 9}}},
    {"IDB", {{"0", 0, 1}, {"6", 6, 3}, {"12", 12, 5}, {"15", 15, 7}, {"18", 18, 9}}},
    {"MDA", {{"16", 16, 7}, {"M18", 18, 9}}},
};
// clang-format on

std::vector<Database::AgeCarrier> CarriersOf(int Level::* number) {
  std::vector<Database::AgeCarrier> carriers;
  for (const Board& board : kBoards) {
    std::vector<std::pair<std::string_view, int>> levels;
    // `number` points to a member of Level, so CERO's "B" yields 12 when it is `years` and 5 when
    // it is `sonyLevel`.
    for (const Level& level : board.levels) levels.emplace_back(level.name, level.*number);
    carriers.emplace_back(board.name, levels);
  }
  return carriers;
}

}  // namespace

const std::vector<Database::AgeCarrier>& Database::BoardAges() {
  static const auto table = CarriersOf(&Level::years);
  return table;
}

const std::vector<Database::AgeCarrier>& Database::PS4PublishSettings() {
  static const auto table = CarriersOf(&Level::sonyLevel);
  return table;
}

const std::vector<Database::PS4CountryCodesCarrier>& Database::PS4CountryCodes() {
  // Not every board has a row: "de" stands under PEGI, and USK has none. A search by country must
  // allow for no match, as for "jp".
  static const std::vector<PS4CountryCodesCarrier> table = {
      {"ESRB",
       {"us", "ar", "bo", "br", "ca", "cl", "co", "cr", "ec", "sv", "gt", "hn", "mx", "ni", "pa",
        "py", "pe", "uy"}},
      {"PEGI", {"at", "be", "bg", "hr", "cy", "cz", "dk", "fi", "fr", "gr", "de",
                "hu", "is", "ie", "il", "it", "lu", "mt", "nl", "no", "pl", "ro",
                "ru", "sk", "si", "za", "es", "se", "ch", "tr", "gb"}},
      {"PEGI (PORTUGAL)", {"pt"}},
  };
  return table;
}

const std::vector<Database::PS4RegionBoardCarrier>& Database::PS4RegionBoards() {
  static const std::vector<PS4RegionBoardCarrier> table = {
      {"SIEJA", {"CERO", "GRB", "IDB", "MDA"}},
      {"SIEA", {"ESRB"}},
      {"SIEE", {"PEGI", "PEGI (Portugal)", "USK", "FPB", "Classification Board", "OFLC", "PCBP"}},
  };
  return table;
}

}  // namespace skerwind
