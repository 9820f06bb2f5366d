#pragma once

#include <memory>
#include <string_view>

#include "engine/core/scene.h"

namespace engine {

/// A scene on its way in.
class SceneLoad {
 public:
  static constexpr float kHeldProgress = 0.9f;

  /// 0 at first, `kHeldProgress` once its objects are made, and 1 when they are active.
  float Progress() const { return progress; }
  /// Also true when loading failed, which is logged, or when the scene was unloaded meanwhile.
  bool IsDone() const { return progress >= 1; }
  Ref<Scene> GetScene() const { return scene; }

  /// While false, the scene waits at `kHeldProgress` without holding up other loads.
  bool allowActivation = true;

 private:
  friend class SceneLoader;

  Ref<Scene> scene;
  float progress = 0;
};

/// Scenes load beside those that are there. A name that content lacks throws.
namespace Scenes {

/// Makes and activates the scene before it returns.
Ref<Scene> Load(std::string_view name);

/// Lists the scene at once. Loads advance at the start of each frame, in the order asked for.
std::shared_ptr<SceneLoad> LoadInBackground(std::string_view name);

/// Destroys the first scene of that name at the end of the frame, if there is one.
void Unload(std::string_view name);

}  // namespace Scenes
}  // namespace engine
