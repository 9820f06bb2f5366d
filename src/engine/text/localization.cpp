/*
 * Finds texts by term in one table per language, read on first use and kept until the callback of
 * the "text" folder clears them. `FindText` asks the current language, then English; `Translate`
 * notes what neither has, and `ApplyParameters` fills names from the local source and then the
 * session's. The session is replaced at `Phase::Reset`, while the tables and the offered languages
 * outlive it. The content check reads the files afresh and leaves the tables alone.
 */
#include "engine/text/localization.h"

#include "engine/content/content.h"
#include "engine/content/node.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/text/term_table.h"

namespace engine::Localization {
namespace {

constexpr std::string_view kParameterOpening = "{[";
constexpr std::string_view kParameterClosing = "]}";

// The state that a reset takes back to its start: English, with no sources and no missing terms.
struct Session {
  std::string language{kDefaultLanguage};
  Event<> onLanguageChanged;
  std::vector<ParameterSource> sources;
  std::set<std::string> missing;
};

Session session;
// `FindText` returns pointers into these tables, so such a pointer must not be kept past a clear.
// Adding another language leaves them valid.
std::map<std::string, TermTable, std::less<>> tables;

// A static inside a function exists from its first call, so `RegisterLanguages` constants in other
// files can add to it during start-up, whatever the order of initialization.
std::vector<std::string>& OfferedLanguages() {
  static std::vector<std::string> languages{std::string(kDefaultLanguage)};
  return languages;
}

bool IsOffered(std::string_view language) {
  return std::ranges::find(OfferedLanguages(), language) != OfferedLanguages().end();
}

/// The names inside "{[NAME]}", each once.
std::set<std::string> ParametersOf(std::string_view text) {
  std::set<std::string> names;
  for (size_t opening = text.find(kParameterOpening); opening != text.npos;
       opening = text.find(kParameterOpening, opening + 1)) {
    const size_t nameStart = opening + kParameterOpening.size();
    const size_t closing = text.find(kParameterClosing, nameStart);
    // With no closing after this opening, there is none after a later one either.
    if (closing == text.npos) break;
    names.emplace(text.substr(nameStart, closing - nameStart));
  }
  return names;
}

/// Whether `term` lies below the category `stem`, as "HINTS/PIKES" lies below "HINTS".
bool IsBelow(std::string_view term, std::string_view stem) {
  // The size is compared first, so the index is in range. "HINTS2/A" has '2' where the '/' must be
  // and is not below "HINTS"; nor is "HINTS" itself.
  return term.size() > stem.size() && term.starts_with(stem) && term[stem.size()] == '/';
}

bool HoldsStem(const TermTable& table, std::string_view stem) {
  for (const auto& [term, text] : table.texts) {
    if (IsBelow(term, stem)) return true;
  }
  return false;
}

/// A translation must answer to a term of English and fill in the same parameters, or the game
/// would show a text that nothing asks for, or a name in braces.
void CheckAgainstEnglish(const TermTable& english, const Node& map, const std::string& prefix,
                         std::vector<std::string>& errors) {
  for (const auto& [key, value] : map.Entries()) {
    const std::string term = prefix + key.Text();
    if (value.IsMap()) {
      // Terms are joined just as `TermTable::Add` joins them, or `Find` would miss them in the
      // English table.
      CheckAgainstEnglish(english, value, term + '/', errors);
      continue;
    }
    const std::string where = fmt::format("{}:{}", key.document->file, key.line);
    const std::string* original = english.Find(term);
    if (!original) {
      errors.push_back(
          fmt::format("{}: the term '{}' is not in {}", where, term, kDefaultLanguage));
      continue;
    }
    // Sets ignore order and repetition, so a translation may turn "{[A]} of {[B]}" into "{[B]}:
    // {[A]}".
    const std::set<std::string> wanted = ParametersOf(*original);
    const std::set<std::string> written = ParametersOf(value.Text());
    if (written != wanted)
      errors.push_back(fmt::format("{}: the term '{}' has the parameters {{{}}}, and {} has {{{}}}",
                                   where, term, fmt::join(written, ", "), kDefaultLanguage,
                                   fmt::join(wanted, ", ")));
  }
}

/// A faulty file costs only its own terms. With `english`, each term is checked against it too.
TermTable ReadLanguage(std::string_view language, std::vector<std::string>& errors,
                       const TermTable* english = nullptr) {
  TermTable table;
  for (const auto& file : Content::Files(fmt::format("text/{}", language), ".yaml")) {
    // The `try` encloses one file: an error ends that file, the next is still read, and terms
    // added before the error stay.
    try {
      for (const Node& document : Node::ParseFile(file)) {
        table.Add(document);
        if (english) CheckAgainstEnglish(*english, document, {}, errors);
      }
    } catch (const ContentError& error) {
      errors.push_back(error.what());
    }
  }
  return table;
}

// A table is stored even when it is empty or had errors, so a language without files is not
// searched for again at each lookup, and its errors are logged once per reading.
const TermTable& TableOf(std::string_view language) {
  if (const auto found = tables.find(language); found != tables.end()) return found->second;
  std::vector<std::string> errors;
  TermTable table = ReadLanguage(language, errors);
  for (const std::string& error : errors) Log::Error("{}", error);
  return tables.emplace(language, std::move(table)).first->second;
}

void CheckLanguages(std::vector<std::string>& errors) {
  std::map<std::string, std::filesystem::path> languages;
  for (const auto& file : Content::Files("text", ".yaml")) {
    // Climbs to the folder right below "text": "text/German/ui/menu.yaml" ends at "text/German". A
    // file that lies in "text" itself stops at once, with `folder` still equal to `file`.
    std::filesystem::path folder = file;
    while (folder.parent_path().filename() != "text") folder = folder.parent_path();
    if (folder == file)
      errors.push_back(fmt::format("{}: is in no language's folder", file.string()));
    else
      languages.emplace(folder.filename(), folder);
  }
  // Read before the others, which are held against it. A term lost to a faulty English file is
  // therefore reported in each translation that has it too.
  const TermTable english = ReadLanguage(kDefaultLanguage, errors);
  for (const auto& [language, folder] : languages) {
    if (language == kDefaultLanguage) continue;
    if (!IsOffered(language))
      errors.push_back(fmt::format("{}: is no language that the game offers ({})", folder.string(),
                                   fmt::join(OfferedLanguages(), ", ")));
    // The table is dropped, as the errors are all that is wanted. A language that is not offered
    // is checked as well.
    ReadLanguage(language, errors, &english);
  }
  // Required texts are looked for in English alone, because a lookup in any other language falls
  // back to it.
  for (const auto& [kind, term] : RequireContent::All()) {
    if (kind == RequireContent::Kind::Text && !english.Find(term))
      errors.push_back(
          fmt::format("text/{}: there is no text '{}', and the game cannot do without it",
                      kDefaultLanguage, term));
    if (kind == RequireContent::Kind::TextStem && !HoldsStem(english, term))
      errors.push_back(
          fmt::format("text/{}: there is no text below '{}/', and the game cannot do without it",
                      kDefaultLanguage, term));
  }
}

// Clearing is enough to reload, since `TableOf` reads a language again when it is next asked for.
const RegisterContentFolder kFolder("text", [] { tables.clear(); }, CheckLanguages);
const RegisterSystem kForgetSession(Phase::Reset, [] { session = {}; });

// A term whose translation is empty counts as found and does not fall back to English.
const std::string* FindText(std::string_view term) {
  const std::string* text = TableOf(session.language).Find(term);
  return text ? text : TableOf(kDefaultLanguage).Find(term);
}

std::optional<std::string> ParameterValue(const std::string& name, const ParameterSource& local) {
  // The loop runs over a copy, so a source may add or remove global ones while it is being asked.
  std::vector<ParameterSource> sources = session.sources;
  // The local source goes first and so wins over a global one that knows the same name. Among the
  // global ones the earliest added wins.
  sources.insert(sources.begin(), local);
  for (const ParameterSource& source : sources) {
    // An empty source, such as the default `local`, cannot be called.
    if (!source) continue;
    if (std::optional<std::string> value = source(name)) return value;
  }
  return std::nullopt;
}

}  // namespace

RegisterLanguages::RegisterLanguages(std::span<const std::string_view> languages) {
  for (std::string_view language : languages) {
    // English is in the list from the start, so naming it, or naming a language twice, adds
    // nothing.
    if (!IsOffered(language)) OfferedLanguages().emplace_back(language);
  }
}

const std::string& Language() { return session.language; }

void SetLanguage(std::string_view language) {
  if (language == session.language) return;
  // Set before the event is raised, so that a listener that translates gets the new language.
  session.language = language;
  session.onLanguageChanged();
}

Event<>& OnLanguageChanged() { return session.onLanguageChanged; }

// Also true for a term that English alone has. Unlike `Translate`, asking here does not record a
// missing term.
bool HasTerm(std::string_view term) { return FindText(term) != nullptr; }

std::string Translate(std::string_view term) {
  if (const std::string* text = FindText(term)) return *text;
  if (!term.empty()) session.missing.emplace(term);
  return std::string(term);
}

std::string ApplyParameters(std::string_view text, const ParameterSource& local) {
  std::string filled;
  for (;;) {
    const size_t opening = text.find(kParameterOpening);
    const size_t closing = text.find(kParameterClosing, opening);
    // Covers a missing opening too: a search from `npos` finds nothing, so `closing` is `npos` as
    // well.
    if (closing == text.npos) return filled.append(text);
    const size_t nameStart = opening + kParameterOpening.size();
    const size_t end = closing + kParameterClosing.size();
    const auto value =
        ParameterValue(std::string(text.substr(nameStart, closing - nameStart)), local);
    // In "Hi {[N]}!" `opening` is 3 and `end` is 8. A value "Al" appends "Hi " and "Al"; without
    // one "Hi {[N]}" is kept whole. "!" is left for the next round. Values are not searched again,
    // so a parameter inside one stays as it is.
    filled.append(text.substr(0, value ? opening : end)).append(value.value_or(""));
    text.remove_prefix(end);
  }
}

void AddParameterSource(ParameterSource source) {
  // Sources that have become empty are cleared out here. One that is added again moves to the end
  // instead of being asked twice.
  std::erase_if(session.sources, [&](const ParameterSource& old) { return !old || old == source; });
  session.sources.push_back(std::move(source));
}

void RemoveParameterSource(const ParameterSource& source) { std::erase(session.sources, source); }

std::vector<std::string> TermsIn(std::string_view category) {
  std::vector<std::string> terms;
  // English decides the list, so it is the same in every language, even where a translation lacks
  // some terms.
  for (const auto& [term, text] : TableOf(kDefaultLanguage).texts) {
    if (IsBelow(term, category)) terms.push_back(term);
  }
  return terms;
}

std::vector<std::string> MissingTerms() { return {session.missing.begin(), session.missing.end()}; }

}  // namespace engine::Localization
