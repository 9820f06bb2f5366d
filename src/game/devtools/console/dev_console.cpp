/*
 * Keeps the console's commands and argument types and turns typed lines into calls. Run splits a
 * line into words, finds the forms with that name, picks one by argument count, converts the words
 * and calls it; failures at these steps become printed text. Complete uses the same word splitting
 * and tables to extend the last word. Commands, converters and type names live in function-level
 * statics, and both entry points register the game's commands before using them. Output goes
 * through Print, which writes to the log and keeps the newest lines for display.
 */
#include "game/devtools/console/dev_console.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <map>

#include "engine/core/log.h"
#include "game/devtools/console_status.h"

namespace skerwind {

using namespace engine;

namespace {

/// Lines the console keeps for showing; the log keeps them all.
constexpr size_t kKeptLines = 200;
/// What a completion asks for; the argument types may give more.
constexpr int kMaxSuggestions = 20;

// Held inside the function so that it is built on first use, whatever the order in which other
// statics are initialised.
std::vector<DevConsole::Command>& CommandList() {
  static std::vector<DevConsole::Command> commands;
  return commands;
}

using TypeTable = std::map<std::type_index, std::shared_ptr<ParameterProcessor>>;
// Declared ahead because the table below needs it, while the converters it creates are defined
// further down.
TypeTable MakeBuiltInTypes();

TypeTable& ArgumentTypes() {
  static TypeTable types = MakeBuiltInTypes();
  return types;
}

std::map<std::type_index, std::string>& TypeNames() {
  static std::map<std::type_index, std::string> names;
  return names;
}

// Prefers the name given to AddArgumentType. A type without one, such as the built-in int, falls
// back to the text stored with the parameter.
std::string NameOf(const DevConsole::Parameter& parameter) {
  const auto found = TypeNames().find(*parameter.type);
  return found == TypeNames().end() ? parameter.typeName : found->second;
}

// The cast matters: std::tolower is undefined for a negative value, which a plain char outside
// ASCII may have.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

/// The words' own types: numbers, truth values and text.
template <class Number>
class NumberArgument : public UnlistedArgument {
 public:
  std::any ConvertString(const std::type_info&, std::string_view text) override {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word has to be a number. "12x" leaves a rest and is refused, and so is an integer
    // too large for its type.
    if (error != std::errc() || end != text.data() + text.size()) return {};
    return value;
  }
};

/// "true" and "false", in any case, or 1 and 0.
class BoolArgument : public NamedArgument<bool> {
 public:
  // The digits are checked first, since they are not among the named values; other words are
  // matched against those names.
  std::any ConvertString(const std::type_info& argType, std::string_view text) override {
    if (text == "1") return true;
    if (text == "0") return false;
    return NamedArgument::ConvertString(argType, text);
  }

