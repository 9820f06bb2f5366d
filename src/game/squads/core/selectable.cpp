/*
 * Answers a squad selector with the raw pointer behind this component's own enSquad().
 */
#include "game/squads/core/selectable.h"

#include "game/squads/player/english_squad.h"
#include "game/units/agent.h"

namespace skerwind {

DECLARE(Selectable) {}

EnglishSquad* Selectable::GetSelectableSquad() { return enSquad().Get(); }

}  // namespace skerwind
