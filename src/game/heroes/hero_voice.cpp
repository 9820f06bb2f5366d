#include "game/heroes/hero_voice.h"

namespace skerwind {

DECLARE(HeroVoice) {
  FIELDS(portraitSelectAudio, deathAudio, spearsDownSound, spearsUpSound, archeryFocusStartAudioId,
         archeryFocusStopAudioId, plungeJumpSounds, plungeLandSound, warhammerJumpSounds,
         warhammerLandSounds);
}

HeroVoice::ByLevel HeroVoice::ThreeLevels(const std::string& prefix) {
  ByLevel sounds;
  for (const char* number : {"01", "02", "03"}) sounds.emplace_back(prefix + number);
  return sounds;
}

}  // namespace skerwind
