/*
 * Turns script text into steps and plays them in order. Script's constructor splits each line into
 * ScriptWords, and ParseLine looks up the first word among the registered commands, whose parser
 * reads the rest and returns a step. Parsing errors thus surface before Run plays anything.
 */
#include "lab/run/script.h"

#include <charconv>
#include <sstream>

#include "engine/core/log.h"
#include "lab/verb.h"

namespace lab {

using engine::Fail;

namespace {

std::map<std::string_view, RegisterScriptCommand::Parse>& Commands() {
  // A function's static is built on first use, so commands can register from other source files
  // whatever the order in which their constants are initialized. The keys are views, so the names
  // must outlive the map, as literals do.
  static std::map<std::string_view, RegisterScriptCommand::Parse> commands;
  return commands;
}

ScriptStep ParseLine(ScriptWords& words) {
  const std::string& name = words.Word();
  const auto command = Commands().find(name);
  if (command == Commands().end()) Fail("unknown command '{}'", name);
  ScriptStep step = command->second(words);
  if (!words.AtEnd()) Fail("unexpected '{}'", words.Word());
  return step;
}

}  // namespace

ScriptWords::ScriptWords(const std::string& line) {
  // Without a '#', find gives npos and the whole line is kept. The cut comes before any command
  // sees the line, so typed text cannot hold a '#' either.
  std::istringstream stream(line.substr(0, line.find('#')));
  for (std::string word; stream >> word;) words.push_back(word);
}

const std::string& ScriptWords::Word() {
  if (AtEnd()) Fail("the line ends too early");
  return words[next++];
}

std::string ScriptWords::Rest() {
  std::string rest = Word();
  while (!AtEnd()) rest += " " + Word();
  return rest;
}

float ScriptWords::Number() {
  const std::string& word = Word();
  const char* end = word.data() + word.size();
  float number = engine::kNaN;
  // A number too large for a float, such as 1e99, is read to its end but leaves `number`
  // untouched, so the NaN it starts with gets it refused. "12px" fails because reading stops at
  // the 'p'.
  if (std::from_chars(word.data(), end, number).ptr != end || !std::isfinite(number)) {
    Fail("'{}' is not a number", word);
  }
  return number;
}

float ScriptWords::Seconds() {
  const float seconds = Number();
  if (seconds < 0) Fail("{} s is no length of time", seconds);
  return seconds;
}

// Braces evaluate from left to right, which reads X before Y; call parentheses would not promise
// that.
engine::Vec2 ScriptWords::Point() { return engine::Vec2{Number(), Number()}; }

RegisterScriptCommand::RegisterScriptCommand(std::string_view name, Parse parse) {
  Commands().emplace(name, parse);
}

Script::Script(const std::string& text, const std::string& name) {
  std::istringstream stream(text);
  int number = 0;
  for (std::string line; std::getline(stream, line);) {
    // Blank and comment lines are counted too, so the number matches the one an editor shows.
    const std::string place = fmt::format("{}:{}: '{}'", name, ++number, line);
    try {
      ScriptWords words(line);
      if (!words.AtEnd()) lines.push_back({place, ParseLine(words)});
    } catch (const std::runtime_error& error) {
      throw UsageError(fmt::format("{}: {}", place, error.what()));
    }
  }
}

void Script::Run(GameSession& session) const {
  Player player(session);
  for (const Line& line : lines) {
    try {
      line.step(session, player);
    } catch (const std::exception& error) {
      Fail("{}: {}", line.place, error.what());
    }
  }
}

}  // namespace lab
