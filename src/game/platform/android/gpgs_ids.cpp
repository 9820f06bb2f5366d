/*
 * Finds a store identifier by searching a constant table from the top for an exact, case-sensitive
 * match. The views returned refer to string literals, so they stay valid for the whole run.
 */
#include "game/platform/android/gpgs_ids.h"

#include <utility>

namespace skerwind::GPGSIds {

std::string_view GetIdFromString(std::string_view achievement) {
  static constexpr std::pair<std::string_view, std::string_view> kIds[] = {
      {"ACHIEVEMENT_TURN_BACK_THE_TIDE", achievement_turn_back_the_tide},
      {"ACHIEVEMENT_A_NEW_HOME", achievement_a_new_home},
      {"ACHIEVEMENT_COLD_STEEL", achievement_cold_steel},
      {"ACHIEVEMENT_NORSEBANE", achievement_norsebane},
      {"ACHIEVEMENT_READY_FOR_ANYTHING", achievement_ready_for_anything},
      {"ACHIEVEMENT_BATHED_IN_BLOOD", achievement_bathed_in_blood},
      {"ACHIEVEMENT_NIGHTWATCH", achievement_nightwatch},
      {"ACHIEVEMENT_FOLK_HERO", achievement_folk_hero},
      {"ACHIEVEMENT_SPLIT_THE_PARTY", achievement_split_the_party},
      {"ACHIEVEMENT_PROTECTOR_OF_THE_REALM", achievement_protector_of_the_realm},
  };
  for (const auto& [key, id] : kIds) {
    if (key == achievement) return id;
  }
  // ACHIEVEMENT_READY_FOR_BATTLE has no row and ends here, but so does a misspelt or empty key, so
  // an achievement added without a row comes out as this one.
  return achievement_ready_for_battle;
}

}  // namespace skerwind::GPGSIds
