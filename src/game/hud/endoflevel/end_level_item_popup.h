#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/prelude.h"

namespace engine {
class Localize;
}

namespace skerwind {

class HeroUpgradeDefinition;
class MaskedSprite;

/// Announces one found item, or a message, until its animation says it is done. Whoever runs it
/// reads, each frame, how grey the island should be meanwhile.
class EndLevelItemPopup : public Component, public IGameSetup {
 public:
  REFLECT(EndLevelItemPopup, Component);

  void OnGameAwake() override;
  /// Called by the popup's animation once it has played.
  void Done() { playing = false; }
  Routine<float> Display(Ref<HeroUpgradeDefinition> upgrade);
  Routine<float> Display(std::string term);

  bool Playing() const { return playing; }

  Ref<MaskedSprite> maskedSprite;
  Ref<Localize> nameLocalize;
  SoundEventReference appearAudio{"UI/InGame/FoundItem"};
  SoundEventReference closeAudioId{"UI/InGame/NotificationOff"};
  float greyscaleAlpha = 0;

 private:
  Routine<float> Show();

  bool playing = false;
};

}  // namespace skerwind
