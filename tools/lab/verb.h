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

/// Runs the verb that the first argument names, or answers "--help". Returns the exit code.
int RunVerb(std::span<const std::string> arguments);

}  // namespace lab
