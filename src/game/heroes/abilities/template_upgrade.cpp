/*
 * Gives the squad its template as it spawns. The base class stores squad and name before this
 * override runs; with no template set, it logs an error and leaves the squad as it was.
 */
#include "game/heroes/abilities/template_upgrade.h"

#include "engine/core/log.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_template.h"

namespace skerwind {

DECLARE(TemplateUpgrade) { FIELDS(squadTemplate); }

void TemplateUpgrade::DoSquadSpawnAction_Implementation() {
  const Ref<EnglishSquad> owner = squad();
  if (!owner) return;
  if (!squadTemplate) {
    Log::Error("the squad upgrade '{}' has no squad template to give", nameCache);
    return;
  }
  Log::Info("the squad '{}' takes the {} template", owner->sceneObject->Name(),
            squadTemplate->title);
  owner->ApplySquadTeplate(squadTemplate);
}

}  // namespace skerwind
