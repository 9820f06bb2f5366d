/*
 * Drags, seeks and flings all write the x of `cameraRoot`, and ClampCamera then pulls it back
 * between the limits and fits the view. The limits exist twice: UpdateLimits sets the targets, and
 * the pair in force eases towards them frame by frame, so the view does not jump when a level
 * appears. A running seek takes precedence over velocity in Update, which is why the methods that
 * start one kind of movement cancel the other. The size of the view feeds back into the limits,
 * because these are positions of the camera's centre, half a view width in from the edges.
 */
#include "game/campaign/map/campaign_camera_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/rect_transform.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/gfx/camera.h"
#include "game/campaign/campaign_shop.h"
#include "game/campaign/level_node.h"
#include "game/foundation/math/camera_extensions.h"
#include "game/profile/records/campaign_save.h"
#include "game/render/canvas/rect_transform_extensions.h"
#include "game/world/audio/claimable_audio_listener.h"

namespace skerwind {

DECLARE(CampaignCameraController) {
  FIELDS(cameraRoot, cameraRef, cameraViewport, cameraViewPortSizeLimiter, gameOverHeaderSize,
         upgradesProxy, borderBack, borderFront, minimumScrollDist, seekLerp, minSeekSpeed,
         maxSeekSpeed, seekMarginMin, seekMarginMax, dragReleaseSpeedMultiplier,
         dragReleaseSpeedLimit, freeMoveSpeedMultiplier, dragReleaseThresholdTime);
}

namespace {

// The applied limits close this share of the gap to their targets a second.
constexpr float kLimitEasing = 3;
/// How far, in map units, the half view width may change before the limits follow it.
constexpr float kWidthSlack = 0.01f;
// How quickly the fling's speed follows the drag's.
constexpr float kDragSpeedFollow = 15;

}  // namespace

void CampaignCameraController::OnGameAwake() {
  // A press stops whatever movement is under way, so the map can be caught in mid-fling.
  clickListener.onButtonDown = Action<>(this, [this] {
    seeking = false;
    velocity = Vec2(0);
    seekTarget = 0;
  });
  clickListener.onButtonUp = Action<>(this, [this] { onBackgroundClick(); });
  cursors = GetComponent<CursorManager>();
  if (cursors) {
    cursors->Add(static_cast<CursorManager::IDragListener*>(this));
    cursors->Add(&clickListener);
  }
  if (!upgradesProxy) upgradesProxy = GetComponentInParent<ICampaignShopProxy>(Inactive::Include);
  if (cursors && cursors->pointer) {
    cursors->pointer->onStateChanged.Add(this, [this](PointerRationalizer::State state) {
      if (state != PointerRationalizer::State::None) CloseShop();
    });
  }
}

void CampaignCameraController::CloseShop() {
  if (upgradesProxy) upgradesProxy->CloseMenu();
}

void CampaignCameraController::OnDestroy() {
  if (!cursors) return;
  cursors->Remove(static_cast<CursorManager::IDragListener*>(this));
  cursors->Remove(&clickListener);
}

void CampaignCameraController::OnNewCampaign(CampaignManager&, Campaign& newCampaign) {
  campaign = Ref<Campaign>(&newCampaign);
  // The targets are worked out first and then copied to the limits in force; otherwise the new map
  // would open with limits easing over from the previous one. The camera starts at the left end
  // and seeks the last played level from there. Without a save, or with an index outside the list,
  // it stays put.
  UpdateLimits();
  scrollMin = scrollTargetMin;
  scrollMax = scrollTargetMax;
  SetX(campaignScrollMin);
  const std::shared_ptr<CampaignSave>& save = newCampaign.CampaignSave();
  const int last = save ? save->lastPlayedLevelIdx : -1;
  if (last >= 0 && last < std::ssize(newCampaign.levels)) SeekTo(newCampaign.levels[last], false);
}

void CampaignCameraController::OnCampaignExit(CampaignManager&, Campaign&) { campaign = nullptr; }

void CampaignCameraController::OnEnable() {
  if (cameraRef) ClaimableAudioListener::AddClaim(cameraRef);
}

void CampaignCameraController::OnDisable() {
  if (cameraRef) ClaimableAudioListener::RemoveClaim(cameraRef);
}

float CampaignCameraController::HalfViewWidth() const {
  return cameraRef ? GetOrthoHalfWidth(*cameraRef) : 0;
}

float CampaignCameraController::CurrentPosition() const {
  return cameraRoot ? cameraRoot->Position().x : 0;
}

void CampaignCameraController::SetX(float x) {
  if (!cameraRoot) return;
  Vec3 position = cameraRoot->Position();
  position.x = x;
  cameraRoot->SetPosition(position);
}

void CampaignCameraController::SetScrollTargets(float min, float max) {
  scrollTargetMin = min;
  scrollTargetMax = max;
}

void CampaignCameraController::UpdateLimits() {
  if (!campaign || campaign->levels.empty() || !campaign->CampaignSave()) return;
  const float h = HalfViewWidth();
  const int frontier = campaign->CampaignSave()->vikingFrontierPosition;
  // The extremes start inverted so that any visible level replaces them. If none does, the minimum
  // falls back on the frontier's x and the maximum on the minimum plus `minimumScrollDist`.
  scrollTargetMin = std::numeric_limits<float>::max();
  scrollTargetMax = -std::numeric_limits<float>::max();
  const Ref<LevelNode> start = campaign->StartLevel();
  const float startX = start->transform->Position().x;
  campaignScrollMin = startX - h;
  if (!start->IsBehindFrontier()) scrollTargetMin = scrollTargetMax = startX;
  float frontierSum = 0;
  int onFrontier = 0;
  for (const Ref<LevelNode>& level : campaign->levels) {
    const float x = level->transform->Position().x;
    if (level->FrontierDepth() == frontier) {
      frontierSum += x;
      ++onFrontier;
    }
    if (level->ShouldBeVisible()) {
      scrollTargetMin = std::min(scrollTargetMin, x);
      scrollTargetMax = std::max(scrollTargetMax, x);
    }
  }
  const float frontierX = onFrontier ? frontierSum / static_cast<float>(onFrontier) : 0;
  // Half a view turns an edge into a centre. With h = 100, the frontier at 30, visible levels from
  // 50 to 400 and the default borders, the minimum is 100 + 30 - 60 = 70 and the maximum 400 + 20
  // - 100 = 320, so the view's edges run from -30 to 420.
  scrollTargetMin = h + std::min(scrollTargetMin, frontierX) - borderBack;
  scrollTargetMax =
      std::max(scrollTargetMin + minimumScrollDist, scrollTargetMax + borderFront - h);
  // Here the centre itself may go as far as the end level. This can put the maximum below the
  // minimum, so users of the pair raise it first: std::clamp requires ordered bounds.
  if (campaign->CampaignSave()->WonGame())
    scrollTargetMax = campaign->EndLevel()->transform->Position().x;
  limitsHalfWidth = h;
  onLimitsUpdated(scrollTargetMin - h, scrollTargetMax + h);
}

void CampaignCameraController::SeekTo(float position, bool force) {
  const float x = CurrentPosition();
  const float h = HalfViewWidth();
  const float running = seeking ? seekTarget - x : 0;
  const float d = position - x;
  // A positive product means that the running seek already heads that way, so even a near place
  // may retarget it. With h = 100, a fresh unforced seek needs a distance of at least 30.
  if (!(d * running > 0) && !force && std::abs(d) < h * seekMarginMax) return;
  // The seek ends a little short: from 0 towards 50 with h = 100 it aims at 47.5. It is held to
  // the target limits, not those in force, so it can aim at ground that is still opening up.
  seekTarget = std::clamp(x + Sign(d) * std::max(std::abs(d) - h * seekMarginMin, 0.0f),
                          scrollTargetMin, std::max(scrollTargetMin, scrollTargetMax));
  seeking = true;
  velocity = Vec2(0);
}

void CampaignCameraController::SeekTo(const Ref<LevelNode>& level, bool force) {
  if (level) SeekTo(level->transform->Position().x, force);
}

void CampaignCameraController::SnapTo(float position) {
  seeking = false;
  velocity = Vec2(0);
  seekTarget = position;
  // The limits in force jump as well, or ClampCamera would drag the camera back to where they had
  // eased so far.
  scrollMin = scrollTargetMin;
  scrollMax = scrollTargetMax;
  SetX(position);
  ClampCamera();
}

void CampaignCameraController::SnapTo(const Ref<LevelNode>& level) {
  if (level) SnapTo(level->transform->Position().x);
}

void CampaignCameraController::CancelSeek() {
  seeking = false;
  seekTarget = 0;
}

void CampaignCameraController::SetVelocity(Vec2 value) {
  // While a seek runs, Update ignores the velocity.
  CancelSeek();
  velocity = value;
}

void CampaignCameraController::Update() {
  if (seeking) {
    const float dt = Time::UnscaledDelta();
    const float x = CurrentPosition();
    // A small constant step comes first, then an eased one with a cap. At 0.02 s a frame, from 0
    // towards 10, the first step gives 0.06 and easing a tenth of the rest gives 1.054, well under
    // the cap of 4.6. The constant step makes the seek land exactly on its target, which the
    // equality test below needs.
    const float x1 = MoveTowards(x, seekTarget, dt * minSeekSpeed);
    const float x2 = Lerp(x1, seekTarget, dt * seekLerp);
    const float next = MoveTowards(x1, x2, dt * maxSeekSpeed);
    SetX(next);
    if (next == seekTarget) seeking = false;
  } else if (!dragging && cameraRoot) {
    cameraRoot->SetPosition(cameraRoot->Position() + Vec3(velocity, 0) * Time::Delta());
  }
  ClampCamera();
}

void CampaignCameraController::FixedUpdate() {
  if (!dragging) velocity *= freeMoveSpeedMultiplier;
}

void CampaignCameraController::ClampCamera() {
  // Outside a campaign there is nothing to keep the camera over.
  if (!campaign) return;
  const float dt = Time::UnscaledDelta();
  // At 0.02 s a frame this closes 6% of the gap. Unscaled time keeps the limits easing while the
  // game is paused or slowed.
  scrollMin = Lerp(scrollMin, scrollTargetMin, kLimitEasing * dt);
  scrollMax = Lerp(scrollMax, scrollTargetMax, kLimitEasing * dt);
  if (limited) SetX(std::clamp(CurrentPosition(), scrollMin, std::max(scrollMin, scrollMax)));
  FitViewport();
}

void CampaignCameraController::FitViewport() {
  if (!cameraRef || !cameraViewport || !cameraViewPortSizeLimiter) return;
  Rect view = GetScreenSpaceNormalizedRect(*cameraViewport);
  const Rect limit = GetScreenSpaceNormalizedRect(*cameraViewPortSizeLimiter);
  view.SetYMax(std::min(view.YMax(), limit.YMax()));
  if (gameOverHeaderSize && gameOverHeaderSize->sceneObject->IsActiveInHierarchy()) {
    const Rect header = GetScreenSpaceNormalizedRect(*gameOverHeaderSize);
    // The header's bottom is taken as a share of the screen above the view's bottom, and the
    // height shrinks by that share. A view from 0.1 to 1 under a header that begins at 0.82 gives
    // k = 0.8 and a new top of 0.82.
    const float k = std::min((header.YMin() - view.YMin()) / (1 - view.YMin()), 1.0f);
    view.SetYMax(view.YMin() + k * view.height);
  }
  // The top stays where it is.
  const float top = view.YMax();
  // Changing y alone would shift the whole rectangle, hence the saved top.
  view.y = std::max(view.y, limit.YMin());
  view.SetYMax(top);
  if (view.height <= 0 || campaign->rect.height <= 0) return;
  const float before = limitsHalfWidth;
  // A map 100 units high in a view of 0.8 of the screen needs a size of 62.5: the screen then
  // shows 125 units, of which the view's share is 100.
  cameraRef->orthographicSize = campaign->rect.height * 0.5f / view.height;
  // The limits hold the view's edges, so they follow its width: the header at the campaign's end
  // and the shop's strip narrow the area that the map's height fills, and a wider view would
  // otherwise show past the map's left end. The limits in force ease towards the new ones like any
  // others; the raiders' haze lies thick far enough out to fill what the view shows meanwhile.
  if (const float h = HalfViewWidth(); std::abs(h - before) > kWidthSlack) UpdateLimits();
  Vec3 local = cameraRef->transform->LocalPosition();
  // With the view's centre at 0.6 and a size of 62.5 the camera sinks by 12.5 units, a tenth of
  // the screen, which lifts the map by as much.
  local.y = (0.5f - view.Center().y) * cameraRef->orthographicSize * 2;
  cameraRef->transform->SetLocalPosition(local);
}

void CampaignCameraController::OnDragStart(PointerButton) {
  CancelSeek();
  CloseShop();
  dragging = true;
}

void CampaignCameraController::OnDrag(PointerButton, Vec2 delta) {
  if (!cameraRef || !cameraRoot) return;
  const float pixels = static_cast<float>(std::max(1, cameraRef->PixelHeight()));
  // Pixels become map units through the screen's height, and the sign is turned so that the map
  // follows the pointer. With a size of 62.5 and 1000 pixels, 40 pixels to the right move the
  // camera 5 units to the left.
  const float dx = -delta.x * cameraRef->orthographicSize * 2 / pixels;
  SetX(CurrentPosition() + dx);
  const float now = Time::UnscaledNow();
  const float frame = Time::UnscaledDelta();
  const float t = std::max(now - lastDragTime, frame);
  // After a pause the old speed no longer counts, so this frame's movement replaces it. Otherwise
  // it is blended in by elapsed time: 0.02 s gives the new speed a weight of 0.3.
  if (t > dragReleaseThresholdTime) {
    velocity = Vec2(dx / frame, 0);
  } else {
    velocity = glm::mix(velocity, Vec2(dx / t, 0), Clamp01(kDragSpeedFollow * t));
  }
  CancelSeek();
  lastDragTime = now;
  onDrag();
}

void CampaignCameraController::OnDragEnd(PointerButton) {
  if (Time::UnscaledNow() - lastDragTime > dragReleaseThresholdTime) {
    velocity = Vec2(0);
    CancelSeek();
  } else {
    // The cap comes before the multiplier, so by default a fling starts at no more than 220 * 0.85
    // = 187 units a second.
    velocity.x = Sign(velocity.x) * std::min(std::abs(velocity.x), dragReleaseSpeedLimit);
    velocity *= dragReleaseSpeedMultiplier;
  }
  dragging = false;
  lastDragTime = 0;
}

// Gaining and losing activity both end a drag without a fling; a running seek goes on.
void CampaignCameraController::SetActive(bool) {
  dragging = false;
  velocity = Vec2(0);
}

}  // namespace skerwind
