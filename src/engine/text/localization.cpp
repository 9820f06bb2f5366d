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

struct Session {
  std::string language{kDefaultLanguage};
  Event<> onLanguageChanged;
  std::vector<ParameterSource> sources;
  std::set<std::string> missing;
};

Session session;
std::map<std::string, TermTable, std::less<>> tables;

/// A faulty file costs only its own terms.
TermTable ReadLanguage(std::string_view language, std::vector<std::string>& errors) {
  TermTable table;
  for (const auto& file : Content::Files(fmt::format("text/{}", language), ".yaml")) {
    try {
      for (const Node& document : Node::ParseFile(file)) table.Add(document);
    } catch (const ContentError& error) {
      errors.push_back(error.what());
    }
  }
  return table;
}

const TermTable& TableOf(std::string_view language) {
  if (const auto found = tables.find(language); found != tables.end()) return found->second;
  std::vector<std::string> errors;
  TermTable table = ReadLanguage(language, errors);
  for (const std::string& error : errors) Log::Error("{}", error);
  return tables.emplace(language, std::move(table)).first->second;
}

void CheckLanguages(std::vector<std::string>& errors) {
  std::set<std::string> languages;
  for (const auto& file : Content::Files("text", ".yaml")) {
    std::filesystem::path folder = file;
    while (folder.parent_path().filename() != "text") folder = folder.parent_path();
    if (folder == file)
      errors.push_back(fmt::format("{}: is in no language's folder", file.string()));
    else
      languages.insert(folder.filename());
  }
  for (const std::string& language : languages) ReadLanguage(language, errors);
  const TermTable fallback = ReadLanguage(kDefaultLanguage, errors);
  for (const auto& [kind, term] : RequireContent::All()) {
    if (kind == RequireContent::Kind::Text && !fallback.Find(term))
      errors.push_back(
          fmt::format("text/{}: there is no text '{}', and the game cannot do without it",
                      kDefaultLanguage, term));
  }
}

const RegisterContentFolder kFolder("text", [] { tables.clear(); }, CheckLanguages);
const RegisterSystem kForgetSession(Phase::Reset, [] { session = {}; });

const std::string* FindText(std::string_view term) {
  const std::string* text = TableOf(session.language).Find(term);
  return text ? text : TableOf(kDefaultLanguage).Find(term);
}

std::optional<std::string> ParameterValue(const std::string& name, const ParameterSource& local) {
  std::vector<ParameterSource> sources = session.sources;
  sources.insert(sources.begin(), local);
  for (const ParameterSource& source : sources) {
    if (!source) continue;
    if (std::optional<std::string> value = source(name)) return value;
  }
  return std::nullopt;
}

}  // namespace

const std::string& Language() { return session.language; }

void SetLanguage(std::string_view language) {
  if (language == session.language) return;
  session.language = language;
  session.onLanguageChanged();
}

Event<>& OnLanguageChanged() { return session.onLanguageChanged; }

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
    if (closing == text.npos) return filled.append(text);
    const size_t nameStart = opening + kParameterOpening.size();
    const size_t end = closing + kParameterClosing.size();
    const auto value =
        ParameterValue(std::string(text.substr(nameStart, closing - nameStart)), local);
    filled.append(text.substr(0, value ? opening : end)).append(value.value_or(""));
    text.remove_prefix(end);
  }
}

void AddParameterSource(ParameterSource source) {
  std::erase_if(session.sources, [&](const ParameterSource& old) { return !old || old == source; });
  session.sources.push_back(std::move(source));
}

void RemoveParameterSource(const ParameterSource& source) { std::erase(session.sources, source); }

std::vector<std::string> TermsIn(std::string_view category) {
  const std::string prefix = fmt::format("{}/", category);
  std::vector<std::string> terms;
  for (const auto& [term, text] : TableOf(kDefaultLanguage).texts) {
    if (term.starts_with(prefix)) terms.push_back(term);
  }
  return terms;
}

std::vector<std::string> MissingTerms() { return {session.missing.begin(), session.missing.end()}; }

}  // namespace engine::Localization
