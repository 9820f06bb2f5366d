/*
 * Drives a set of dots from one clock counted in beats. The dots' authored fill and depth scale
 * are measured once at creation, and their extremes become the two ends between which each frame
 * blends every dot.
 */
#include "game/uikit/widgets/loading_spinner.h"

#include <limits>
#include <numbers>

#include "engine/content/content.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/render/canvas/distance_field_settings.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/Menu/GenerateTick"}};
}  // namespace

namespace skerwind {

DECLARE(LoadingSpinner) { FIELDS(tickAudio, curve); }

// The result keeps the sign of the sum: at time 0 a ratio of 0.75 gives -pi rather than pi, which
// a sine reads the same.
float LoadingSpinner::GetPhase(float ratio, float time) {
  constexpr float kTurn = 2 * std::numbers::pi_v<float>;
  return std::fmod(5 * time + ratio / -1.5f * kTurn, kTurn);
}

void LoadingSpinner::OnCreate() {
  dots = GetComponentsInChildren<DistanceFieldSettings>(Inactive::Include);
  if (dots.empty()) return;
  // The bounds start inverted, so the first dot sets both.
  fraction0 = scale0 = std::numeric_limits<float>::max();
  fraction1 = scale1 = -std::numeric_limits<float>::max();
  for (const Ref<DistanceFieldSettings>& dot : dots) {
    fraction0 = std::min(fraction0, dot->fraction());
    fraction1 = std::max(fraction1, dot->fraction());
    const float depth = dot->transform->LocalScale().z;
    scale0 = std::min(scale0, depth);
    scale1 = std::max(scale1, depth);
  }
}

void LoadingSpinner::Update() {
  const float step = std::min(Time::UnscaledDelta(), kLongestStep) * kBeatsPerSecond;
  time += step;
  const int n = static_cast<int>(dots.size());
  for (int i = 0; i < n; ++i) {
    // Each dot runs the curve one beat behind the one before it.
    const float p = std::fmod(time + static_cast<float>(n - i), static_cast<float>(n));
    // With three dots at time 0 they read the curve at 0, 2 and 1. Adding n - i keeps the argument
    // positive, so p stays in [0, n).
    const float b = curve.Evaluate(p);
    const Ref<DistanceFieldSettings>& dot = dots[i];
    dot->transform->SetLocalScale({1, 1, Lerp(scale0, scale1, b)});
    dot->fraction(Lerp(fraction0, fraction1, b));
  }
  // A step is at most 0.4 beats, so a frame crosses at most one rounding boundary: going from 1.4
  // to 1.6 ticks once.
  if (!tickAudio.Name().empty() && Round(time) != Round(time - step))
    SoundWrapper::PostEvent(tickAudio);
}

}  // namespace skerwind
