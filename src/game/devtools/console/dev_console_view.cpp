#include "game/devtools/console/dev_console_view.h"

#include <utility>

#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "engine/content/content.h"
#include "engine/core/clone.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/gizmo_view.h"
#include "engine/input/input.h"
#include "game/devtools/console/dev_console.h"
#include "game/devtools/developer_keys.h"
#include "game/devtools/developer_run.h"

namespace skerwind {

using namespace engine;

const RequireContent kRequired[] = {{RequireContent::Kind::Template, "DevConsole"}};

DECLARE(DevConsoleView) { FIELDS(panel, outputText, inputText, shownLines); }

void DevConsoleView::Start() {
  // Once a run: a world made afresh, as each of the lab's sessions is, gets one of its own.
  if (instance) return;
  DevConsole::RegisterGameCommands();
  Instantiate(Assets::Template<DevConsoleView>("DevConsole"));
}

void DeveloperRun::Start() {
  if (!IsOn()) return;
  // Once a run: a world made afresh, as each of the lab's sessions is, gets its own tools.
  static Ref<DeveloperKeys> keys;
  if (keys) return;
  DevConsoleView::Start();
  keys = SceneObject::Create("Developer Keys")->AddComponent<DeveloperKeys>();
  // A developer scene is there to be looked at through its gizmos.
  if (SceneName()) GizmoView::SetOn(true);
}

void DevConsoleView::OnCreate() {
  instance = this;
  SetOpen(false);
}

void DevConsoleView::Update() {
  if (closing) return;
  if (Input::KeyDown(KeyCode::BackQuote)) {
    if (DevConsole::IsOpen()) {
      closing = true;
    } else {
      SetOpen(true);
    }
    return;
  }
  if (!DevConsole::IsOpen()) return;
  TakeTypedText();
  for (const KeyCode key : Input::TypedKeys()) {
    if (key == KeyCode::Backspace && !line.empty()) {
      // A whole character goes, with the continuation bytes of its UTF-8 form.
      while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80)
        line.pop_back();
      if (!line.empty()) line.pop_back();
    } else if (key == KeyCode::Return || key == KeyCode::KeypadEnter) {
      DevConsole::Run(line);
      line.clear();
    } else if (key == KeyCode::Tab) {
      line = DevConsole::Complete(line);
    } else if (key == KeyCode::Escape) {
      closing = true;
      return;
    }
  }
  Refresh();
}

void DevConsoleView::LateUpdate() {
  // The key that closes the console is still the console's: every update of its frame saw the
  // console open, so the level's pause never takes the Escape that closed it.
  if (std::exchange(closing, false)) SetOpen(false);
}

void DevConsoleView::SetOpen(bool open) {
  DevConsole::SetOpen(open);
  line.clear();
  if (panel) panel->SetActive(open);
  Refresh();
}

void DevConsoleView::TakeTypedText() {
  for (const char c : Input::TypedText()) {
    // The key that closes the console types its own character, and Tab its own.
    if (c != '`' && c != '\t' && c != '\n' && c != '\r') line += c;
  }
}

void DevConsoleView::Refresh() {
  if (inputText) inputText->SetText("> " + line + "_");
  if (!outputText) return;
  const std::deque<std::string>& output = DevConsole::Output();
  const size_t first = output.size() > static_cast<size_t>(shownLines)
                           ? output.size() - static_cast<size_t>(shownLines)
                           : 0;
  std::string shown;
  for (size_t i = first; i < output.size(); ++i) shown += (shown.empty() ? "" : "\n") + output[i];
  outputText->SetText(shown);
}

}  // namespace skerwind
