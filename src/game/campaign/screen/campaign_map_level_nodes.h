#pragma once

#include "engine/core/component.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/campaign_prefs.h"
#include "game/foundation/pools/local_pool.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/hud/island/level_node_ui_proxy.h"

namespace engine {
class Camera;
}

namespace skerwind {

class CampaignCameraController;
class CampaignMapUI;
class IUINavigable;
class LevelNode;

/// The layer of clickable elements over the map's levels: one proxy for each level, kept over its
/// island on screen and sized to it, also when the window or the camera's view changes size.
class CampaignMapLevelNodes : public Component,
                              public IGameSetup,
                              public CampaignManager::INewCampaign,
                              public CampaignManager::IExitCampaign {
 public:
  REFLECT(CampaignMapLevelNodes, Component);

  /// The proxy template is about this many pixels across at a scale of 1.
  static constexpr float kProxyPixels = 100;
  /// How much wider than the island's outer rim its click area reaches.
  static constexpr float kRimShare = 1.25f;

  void OnGameAwake() override;
  void OnNewCampaign(CampaignManager& manager, Campaign& campaign) override;
  void OnCampaignExit(CampaignManager& manager, Campaign& campaign) override;
  void LateUpdate() override;

  /// The proxy in use for the level, or null.
  Ref<LevelNodeUIProxy> GetProxy(const Ref<LevelNode>& level) const;
  /// Map units to screen pixels along x, under `cameraRef`.
  float PixelsPerUnit() const;

  void OnGameOver(GameOverReason reason);
  void OnFocusedNavigableChanged(Ref<IUINavigable> navigable);
  void OnStateChanged(UIInteractable::State state);

  const LocalPool<LevelNodeUIProxy>& Proxies() const { return levelNodeProxies; }

  Ref<Camera> cameraRef;
  Ref<CampaignCameraController> cameraController;

 private:
  /// Sizes every proxy in use to its island, once the screen or the view has changed size.
  void MaybeRescale();

  LocalPool<LevelNodeUIProxy> levelNodeProxies;
  Ref<CampaignMapUI> mapUI;
  Vec2Int measuredScreen{};
  float measuredView = 0;
  float measuredCanvas = 0;  ///< The screen canvas's scale, which its scaler sets a frame late.
};

}  // namespace skerwind
