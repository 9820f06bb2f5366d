#pragma once

#include <any>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "game/devtools/console/console_argument.h"
#include "game/devtools/console_status.h"

namespace skerwind {

/// The developer's command console: a line of text runs a command, whose output goes to the
/// console and to the log. Commands are "Prefix.Name", the prefix that of the class that offers
/// them; a value prints with no argument and is set with one. Only a developer run opens it.
class DevConsole {
 public:
  struct Parameter {
    const std::type_info* type;
    std::string typeName;  ///< As the usage line shows it, unless its argument type names it.
    ConsoleArgumentMarkers markers;
  };

  /// One form of a command; a name may have forms of different lengths.
  struct Command {
    std::string name;
    std::vector<Parameter> parameters;
    /// Takes converted arguments, one for each parameter; gives the text to print, if any.
    std::function<std::string(std::span<const std::any>)> run;
  };

  /// How a type's text becomes an argument. A type without one cannot be typed.
  /// `name` is what a usage line calls it.
  static void AddArgumentType(const std::type_info& type, std::string name,
                              std::shared_ptr<ParameterProcessor> processor);
  static ParameterProcessor* ArgumentTypeOf(std::type_index type);

  static void Add(Command command);
  static const std::vector<Command>& Commands();
  /// Takes the game's own commands in, once.
  static void RegisterGameCommands();

  /// Runs one typed line and gives what it printed. An unknown command or an argument that does
  /// not convert runs nothing and says why.
  static std::string Run(std::string_view line);
  /// The line with its last word completed: a command's name, or its argument's value.
  static std::string Complete(std::string_view line);
  /// The words of a line; double quotes hold a word with spaces.
  static std::vector<std::string> Words(std::string_view line);

  static bool IsOpen() { return ConsoleStatus::IsConsoleOpen(); }
  static void SetOpen(bool value) { ConsoleStatus::SetConsoleOpen(value); }

  /// The newest lines printed, oldest first.
  static const std::deque<std::string>& Output() { return output; }
  /// What the last line run printed, whole.
  static const std::string& LastOutput() { return lastOutput; }
  static void Print(std::string_view text);
  /// Forgets the commands' output and closes; the commands stay.
  static void Reset();

 private:
  static inline std::deque<std::string> output;
  static inline std::string lastOutput;
};

}  // namespace skerwind
