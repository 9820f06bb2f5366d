#pragma once

#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "game/devtools/console_status.h"
#include "game/heroes/upgrades/hero_upgrade_type.h"

namespace skerwind {

class HeroUpgradeDefinition;

/// One completion the console offers: what goes into the line, and what the list shows.
struct ConsoleSuggestion {
  explicit ConsoleSuggestion(std::string text) : value(text), display(std::move(text)) {}
  ConsoleSuggestion(std::string value, std::string display)
      : value(std::move(value)), display(std::move(display)) {}

  std::string value;
  std::string display;
};

/// Limits an upgrade argument to upgrades of one kind. An argument may carry several.
struct UpgradeTypeAttribute {
  HeroUpgradeTypeEnum type = HeroUpgradeTypeEnum::Item;
};

/// What a command's argument carries beside its type.
struct ConsoleArgumentMarkers {
  std::vector<UpgradeTypeAttribute> upgradeTypes;
};

/// Turns typed text into an argument of one type, and offers completions for it.
class ParameterProcessor {
 public:
  virtual ~ParameterProcessor() = default;

  /// None, rather than an empty list, where the type has nothing to offer at all.
  virtual std::optional<std::vector<ConsoleSuggestion>> GetSuggestions(
      const std::type_info& argType, std::string_view typed, const ConsoleArgumentMarkers& markers,
      int maxCount) = 0;
  /// An empty value where the text names nothing.
  virtual std::any ConvertString(const std::type_info& argType, std::string_view text) = 0;
};

/// A type whose values are too many to offer.
class UnlistedArgument : public ParameterProcessor {
 public:
  std::optional<std::vector<ConsoleSuggestion>> GetSuggestions(const std::type_info&,
                                                               std::string_view,
                                                               const ConsoleArgumentMarkers&,
                                                               int) override {
    return std::nullopt;
  }
};

/// A type whose values are a short list of names, read in any case: a completion offers the names
/// that begin with what is typed, and a name turns into its value.
template <class Value>
class NamedArgument : public ParameterProcessor {
 public:
  struct Named {
    std::string name;
    Value value;
  };

  std::optional<std::vector<ConsoleSuggestion>> GetSuggestions(const std::type_info&,
                                                               std::string_view typed,
                                                               const ConsoleArgumentMarkers&,
                                                               int) override {
    std::vector<ConsoleSuggestion> found;
    for (Named& named : Values())
      if (ConsoleStatus::StartsWith(named.name, typed)) found.emplace_back(std::move(named.name));
    return found;
  }
  std::any ConvertString(const std::type_info&, std::string_view text) override {
    for (Named& named : Values())
      if (ConsoleStatus::Equals(named.name, text)) return named.value;
    return {};
  }

 protected:
  /// The names with their values, in the order a completion lists them.
  virtual std::vector<Named> Values() const = 0;
};

/// Names an upgrade definition by its name in the player's language, as a `Ref`.
class HeroUpgradeDefinitionParameterProcessor : public ParameterProcessor {
 public:
  /// The translated name without what `ConsoleStatus::Typeable` drops; the unique id when it has
  /// none.
  static std::string GetDisplayName(const HeroUpgradeDefinition& definition);

  /// Loaded definitions of the allowed kinds (all without a marker), sorted by name.
  std::optional<std::vector<ConsoleSuggestion>> GetSuggestions(
      const std::type_info& argType, std::string_view typed, const ConsoleArgumentMarkers& markers,
      int maxCount) override;
  /// The first loaded definition whose display name is exactly `text`.
  std::any ConvertString(const std::type_info& argType, std::string_view text) override;
};

/// Names a hero of the campaign being played by its name, as a `Shared<HeroDefinition>`.
class HeroDefParameterProcessor : public ParameterProcessor {
 public:
  /// None without a campaign; else its heroes in order whose names begin with `typed`.
  std::optional<std::vector<ConsoleSuggestion>> GetSuggestions(
      const std::type_info& argType, std::string_view typed, const ConsoleArgumentMarkers& markers,
      int maxCount) override;
  std::any ConvertString(const std::type_info& argType, std::string_view text) override;
};

/// Names a level of the campaign being played, as a `Shared<LevelState>`.
class LevelStateArgument : public ParameterProcessor {
 public:
  std::optional<std::vector<ConsoleSuggestion>> GetSuggestions(
      const std::type_info& argType, std::string_view typed, const ConsoleArgumentMarkers& markers,
      int maxCount) override;
  std::any ConvertString(const std::type_info& argType, std::string_view text) override;
};

}  // namespace skerwind
