/*
 * Reads a growing text file and plays its lines on a VirtualPad, whose changes SDL then reports
 * like those of a real pad. Poll collects bytes in `pending` and hands each whole line to Play.
 */
#include "engine/host/window/scripted_pad.h"

#include <cstdlib>
#include <sstream>

#include "engine/core/log.h"

namespace engine {

ScriptedPad::ScriptedPad(std::string path) : path(std::move(path)) {}

ScriptedPad::~ScriptedPad() {
  if (file) std::fclose(file);
}

std::unique_ptr<ScriptedPad> ScriptedPad::FromEnvironment() {
  const char* path = std::getenv(kEnvironmentName);
  if (!path || !*path) return nullptr;
  Log::Info("A scripted pad follows {}", path);
  return std::make_unique<ScriptedPad>(path);
}

void ScriptedPad::Poll() {
  // Opening is tried again at each call until the file exists.
  if (!file) file = std::fopen(path.c_str(), "r");
  if (!file) return;
  char buffer[256];
  while (const size_t read = std::fread(buffer, 1, sizeof buffer, file)) {
    pending.append(buffer, read);
    for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      Play(pending.substr(0, end));
      // After "South 1\nLef" has been read, "South 1" is played and "Lef" waits here for its end.
      pending.erase(0, end + 1);
    }
  }
  // At the end for now: the next call reads what has been added since.
  std::clearerr(file);
}

void ScriptedPad::Play(const std::string& line) {
  std::istringstream words(line);
  std::string name;
  float value = 0;
  // A blank line is skipped without a warning.
  if (!(words >> name)) return;
  const std::optional<PadElement> element = PadElementFromName(name);
  if (!element || !(words >> value)) {
    Log::Warning("The scripted pad cannot play '{}'", line);
    return;
  }
  // This relies on PadElement listing its axes first, with RightTrigger the last of them.
  if (static_cast<int>(*element) <= static_cast<int>(PadElement::RightTrigger)) {
    pad.SetAxis(*element, value);
  } else {
    pad.SetButton(*element, value != 0);
  }
}

}  // namespace engine
