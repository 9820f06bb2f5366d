#pragma once

#include <limits>

#include "engine/canvas/canvas_element.h"
#include "engine/core/event.h"
#include "game/campaign/campaign_manager.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/input/level/cursor_manager.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace skerwind {

class ICampaignShopProxy;
class LevelNode;

/// The camera over the campaign map. The map is a strip from the start level on the left to the
/// end level on the right, so the camera only ever moves along x: dragged by a finger or the mouse
/// and flung on release, eased towards a level or a place, or snapped there. It stays inside limits
/// that grow with the levels the player can see and follow the raiders' frontier, and it fits its
/// size each frame so that the map's whole height fills the screen area left to it.
class CampaignCameraController : public CanvasElement,
                                 public IGameSetup,
                                 public CampaignManager::INewCampaign,
                                 public CampaignManager::IExitCampaign,
                                 public CursorManager::IDragListener {
 public:
  REFLECT(CampaignCameraController, CanvasElement);

  /// Hears presses and clicks on the map where no level is.
  class ClickListener : public CursorManager::IPointerCursor {
   public:
    void OnButtonDown(PointerButton, Vec2) override { onButtonDown(); }
    void OnButtonUp(PointerButton, Vec2) override { onButtonUp(); }
    void UpdateHoverTarget(CursorManager::State, Vec2) override {}
    void OverrideCursorTexture(CursorManager::State, Ref<Texture>&, Vec2&) override {}
    void SetActive(bool) override {}

    Action<> onButtonDown;  ///< An empty one does nothing.
    Action<> onButtonUp;
  };

  Ref<Transform> cameraRoot;          ///< Its x is the scroll position.
  Ref<Camera> cameraRef;              ///< Orthographic; its size and local y are set each frame.
  Ref<RectTransform> cameraViewport;  ///< The screen area that the map should fill.
  Ref<RectTransform> cameraViewPortSizeLimiter;  ///< Its top and bottom bound that area.
  /// The game-over header's size indicator: while it shows, the map keeps below it.
  Ref<RectTransform> gameOverHeaderSize;
  /// The map's upgrade shop, which goes down as soon as the map is pointed at, pressed or dragged.
  Ref<ICampaignShopProxy> upgradesProxy;

  float borderBack = 60;   ///< Map units of margin behind the frontier, on the left.
  float borderFront = 20;  ///< Map units of margin beyond the rightmost visible level.
  float minimumScrollDist = 25;
  float seekLerp = 5;            ///< Share of the way left that a seek eases over, per second.
  float minSeekSpeed = 3;        ///< Map units a second that a seek always makes.
  float maxSeekSpeed = 230;      ///< Map units a second that a seek never exceeds.
  float seekMarginMin = 0.025f;  ///< Of the half view width, by which a seek stops short.
  float seekMarginMax = 0.3f;    ///< Of the half view width, inside which no unforced seek starts.
  float dragReleaseSpeedMultiplier = 0.85f;
  float dragReleaseSpeedLimit = 220;       ///< Map units a second.
  float freeMoveSpeedMultiplier = 0.85f;   ///< Left of a fling's speed after each fixed step.
  float dragReleaseThresholdTime = 0.15f;  ///< Seconds of a still drag after which none flings.
  /// Off for the developer's console: the camera leaves the scroll limits and goes anywhere.
  bool limited = true;

  /// The left and the right edge of what can be seen.
  Event<float, float> onLimitsUpdated;
  Event<> onDrag;
  Event<> onBackgroundClick;

  void OnGameAwake() override;
  void OnNewCampaign(CampaignManager& manager, Campaign& campaign) override;
  void OnCampaignExit(CampaignManager& manager, Campaign& campaign) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;
  void OnRectChanged() override { UpdateLimits(); }

  /// Works the scroll limits out again from the visible levels and the frontier.
  void UpdateLimits();
  /// Eases towards `position`; unless forced or heading the way a running seek heads, not when the
  /// place is already well inside the view.
  void SeekTo(float position, bool force);
  void SeekTo(const Ref<LevelNode>& level, bool force);
  void SnapTo(float position);
  void SnapTo(const Ref<LevelNode>& level);
  void CancelSeek();
  void SetVelocity(Vec2 value);

  void OnDragStart(PointerButton button) override;
  void OnDrag(PointerButton button, Vec2 delta) override;
  void OnDragEnd(PointerButton button) override;
  void OverrideCursorTexture(CursorManager::State, Ref<Texture>&, Vec2&) override {}
  void SetActive(bool active) override;

  float CurrentPosition() const;
  bool IsSeeking() const { return seeking; }
  float SeekTarget() const { return seekTarget; }
  bool IsDragging() const { return dragging; }
  Vec2 Velocity() const { return velocity; }
  float ScrollTargetMin() const { return scrollTargetMin; }
  float ScrollTargetMax() const { return scrollTargetMax; }
  /// The left limit in force, easing towards its target.
  float ScrollMin() const { return scrollMin; }
  void SetScrollTargets(float min, float max);
  float CampaignScrollMin() const { return campaignScrollMin; }
  const ClickListener& GetClickListener() const { return clickListener; }

 private:
  float HalfViewWidth() const;
  void CloseShop();
  void SetX(float x);
  void ClampCamera();
  void FitViewport();

  float campaignScrollMin = 0;
  float limitsHalfWidth = 0;  ///< The half view width that the limits were worked out for.
  float scrollTargetMin = 0;
  float scrollTargetMax = 0;
  float scrollMin = 0;
  float scrollMax = 0;
  bool dragging = false;
  float lastDragTime = 0;
  Vec2 velocity{0};
  float seekTarget = 0;
  bool seeking = false;
  Ref<Campaign> campaign;
  ClickListener clickListener;
  Ref<CursorManager> cursors;
};

}  // namespace skerwind
