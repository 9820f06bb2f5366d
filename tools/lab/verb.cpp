/*
 * Looks up the first argument in a shared table of verbs, runs the match on the rest and returns
 * an exit code. Registration must fill the table before RunVerb searches it. A UsageError thrown
 * by the parsing helpers ends in RunVerb as a message, the usage and code 2.
 */
#include "lab/verb.h"

#include <fmt/format.h>

#include <charconv>
#include <map>

namespace lab {
namespace {

constexpr int kUsageExitCode = 2;

// Built on first call, so a namespace-scope RegisterVerb in another file can use it whatever the
// order of static initialisation. The keys are views, so each name's text must outlive the table.
std::map<std::string_view, Verb>& Verbs() {
  static std::map<std::string_view, Verb> verbs;
  return verbs;
}

void PrintUsage(std::FILE* stream) {
  fmt::print(stream, "usage: skerwind-lab VERB [ARGUMENTS]\n");
  for (const auto& [name, verb] : Verbs()) {
    fmt::print(stream, "\n  {} {}\n      ", name, verb.arguments);
    for (char c : verb.help) fmt::print(stream, "{}{}", c, c == '\n' ? "      " : "");
    fmt::print(stream, "\n");
  }
}

}  // namespace

// When a name comes twice, emplace keeps the first verb.
RegisterVerb::RegisterVerb(const Verb& verb) { Verbs().emplace(verb.name, verb); }

int WholeNamed(std::string_view text, std::string_view what) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test rejects trailing text: "12x" yields 12 but stops at the x. Empty or overflowing
  // text sets error.
  if (error != std::errc() || end != text.data() + text.size())
    throw UsageError(fmt::format("{} must be a whole number, not '{}'", what, text));
  return value;
}

const std::string& OptionReader::value() {
  if (at + 1 >= arguments.size()) throw UsageError(fmt::format("{} needs a value", argument()));
  // Moves onto the value so that Next then passes it: from 0, this returns item 1 and Next reaches
  // 2.
  return arguments[++at];
}

void OptionReader::Unknown() const {
  throw UsageError(fmt::format("unknown option '{}'", argument()));
}

int Whole(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw UsageError(fmt::format("'{}' is not a whole number", text));
  }
  return value;
}

int RunVerb(std::span<const std::string> arguments) {
  try {
    if (arguments.empty()) throw UsageError("no verb was given");
    if (arguments[0] == "--help") {
      PrintUsage(stdout);
      return 0;
    }
    const auto verb = Verbs().find(arguments[0]);
    if (verb == Verbs().end()) throw UsageError(fmt::format("unknown verb '{}'", arguments[0]));
    return verb->second.run(arguments.subspan(1));
  } catch (const UsageError& error) {
    fmt::print(stderr, "skerwind-lab: {}\n\n", error.what());
    PrintUsage(stderr);
    return kUsageExitCode;
  } catch (const std::exception& error) {
    fmt::print(stderr, "skerwind-lab: {}\n", error.what());
    return 1;
  }
}

}  // namespace lab
