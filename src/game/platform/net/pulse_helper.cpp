/*
 * Turns two call limits into one wait and keeps a single routine running on it; OnEnable restarts
 * that routine once StartHelper has set the interval.
 */
#include "game/platform/net/pulse_helper.h"

namespace skerwind {
namespace {

constexpr float kBurstSeconds = 15;
constexpr float kSustainSeconds = 300;
constexpr float kMarginSeconds = 0.05f;

}  // namespace

DECLARE(PulseHelper) {}

void PulseHelper::StartHelper(int burstLimit, int sustainLimit) {
  // The stricter limit wins: 10 and 30 give max(1.5, 10) + 0.05 = 10.05 seconds.
  interval = std::max(kBurstSeconds / burstLimit, kSustainSeconds / sustainLimit) + kMarginSeconds;
  if (!tracker.IsRunning()) tracker = StartRoutine(Pulse());
}

void PulseHelper::OnEnable() {
  if (interval && !tracker.IsRunning()) tracker = StartRoutine(Pulse());
}

Routine<> PulseHelper::Pulse() {
  while (interval) {
    co_yield RealSeconds{*interval};
    while (!PulseLogic || !PulseLogic()) co_yield NextFrame{};
  }
}

}  // namespace skerwind
