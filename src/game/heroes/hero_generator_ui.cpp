/*
 * Offers the current instance's first male voice, and clears that instance only when the component
 * being destroyed still holds it.
 */
#include "game/heroes/hero_generator_ui.h"

namespace skerwind {

DECLARE(HeroGeneratorUI) { FIELDS(maleVoices, femaleVoices); }

Ref<HeroVoice> HeroGeneratorUI::FallbackVoice() {
  if (!instance || instance->maleVoices.empty()) return {};
  return instance->maleVoices.front();
}

void HeroGeneratorUI::OnDestroy() {
  if (instance.Get() == this) instance = {};
}

}  // namespace skerwind
