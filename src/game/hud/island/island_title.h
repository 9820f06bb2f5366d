#pragma once

#include "engine/core/component.h"
#include "game/gameflow/level/end_of_level.h"
#include "game/gameflow/level_hooks.h"
#include "game/prelude.h"

namespace engine {
class Localize;
}

namespace skerwind {

/// The island's name and a line beneath it: the first island, the last, a hero to be found, a
/// checkpoint, and at the end of the level its outcome. The level's states show and hide it.
class IslandTitle : public Component, public LevelHooks::IAwake, public LevelHooks::ISetupIsland {
 public:
  REFLECT(IslandTitle, Component);

  void OnAwake(Ref<IslandGameplayManager> manager) override;
  void OnSetup(Ref<Island> island) override;
  /// The line becomes the outcome, even where the level's own line is not wanted.
  void OnEndOfLevel(Ref<Island> island, EndOfLevel::Reason reason);

  Ref<Localize> islandNameText;
  Ref<SceneObject> subtitleContainer;  ///< Without one, the subtitle's own object.
  Ref<Localize> islandSubtitleText;
  /// Holds the subtitle's parameters, the hero's name among them; without one, the subtitle's own
  /// label.
  Ref<Localize> islandSubtitleParams;
  bool showSubtitle = true;  ///< False: no line during the level, only at its end.

 private:
  void ShowSubtitle(bool visible);
};

}  // namespace skerwind
