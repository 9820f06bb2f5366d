#include "game/heroes/generation/hero_generator_ui.h"

namespace skerwind {

DECLARE(HeroGeneratorUI) { FIELDS(maleVoices, femaleVoices); }

Ref<HeroVoice> HeroGeneratorUI::FallbackVoice() {
  if (!instance || instance->maleVoices.empty()) return {};
  return instance->maleVoices.front();
}

void HeroGeneratorUI::OnGameAwake() { instance = this; }

}  // namespace skerwind
