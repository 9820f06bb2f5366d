#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/prelude.h"

namespace engine {
class Camera;
}

namespace skerwind {

/// The camera over the campaign map. It scrolls along the map's x axis only: it snaps or eases to
/// a place that the map screen asks for, within limits that the visible levels set.
class CampaignCameraController : public Component {
 public:
  REFLECT(CampaignCameraController, Component);

  /// Eases to `x`, held within the limits. A seek that is not forced gives way to a running one.
  void SeekTo(float x, bool force);
  /// Jumps to `x`, held within the limits, and ends any seek.
  void SnapTo(float x);
  void CancelSeek() { seeking = false; }
  /// The limits from the levels that can be seen now; without a campaign there are none.
  void UpdateLimits();

  bool IsSeeking() const { return seeking; }
  /// The x that the camera stands at.
  float CurrentPosition() const;

  void LateUpdate() override;

  Ref<Camera> cameraRef;
  /// How fast a seek closes in: the share of the way left that it covers in a second.
  float seekRate = 6;

  /// The lowest and highest x that the camera's centre may take.
  float scrollTargetMin = 0;
  float scrollTargetMax = 0;

  Event<> onDrag;             ///< The player drags the map.
  Event<> onBackgroundClick;  ///< A click on the map away from every level.

 private:
  float Clamped(float x) const;
  void PlaceAt(float x);

  float seekTarget = 0;
  bool seeking = false;
  bool hasLimits = false;
};

}  // namespace skerwind
