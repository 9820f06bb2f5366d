/*
 * Blends unscaled frame times into a running mean and shows its inverse.
 */
#include "game/foundation/debug/frame_rate.h"

#include "engine/canvas/text/text.h"
#include "engine/core/time.h"

namespace skerwind {

DECLARE(FrameRate) { FIELDS(text); }

void FrameRate::Update() {
  constexpr float kNewestFrameWeight = 0.2f;
  // Zero means no frame yet, so the first counts in full. Later, a mean of 0.02 and a frame of
  // 0.03 give 0.022, shown as 45.45.
  const float weight = smoothFrameTime == 0 ? 1 : kNewestFrameWeight;
  smoothFrameTime = Lerp(smoothFrameTime, Time::UnscaledDelta(), weight);
  text->SetText(fmt::format("{:.2f}", 1 / smoothFrameTime));
}

}  // namespace skerwind