 protected:
  std::vector<Named> Values() const override { return {{"true", true}, {"false", false}}; }
};

class TextArgument : public UnlistedArgument {
 public:
  // Returns a std::string and not the view, because std::any gives its value back only as the
  // exact type stored and the table lists std::string.
  std::any ConvertString(const std::type_info&, std::string_view text) override {
    return std::string(text);
  }
};

TypeTable MakeBuiltInTypes() {
  return {{typeid(int), std::make_shared<NumberArgument<int>>()},
          {typeid(float), std::make_shared<NumberArgument<float>>()},
          {typeid(bool), std::make_shared<BoolArgument>()},
          {typeid(std::string), std::make_shared<TextArgument>()}};
}

// A usage line reads like "HeroDefinition.RegisterVikingKilled <hero> <raider>".
std::string Usage(const DevConsole::Command& command) {
  std::string usage = command.name;
  for (const DevConsole::Parameter& parameter : command.parameters)
    usage += " <" + NameOf(parameter) + ">";
  return usage;
}

/// The forms of the command of that name.
std::vector<const DevConsole::Command*> FormsOf(std::string_view name) {
  // The pointers lead into the command vector, so they hold until the next Add, which may move its
  // contents.
  std::vector<const DevConsole::Command*> forms;
  for (const DevConsole::Command& command : DevConsole::Commands())
    if (ConsoleStatus::Equals(command.name, name)) forms.push_back(&command);
  return forms;
}

/// The longest start that all the texts share.
std::string SharedStart(const std::vector<std::string>& texts) {
  if (texts.empty()) return "";
  // Starts with the first text and shortens it against each one, so the result keeps the first
  // text's letter case. "Profile.Save.Campaign" and "Profile.Save.Checkpoint" leave
  // "Profile.Save.C", and adding "Profile.Save.Settings" leaves "Profile.Save.".
  std::string start = texts.front();
  for (const std::string& text : texts) {
    size_t length = 0;
    while (length < start.size() && length < text.size() &&
           Lower(start[length]) == Lower(text[length]))
      ++length;
    start.resize(length);
  }
  return start;
}

// Puts back the quotes that Words removed, so that a value with a space stays one word when the
// completed line is read again.
std::string Quoted(const std::string& word) {
  return word.find(' ') == std::string::npos ? word : "\"" + word + "\"";
}

}  // namespace

void DevConsole::AddArgumentType(const std::type_info& type, std::string name,
                                 std::shared_ptr<ParameterProcessor> processor) {
  // A second registration for the same type replaces the converter and the name of the first.
  ArgumentTypes()[type] = std::move(processor);
  TypeNames()[type] = std::move(name);
}

// Gives null for a type that has no converter, which callers must check. The table keeps
// ownership.
ParameterProcessor* DevConsole::ArgumentTypeOf(std::type_index type) {
  const auto found = ArgumentTypes().find(type);
  return found == ArgumentTypes().end() ? nullptr : found->second.get();
}

// Names need not be unique: commands sharing one are its forms, told apart by their number of
// parameters.
void DevConsole::Add(Command command) { CommandList().push_back(std::move(command)); }

const std::vector<DevConsole::Command>& DevConsole::Commands() { return CommandList(); }

std::vector<std::string> DevConsole::Words(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, inWord = false;
  for (const char c : line) {
    // Quotes toggle and are not kept. They may open within a word, so ab"c d" is the one word "abc
    // d". Marking the word as begun lets "" stand for an empty argument.
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
      if (inWord) words.push_back(std::move(word));
      // A moved-from string has no guaranteed content, so it is emptied before the next word.
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  // The last word has no space after it to end it. An unclosed quote simply runs to the end of the
  // line.
  if (inWord) words.push_back(std::move(word));
  return words;
}

void DevConsole::Print(std::string_view text) {
  if (text.empty()) return;
  Log::Info("{}", text);
  size_t start = 0;
  // The comparison includes the size, so a text ending in a line break yields one empty line at
  // the end: "a\n" is stored as "a" and "".
  while (start <= text.size()) {
    // Without a further break, find returns npos, which the minimum turns into the end of the
    // text.
    const size_t end = std::min(text.find('\n', start), text.size());
    output.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  while (output.size() > kKeptLines) output.pop_front();
}

void DevConsole::Reset() {
  output.clear();
  lastOutput.clear();
  SetOpen(false);
}

std::string DevConsole::Run(std::string_view line) {
  RegisterGameCommands();
  const std::vector<std::string> words = Words(line);
  // A blank line is not echoed and leaves the last output as it was.
  if (words.empty()) return "";
  output.push_back("> " + std::string(line));
  const std::vector<const Command*> forms = FormsOf(words.front());
  const size_t given = words.size() - 1;
  std::string printed;
  // Takes the first form with the right count, so of two forms of equal length the one registered
  // earlier runs.
  const auto form = std::ranges::find_if(
      forms, [&](const Command* command) { return command->parameters.size() == given; });
  if (forms.empty()) {
    printed = fmt::format("Unknown command '{}'", words.front());
  } else if (form == forms.end()) {
    printed = fmt::format("'{}' takes other arguments: {}", words.front(), Usage(*forms.front()));
    for (size_t i = 1; i < forms.size(); ++i) printed += ", or " + Usage(*forms[i]);
  } else {
    std::vector<std::any> arguments;
    // Ends at the first word that fails, since `printed` then holds the reason.
    for (size_t i = 0; i < given && printed.empty(); ++i) {
      const Parameter& parameter = (*form)->parameters[i];
      ParameterProcessor* type = ArgumentTypeOf(*parameter.type);
      std::any value;
      if (type) value = type->ConvertString(*parameter.type, words[i + 1]);
      // Also covers a type without a converter, as the value then stays empty.
      if (!value.has_value()) {
        printed = fmt::format("'{}' is no {} ({})", words[i + 1], NameOf(parameter), Usage(**form));
      }
      // A failed value is added too, but the command does not run once `printed` has text.
      arguments.push_back(std::move(value));
    }
    if (printed.empty()) {
      // An exception derived from std::exception becomes the line's output instead of leaving the
      // console.
      try {
        printed = (*form)->run(arguments);
      } catch (const std::exception& error) {
        printed = fmt::format("{} failed: {}", (*form)->name, error.what());
      }
    }
  }
  Print(printed);
  lastOutput = printed;
  return printed;
}

std::string DevConsole::Complete(std::string_view line) {
  RegisterGameCommands();
  std::vector<std::string> words = Words(line);
  // A trailing space means the next word is being started. The empty line is tested first because
  // back() needs a character.
  const bool newWord = line.empty() || std::isspace(static_cast<unsigned char>(line.back()));
  if (newWord) words.emplace_back();
  std::vector<std::string> candidates;
  if (words.size() == 1) {
    // Forms share a name, so HeroDefinition.recruited would appear twice without the search for an
    // equal candidate.
    for (const Command& command : Commands())
      if (ConsoleStatus::StartsWith(command.name, words.front()) &&
          std::ranges::find(candidates, command.name) == candidates.end())
        candidates.push_back(command.name);
  } else {
    // The words include the command's name and the one being typed, so with three words the
    // argument has index 1.
    const size_t argument = words.size() - 2;
    for (const Command* command : FormsOf(words.front())) {
      // Shorter forms have no such argument, but a longer form of the same name may.
      if (command->parameters.size() <= argument) continue;
      const Parameter& parameter = command->parameters[argument];
      ParameterProcessor* type = ArgumentTypeOf(*parameter.type);
      if (!type) continue;
      const auto found =
          type->GetSuggestions(*parameter.type, words.back(), parameter.markers, kMaxSuggestions);
      if (!found) continue;
      for (const ConsoleSuggestion& suggestion : *found) candidates.push_back(suggestion.value);
    }
  }
  // With nothing to offer, the line comes back exactly as typed, spacing and quotes included.
  if (candidates.empty()) return std::string(line);
  // Several candidates are printed for the developer to choose from, and the word grows just as
  // far as they agree: "Profile.Ad" becomes "Profile.Add", shared by Add100Coins and AddCoins.
  if (candidates.size() > 1) {
    std::string shown = "  ";
    for (const std::string& candidate : candidates) shown += candidate + "  ";
    Print(shown);
  }
  words.back() = candidates.size() == 1 ? candidates.front() : SharedStart(candidates);
  std::string completed;
  for (const std::string& word : words) completed += (completed.empty() ? "" : " ") + Quoted(word);
  // A settled word gets a space after it, so the next completion starts on the following argument.
  if (candidates.size() == 1) completed += " ";
  return completed;
}

}  // namespace skerwind
