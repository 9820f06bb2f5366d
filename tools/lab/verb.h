#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lab {

/// Thrown by a verb whose arguments are wrong. The lab prints the message and the usage.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// One thing that the lab can do. Each verb's file adds itself with a `RegisterVerb`.
struct Verb {
  std::string_view name;
  std::string_view arguments;                          ///< As the usage shows them.
  std::string_view help;                               ///< Whole sentences, wrapped at 90 columns.
  int (*run)(std::span<const std::string> arguments);  ///< Returns the exit code.
};

struct RegisterVerb {
  explicit RegisterVerb(const Verb& verb);
};

/// Reads a whole number given to a verb; throws `UsageError` for anything else.
int Whole(std::string_view text);
/// The same, naming the value in the message: "the seed must be a whole number, not 'x'".
int WholeNamed(std::string_view text, std::string_view what);

/// Walks a verb's arguments: `Next` steps to each in turn, `value` takes the one after it.
class OptionReader {
 public:
  explicit OptionReader(std::span<const std::string> arguments) : arguments(arguments) {}

  bool Next() { return ++at < arguments.size(); }
  const std::string& argument() const { return arguments[at]; }
  /// Throws `UsageError` when the argument has no value after it.
  const std::string& value();
  /// Throws `UsageError` naming the argument as unknown.
  [[noreturn]] void Unknown() const;

 private:
  std::span<const std::string> arguments;
  size_t at = static_cast<size_t>(-1);
};

/// Runs the verb that the first argument names, or answers "--help". Returns the exit code.
int RunVerb(std::span<const std::string> arguments);

}  // namespace lab
