/*
 * Declares the fields of a squad template for reflection and marks the two that name sounds.
 */
#include "game/squads/player/squad_template.h"

#include "engine/content/content.h"
#include "game/units/agent.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/English/Archer/Move"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/Archer/Swap"}};
}  // namespace

namespace skerwind {

DECLARE(SquadTemplate) {
  FIELDS(title, standardPrefab, agentPrefab, level, nextSquadTemplates, moveSound, swapSound);
  // Both names are plain strings, so renaming either field means changing it here too.
  declare.MarkFields(NamesContent{RequireContent::Kind::Sound}, {"moveSound", "swapSound"});
}

}  // namespace skerwind
