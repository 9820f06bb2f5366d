#pragma once

#include <string_view>

/// The store's identifiers of the game's achievements.
namespace skerwind::GPGSIds {

constexpr std::string_view achievement_turn_back_the_tide = "SkerwindAch00001";
constexpr std::string_view achievement_a_new_home = "SkerwindAch00002";
constexpr std::string_view achievement_cold_steel = "SkerwindAch00003";
constexpr std::string_view achievement_norsebane = "SkerwindAch00004";
constexpr std::string_view achievement_ready_for_anything = "SkerwindAch00005";
constexpr std::string_view achievement_bathed_in_blood = "SkerwindAch00006";
constexpr std::string_view achievement_nightwatch = "SkerwindAch00007";
constexpr std::string_view achievement_folk_hero = "SkerwindAch00008";
constexpr std::string_view achievement_split_the_party = "SkerwindAch00009";
constexpr std::string_view achievement_protector_of_the_realm = "SkerwindAch00010";
constexpr std::string_view achievement_ready_for_battle = "SkerwindAch00011";

/// The identifier for a game key such as "ACHIEVEMENT_COLD_STEEL". Every other text gives
/// `achievement_ready_for_battle`, which is how that achievement's own key finds it.
std::string_view GetIdFromString(std::string_view achievement);

}  // namespace skerwind::GPGSIds
