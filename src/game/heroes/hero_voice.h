#pragma once

#include <vector>

#include "engine/core/asset.h"
#include "game/foundation/audio/sound_event_reference.h"

namespace skerwind {

/// The sounds that are spoken or played for a hero. Saves hold the asset's name.
class HeroVoice : public Asset {
 public:
  REFLECT(HeroVoice, Asset);

  /// One for each level of the ability; the last serves any level beyond.
  using ByLevel = std::vector<SoundEventReference>;

  SoundEventReference portraitSelectAudio{"Sfx/Characters/01Select"};
  SoundEventReference deathAudio{"UI/InGame/SquadLost"};
  SoundEventReference spearsDownSound{"Sfx/English/Spear/SpearsDown"};
  SoundEventReference spearsUpSound{"Sfx/English/Spear/SpearsUp"};
  ByLevel archeryFocusStartAudioId = ThreeLevels("Sfx/Ability/ArcheryFocus/Start");
  ByLevel archeryFocusStopAudioId{SoundEventReference{"Sfx/Ability/ArcheryFocus/Stop"}};
  ByLevel plungeJumpSounds = ThreeLevels("Sfx/Ability/Plunge/Plunge");
  SoundEventReference plungeLandSound{"Sfx/English/Land"};
  ByLevel warhammerJumpSounds = ThreeLevels("Sfx/Ability/GroundPound/Jump");
  ByLevel warhammerLandSounds = ThreeLevels("Sfx/Ability/GroundPound/Land");

  /// The name of the sound for `level`, the last serving any level beyond; empty for none.
  static std::string AtLevel(const ByLevel& sounds, int level);

 private:
  static ByLevel ThreeLevels(const std::string& prefix);
};

}  // namespace skerwind
