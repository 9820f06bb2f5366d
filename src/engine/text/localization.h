#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

/// The game's texts, by term: "UI/COMMON/OK". They lie in content/text/LANGUAGE, in any number of
/// files. A term that the current language lacks is shown in English.
namespace engine::Localization {

inline constexpr std::string_view kDefaultLanguage = "English";

/// Gives the value of a parameter, or nothing for a name that it does not know.
using ParameterSource = Delegate<std::optional<std::string>(const std::string& name)>;

/// Names the languages that the game offers, as a constant at namespace scope. The content check
/// refuses a folder of texts that is none of them or English, a term that English lacks, and a
/// text whose "{[NAME]}" parameters are not those of its English one.
struct RegisterLanguages {
  explicit RegisterLanguages(std::span<const std::string_view> languages);
};

const std::string& Language();
/// Any name will do; one without texts reads as English.
void SetLanguage(std::string_view language);
/// Raised when the language becomes another one.
Event<>& OnLanguageChanged();

bool HasTerm(std::string_view term);

/// The text as written, with its "{[NAME]}" parameters still in it. A missing term gives its own
/// key and is remembered for `MissingTerms`. The empty term gives the empty text.
std::string Translate(std::string_view term);

/// Fills each "{[NAME]}" from `local`, or else from the global sources. Unknown ones stay.
std::string ApplyParameters(std::string_view text, const ParameterSource& local = {});

/// Adds a global source, which is asked for as long as its owner lives.
void AddParameterSource(ParameterSource source);
void RemoveParameterSource(const ParameterSource& source);

/// The whole keys of the terms below a category such as "HINTS", in the order of the English files.
std::vector<std::string> TermsIn(std::string_view category);

/// The terms that were asked for in vain since the last `World::Reset`, sorted.
std::vector<std::string> MissingTerms();

}  // namespace engine::Localization
