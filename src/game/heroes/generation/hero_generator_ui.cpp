#include "game/heroes/generation/hero_generator_ui.h"

namespace skerwind {

DECLARE(HeroGeneratorUI) {}

void HeroGeneratorUI::OnGameAwake() { instance = this; }

}  // namespace skerwind
