#pragma once

#include "lab/player.h"

namespace lab {

/// The words of a script line after its command. A word that does not fit throws.
class ScriptWords {
 public:
  explicit ScriptWords(const std::string& line);

  bool AtEnd() const { return next == words.size(); }
  const std::string& Word();
  /// All that is left, joined by single spaces.
  std::string Rest();
  float Number();
  /// Not below zero.
  float Seconds();
  float SecondsOr(float fallback) { return AtEnd() ? fallback : Seconds(); }
  engine::Vec2 Point();

 private:
  std::vector<std::string> words;
  size_t next = 0;
};

using ScriptStep = std::function<void(GameSession& session, Player& player)>;

/// Adds a command to the script language, as a constant at namespace scope. `parse` reads the
/// line's words before the game starts, and returns what to do when the line's turn comes.
struct RegisterScriptCommand {
  using Parse = ScriptStep (*)(ScriptWords& words);
  RegisterScriptCommand(std::string_view name, Parse parse);
};

/// What a player does, one command to a line. A '#' starts a comment.
class Script {
 public:
  /// Throws a `UsageError` that names the first line that makes no sense.
  Script(const std::string& text, const std::string& name);

  /// What a line throws is passed on with the line's place.
  void Run(GameSession& session) const;

 private:
  struct Line {
    std::string place;
    ScriptStep step;
  };

  std::vector<Line> lines;
};

}  // namespace lab
