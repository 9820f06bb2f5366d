#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "engine/host/window/virtual_pad.h"

namespace engine {

/// A virtual pad that a script plays: it follows a text file as lines are added to it, each an
/// element of the pad and its value ("South 1", "South 0", "LeftX -0.7"). For showing the game
/// with a pad in a real window where no pad is at hand; the player never meets it.
class ScriptedPad {
 public:
  /// The name of the setting that names the file.
  static constexpr const char* kEnvironmentName = "SKERWIND_SCRIPTED_PAD";

  /// A pad that follows `path`, which need not exist yet.
  explicit ScriptedPad(std::string path);
  ~ScriptedPad();
  ScriptedPad(const ScriptedPad&) = delete;
  ScriptedPad& operator=(const ScriptedPad&) = delete;

  /// One when the environment names a file, else none. Needs a `Window`.
  static std::unique_ptr<ScriptedPad> FromEnvironment();

  /// Plays every whole line added since the last call; a line it cannot read is logged and
  /// skipped.
  void Poll();
  /// Plays one line.
  void Play(const std::string& line);

 private:
  VirtualPad pad;
  std::string path;
  std::FILE* file = nullptr;
  std::string pending;  ///< The start of a line whose end has not been written yet.
};

}  // namespace engine
