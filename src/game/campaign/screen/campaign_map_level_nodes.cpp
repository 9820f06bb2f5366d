/*
 * Keeps a pool of clickable proxies matched to the levels of the current campaign. Waking fills
 * the pool and subscribes to the map's events, a new campaign takes one proxy for each level, and
 * leaving the campaign returns them all. In between, LateUpdate first corrects the proxies' scale
 * if the view has changed and then moves them over their levels. Focus travels the other way: a
 * focused proxy makes the camera seek its level.
 */
#include "game/campaign/screen/campaign_map_level_nodes.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_map_ui.h"
#include "game/campaign/campaign_shop.h"
#include "game/campaign/level_node.h"
#include "game/campaign/map/campaign_camera_controller.h"
#include "game/input/menus/ui_navigable.h"

namespace skerwind {

DECLARE(CampaignMapLevelNodes) { FIELDS(cameraRef, cameraController); }

void CampaignMapLevelNodes::OnGameAwake() {
  const std::vector<Ref<LevelNodeUIProxy>> placed =
      GetComponentsInChildren<LevelNodeUIProxy>(Inactive::Include);
  // With no proxies placed the pool stays uninitialised, which is why the campaign callbacks check
  // for that before using it.
  if (!placed.empty()) levelNodeProxies.Init(placed, transform);
  mapUI = GetComponentInParent<CampaignMapUI>(Inactive::Include);
  if (mapUI) {
    mapUI->onFocusedNavigableChanged.Add(this, &Self::OnFocusedNavigableChanged);
    mapUI->onGameOver.Add(this, &Self::OnGameOver);
  }
}

// Projects two points one unit apart and measures the distance between them on screen: if they
// land at x = 960 and x = 1000 on the same row, the result is 40. Without a camera it is 0.
float CampaignMapLevelNodes::PixelsPerUnit() const {
  if (!cameraRef) return 0;
  const Vec3 one = cameraRef->WorldToScreenPoint(Vec3(1, 0, 0));
  const Vec3 zero = cameraRef->WorldToScreenPoint(Vec3(0, 0, 0));
  return glm::length(Vec2(one) - Vec2(zero));
}

void CampaignMapLevelNodes::OnNewCampaign(CampaignManager&, Campaign& campaign) {
  if (!levelNodeProxies.IsInitialized()) return;
  for (const Ref<LevelNode>& level : campaign.levels) {
    if (!level) continue;
    const Ref<LevelNodeUIProxy> proxy = levelNodeProxies.GetInstance();
    proxy->Setup(mapUI, level, 1);
    if (proxy->clickable) {
      // Pooled proxies are used again for later campaigns. Removing the old subscription first
      // keeps one state change from calling the handler twice.
      proxy->clickable->onStateChanged.RemoveAllOf(this);
      proxy->clickable->onStateChanged.Add(this, &Self::OnStateChanged);
    }
  }
  // Forgetting the measured screen size makes the comparison in MaybeRescale fail, so the newly
  // assigned proxies are sized even when neither window nor view has changed.
  measuredScreen = {};
  MaybeRescale();
  if (cameraController) cameraController->UpdateLimits();
  // Undoes the switch-off that a lost campaign causes in OnGameOver.
  sceneObject->SetActive(true);
}

void CampaignMapLevelNodes::OnCampaignExit(CampaignManager&, Campaign&) {
  if (levelNodeProxies.IsInitialized()) levelNodeProxies.ReturnAll();
}

void CampaignMapLevelNodes::MaybeRescale() {
  if (!cameraRef) return;
  const Vec2Int screen = Screen::Size();
  const float view = cameraRef->orthographicSize;
  // The proxies sit under a scaled canvas: their size on screen is their own scale times its.
  const float canvasScale = transform->WorldScale().x;
  if (screen == measuredScreen && view == measuredView && canvasScale == measuredCanvas) return;
  measuredScreen = screen;
  measuredView = view;
  measuredCanvas = canvasScale;
  // Guards the division below. The measurements are already stored, so sizing is tried again as
  // soon as the canvas scale changes.
  if (canvasScale <= 0) return;
  // With 40 pixels per unit and a canvas scale of 0.5 the factor is 40 / 100 * 1.25 / 0.5 = 1. A
  // level of outer radius 3 then gets a local scale of 3, which shows as 100 * 3 * 0.5 = 150
  // pixels.
  const float factor = PixelsPerUnit() / kProxyPixels * kRimShare / canvasScale;
  for (const Ref<LevelNodeUIProxy>& proxy : levelNodeProxies.InUse()) {
    if (!proxy || !proxy->levelNode()) continue;
    proxy->transform->SetLocalScale(Vec3(factor * proxy->levelNode()->OuterRadius()));
  }
}

void CampaignMapLevelNodes::LateUpdate() {
  if (!cameraRef) return;
  MaybeRescale();
  for (const Ref<LevelNodeUIProxy>& proxy : levelNodeProxies.InUse()) {
    if (!proxy || !proxy->IsEnabled() || !proxy->sceneObject->IsActiveInHierarchy()) continue;
    const Ref<LevelNode> level = proxy->levelNode();
    if (!level) continue;
    const Vec3 onScreen = cameraRef->WorldToScreenPoint(level->transform->Position());
    // Only x and y follow the level; the proxy keeps its own z instead of taking the one from the
    // projection.
    Vec3 at = proxy->transform->Position();
    at.x = onScreen.x;
    at.y = onScreen.y;
    proxy->transform->SetPosition(at);
  }
}

void CampaignMapLevelNodes::OnFocusedNavigableChanged(Ref<IUINavigable> navigable) {
  if (!cameraController) return;
  for (const Ref<LevelNodeUIProxy>& proxy : levelNodeProxies.InUse()) {
    // A null navigable skips every proxy, so losing focus altogether ends in CancelSeek below, as
    // does focusing something that is not a level.
    if (!proxy || !navigable || Ref<IUINavigable>(proxy->navigable) != navigable) continue;
    if (mapUI)
      mapUI->SeekToFocused(proxy->levelNode());
    else if (proxy->levelNode())
      cameraController->SeekTo(proxy->levelNode()->transform->Position().x, false);
    // Leaves before the CancelSeek below, which would otherwise stop the seek just started.
    return;
  }
  cameraController->CancelSeek();
}

void CampaignMapLevelNodes::OnStateChanged(UIInteractable::State state) {
  // The shop, raised over the map, goes down again when a level is pointed at.
  if (state != UIInteractable::State::None && mapUI && mapUI->upgradesProxy)
    mapUI->upgradesProxy->CloseMenu();
}

void CampaignMapLevelNodes::OnGameOver(GameOverReason reason) {
  // A lost map takes no more clicks.
  if (reason != GameOverReason::Won) sceneObject->SetActive(false);
}

Ref<LevelNodeUIProxy> CampaignMapLevelNodes::GetProxy(const Ref<LevelNode>& level) const {
  for (const Ref<LevelNodeUIProxy>& proxy : levelNodeProxies.InUse())
    if (proxy && proxy->levelNode() == level) return proxy;
  return {};
}

}  // namespace skerwind
