#include "game/squads/core/selectable.h"

#include "game/squads/player/english_squad.h"
#include "game/units/agent.h"

namespace skerwind {

DECLARE(Selectable) {}

EnglishSquad* Selectable::GetSelectableSquad() {
  const Ref<Agent> owner = agent();
  if (!owner || !owner->squad) return nullptr;
  return owner->squad.As<EnglishSquad>().Get();
}

}  // namespace skerwind
