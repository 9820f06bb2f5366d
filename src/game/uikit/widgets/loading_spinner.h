#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/curve.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/prelude.h"

namespace skerwind {

class DistanceFieldSettings;

/// A row or ring of distance-field dots that swell and fill one after another along `curve`, four
/// beats a second of real time, with a tick on every beat.
class LoadingSpinner : public Component {
 public:
  REFLECT(LoadingSpinner, Component);

  static constexpr float kBeatsPerSecond = 4;
  static constexpr float kLongestStep = 0.1f;  ///< Seconds; a longer frame advances no further.

  /// A sine's phase for a row of dots, `ratio` being a dot's place along it.
  static float GetPhase(float ratio, float time);

  void OnCreate() override;
  void Update() override;

  SoundEventReference tickAudio = "UI/Menu/GenerateTick";
  /// Read over [0, number of dots); 0 is a dot at rest and 1 at its fullest.
  Curve curve = Curve::Linear(0, 0, 1, 0);

  std::vector<Ref<DistanceFieldSettings>> dots;
  float fraction0 = 0, fraction1 = 0;  ///< The least and most filled dot, as authored.
  float scale0 = 0, scale1 = 0;        ///< The lowest and highest dot's depth scale, as authored.
  float time = 0;                      ///< In beats.
};

}  // namespace skerwind
