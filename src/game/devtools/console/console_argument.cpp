/*
 * Lets console commands take upgrades, heroes and levels by name. Each processor offers
 * completions for the typed text and later turns the finished text into a value. For upgrades and
 * heroes both steps build the name in the same way, so an accepted completion finds its object
 * again. The std::any must hold exactly the handle type the command declares, because the binding
 * reads it back with any_cast, which throws on another type.
 */
#include "game/devtools/console/console_argument.h"

#include <algorithm>

#include "engine/text/localization.h"
#include "game/campaign/level_state.h"
#include "game/campaign/level_state_parameter_processor.h"
#include "game/devtools/console_status.h"
#include "game/foundation/access/resource_list.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"

namespace skerwind {

using namespace engine;

namespace {

// Several markers are alternatives: matching one is enough.
bool Allowed(const HeroUpgradeDefinition& definition, const ConsoleArgumentMarkers& markers) {
  if (markers.upgradeTypes.empty()) return true;
  return std::ranges::any_of(markers.upgradeTypes, [&](const UpgradeTypeAttribute& marker) {
    return marker.type == definition.TypeEnum();
  });
}

/// Dictionary order that ignores case, as a reader would sort names.
bool ReadsBefore(const ConsoleSuggestion& a, const ConsoleSuggestion& b) {
  // Plain byte order would put "Bow" before "apple". The casts matter because std::tolower is
  // undefined for negative char values other than EOF.
  return std::ranges::lexicographical_compare(a.display, b.display, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) <
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::string HeroUpgradeDefinitionParameterProcessor::GetDisplayName(
    const HeroUpgradeDefinition& definition) {
  std::string name = ConsoleStatus::Typeable(Localization::Translate(definition.nameTerm));
  return name.empty() ? definition.UniqueId() : name;
}

std::optional<std::vector<ConsoleSuggestion>>
HeroUpgradeDefinitionParameterProcessor::GetSuggestions(const std::type_info&,
                                                        std::string_view typed,
                                                        const ConsoleArgumentMarkers& markers,
                                                        int) {
  std::vector<ConsoleSuggestion> found;
  for (const Ref<HeroUpgradeDefinition>& definition :
       ResourceList<HeroUpgradeDefinition>::GetList()) {
    if (!definition || !Allowed(*definition, markers)) continue;
    std::string name = GetDisplayName(*definition);
    if (ConsoleStatus::StartsWith(name, typed)) found.emplace_back(std::move(name));
  }
  // Stable, so names that are equal apart from case keep the order of the resource list.
  std::ranges::stable_sort(found, ReadsBefore);
  return found;
}

std::any HeroUpgradeDefinitionParameterProcessor::ConvertString(const std::type_info&,
                                                                std::string_view text) {
  for (const Ref<HeroUpgradeDefinition>& definition :
       ResourceList<HeroUpgradeDefinition>::GetList()) {
    // The match is case-sensitive, and of two definitions with the same name the first in the list
    // wins. Markers are not consulted here, so they limit the completions but not what converts.
    if (definition && GetDisplayName(*definition) == text) return definition;
  }
  return {};
}

std::optional<std::vector<ConsoleSuggestion>> HeroDefParameterProcessor::GetSuggestions(
    const std::type_info&, std::string_view typed, const ConsoleArgumentMarkers&, int) {
  if (!Profile::campaign) return std::nullopt;
  std::vector<ConsoleSuggestion> found;
  for (const Shared<HeroDefinition>& hero : Profile::campaign->heroes) {
    if (!hero) continue;
    std::string name = hero->DbgName();
    if (ConsoleStatus::StartsWith(name, typed)) found.emplace_back(std::move(name));
  }
  // Left in the campaign's own order, unlike the upgrades. An empty list means that no name fits,
  // while no value at all means that there is no campaign.
  return found;
}

std::any HeroDefParameterProcessor::ConvertString(const std::type_info&, std::string_view text) {
  if (!Profile::campaign) return {};
  for (const Shared<HeroDefinition>& hero : Profile::campaign->heroes) {
    // Compares through ConsoleStatus::Equals rather than ==, and the first matching hero wins.
    if (hero && ConsoleStatus::Equals(hero->DbgName(), text)) return hero;
  }
  return {};
}

std::optional<std::vector<ConsoleSuggestion>> LevelStateArgument::GetSuggestions(
    const std::type_info&, std::string_view typed, const ConsoleArgumentMarkers&, int maxCount) {
  std::vector<ConsoleSuggestion> found;
  // The names are moved out of the returned temporary, which the range-for keeps alive until the
  // loop ends.
  for (std::string& name : LevelStateParameterProcessor::GetSuggestions(typed, maxCount))
    found.emplace_back(std::move(name));
  return found;
}

std::any LevelStateArgument::ConvertString(const std::type_info&, std::string_view text) {
  Shared<LevelState> level = LevelStateParameterProcessor::ConvertString(text);
  // A null handle must become an empty std::any: wrapped as it is, it would still count as holding
  // a value, and the text would seem to name a level.
  if (!level) return {};
  return level;
}

}  // namespace skerwind
