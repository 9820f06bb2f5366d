#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

namespace engine {
class Text;
class SceneObject;
}  // namespace engine

namespace skerwind {

/// The developer console on screen: the backquote key opens and closes it; typed text goes into
/// its line, Return runs the line, Tab completes its last word and Escape closes it. Made only
/// for a developer run.
class DevConsoleView : public engine::Component {
 public:
  REFLECT(DevConsoleView, engine::Component);

  engine::Ref<engine::SceneObject> panel;  ///< Shown exactly while the console is open.
  engine::Ref<engine::Text> outputText;
  engine::Ref<engine::Text> inputText;
  int shownLines = 16;  ///< Lines of output under the typed line.

  /// The console of a developer run, made once.
  static void Start();

  void OnCreate() override;
  void Update() override;
  void LateUpdate() override;

  const std::string& Line() const { return line; }

 private:
  void SetOpen(bool open);
  void TakeTypedText();
  void Refresh();

  static inline engine::Ref<DevConsoleView> instance;

  std::string line;
  bool closing = false;  ///< Asked to close; it does at the end of the frame.
};

namespace DeveloperRun {

/// In a developer run, makes its tools, once: the console, the developers' keys and, for a
/// developer scene, the gizmo view. The program calls it after `StartGame`.
void Start();

}  // namespace DeveloperRun

}  // namespace skerwind
