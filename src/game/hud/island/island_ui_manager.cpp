#include "game/hud/island/island_ui_manager.h"

#include <algorithm>

#include "engine/canvas/canvas.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_ui_notification.h"
#include "game/hud/island/island_viewfinder.h"

namespace skerwind {

DECLARE(IslandUIManager) { FIELDS(gameplay, notifications, viewfinder); }
DECLARE(IslandUIBase) {}

void IslandUIManager::OnGameAwake() {
  instance = this;
  for (const Ref<IAwake>& piece : GetComponentsInChildren<IAwake>(Inactive::Include))
    piece->OnAwake(this);
}

void IslandUIManager::Show(bool show) {
  if (!instance) return;
  // A hidden canvas is still laid out, so that showing it again puts everything back as it was.
  // Only those that took hits when they were hidden take them again.
  std::vector<Ref<Canvas>>& casters = instance->hiddenHitCasters;
  for (const Ref<Canvas>& canvas : instance->GetComponentsInChildren<Canvas>(Inactive::Include)) {
    canvas->visible = show;
    if (!show && canvas->takesHits) {
      if (std::ranges::find(casters, canvas) == casters.end()) casters.push_back(canvas);
      canvas->takesHits = false;
    }
  }
  if (!show) return;
  for (const Ref<Canvas>& canvas : casters) {
    if (canvas) canvas->takesHits = true;
  }
  casters.clear();
}

void IslandUIBase::OnAwake(Ref<IslandUIManager> hub) {
  uiManager = hub;
  gameplayManager = hub->gameplayManager();
}

void IslandUIBase::OnSetup(Ref<Island> island) { currentIsland = island; }

void IslandUIBase::OnWipe(Ref<Island>) { currentIsland = nullptr; }

}  // namespace skerwind
