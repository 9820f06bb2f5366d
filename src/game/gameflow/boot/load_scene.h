#pragma once

#include "engine/canvas/canvas_group.h"
#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// The boot scene's one task: it brings in the main scene and the hero scene behind the boot screen
/// on its own object, fades that screen out and then takes its scene away. Its object needs a
/// `CanvasGroup`.
class LoadScene : public Component {
 public:
  REFLECT(LoadScene, Component);

  static constexpr float kFadeOutPerSecond = 5;

  void OnStart() override { StartRoutine(LoadSceneRoutine()); }

 private:
  Routine<> LoadSceneRoutine();
  Routine<> FadeOut();
};

}  // namespace skerwind
