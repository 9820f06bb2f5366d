#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/gameflow/level_hooks.h"
#include "game/prelude.h"

namespace engine {
class Canvas;
}

namespace skerwind {

class Island;
class IslandGameplayManager;
class IslandUINotificationManager;
class IslandViewfinder;

/// The root of the island's interface. It lives for the whole game below the level's manager, and
/// hands itself once, at game set-up, to every piece below it, so that each can reach the level's
/// services and the notices.
class IslandUIManager : public Component, public IGameSetup {
 public:
  REFLECT(IslandUIManager, Component);

  /// The pieces of the interface that want the hub, woken once in hierarchy order, inactive ones
  /// too, after the level's manager has set up its services.
  struct IAwake {
    virtual ~IAwake() = default;
    virtual void OnAwake(Ref<IslandUIManager> hub) = 0;
  };

  /// The hub of the game; set at game set-up and kept.
  static Ref<IslandUIManager> Instance() { return instance; }

  void OnGameAwake() override;

  /// Shows or hides the whole interface without switching it off: hidden canvases draw nothing and
  /// take no hits; shown again, each takes hits again if it did before.
  static void Show(bool show);

  Ref<IslandGameplayManager> gameplayManager() const { return gameplay; }
  Ref<IslandUINotificationManager> notificationManager() const { return notifications; }
  Ref<IslandViewfinder> islandViewfinder() const { return viewfinder; }

  // Set in the scene.
  Ref<IslandGameplayManager> gameplay;
  Ref<IslandUINotificationManager> notifications;
  Ref<IslandViewfinder> viewfinder;

 private:
  static inline Ref<IslandUIManager> instance;

  /// The canvases that took hits when the interface was hidden.
  std::vector<Ref<Canvas>> hiddenHitCasters;
};

/// A piece of the interface that needs the island being played: it keeps the hub, the level's
/// manager and, from set-up to wipe, the island.
class IslandUIBase : public Component,
                     public IslandUIManager::IAwake,
                     public LevelHooks::ISetupIsland,
                     public LevelHooks::IWipeIsland {
 public:
  REFLECT(IslandUIBase, Component);

  void OnAwake(Ref<IslandUIManager> hub) override;
  void OnSetup(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;

  /// The island from set-up to wipe; none otherwise.
  Ref<Island> island() const { return currentIsland; }

  Ref<IslandUIManager> uiManager;
  Ref<IslandGameplayManager> gameplayManager;

 private:
  Ref<Island> currentIsland;
};

}  // namespace skerwind
