#include "game/campaign/map/campaign_camera_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/gfx/camera.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/level_node.h"

namespace skerwind {

DECLARE(CampaignCameraController) { FIELDS(cameraRef, seekRate); }

namespace {

/// A seek that has come this near stops.
constexpr float kArrived = 0.01f;

}  // namespace

float CampaignCameraController::Clamped(float x) const {
  if (!hasLimits) return x;
  return std::clamp(x, scrollTargetMin, std::max(scrollTargetMin, scrollTargetMax));
}

float CampaignCameraController::CurrentPosition() const {
  return cameraRef ? cameraRef->transform->Position().x : 0;
}

void CampaignCameraController::PlaceAt(float x) {
  if (!cameraRef) return;
  Vec3 position = cameraRef->transform->Position();
  position.x = x;
  cameraRef->transform->SetPosition(position);
}

void CampaignCameraController::SeekTo(float x, bool force) {
  if (seeking && !force) return;
  seekTarget = Clamped(x);
  seeking = true;
}

void CampaignCameraController::SnapTo(float x) {
  seeking = false;
  PlaceAt(Clamped(x));
}

void CampaignCameraController::UpdateLimits() {
  const Ref<CampaignManager> manager = CampaignManager::Instance();
  const Ref<Campaign> campaign = manager ? manager->GetCampaign() : Ref<Campaign>();
  hasLimits = false;
  if (!campaign) return;
  // The map runs along x; the view keeps its middle on the map's.
  if (cameraRef) {
    Vec3 position = cameraRef->transform->Position();
    position.y = campaign->rect.Center().y;
    cameraRef->transform->SetPosition(position);
  }
  for (const Ref<LevelNode>& level : campaign->levels) {
    if (!level || !level->visible || !level->visible->IsActive()) continue;
    const float x = level->transform->Position().x;
    scrollTargetMin = hasLimits ? std::min(scrollTargetMin, x) : x;
    scrollTargetMax = hasLimits ? std::max(scrollTargetMax, x) : x;
    hasLimits = true;
  }
}

void CampaignCameraController::LateUpdate() {
  if (!seeking) return;
  const float current = CurrentPosition();
  const float step = 1 - std::exp(-seekRate * Time::UnscaledDelta());
  const float next = current + (seekTarget - current) * step;
  PlaceAt(next);
  if (std::abs(seekTarget - next) < kArrived) {
    PlaceAt(seekTarget);
    seeking = false;
  }
}

}  // namespace skerwind
