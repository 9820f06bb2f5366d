#pragma once

#include "game/heroes/abilities/upgrade_component.h"

namespace skerwind {

class SquadTemplate;

/// Sits on a class's ability template: when its squad spawns, the squad takes the class's own
/// template (title, order sounds, rank and soldiers) in place of the levy it starts as.
class TemplateUpgrade : public UpgradeComponent {
 public:
  REFLECT(TemplateUpgrade, UpgradeComponent);

  Ref<SquadTemplate> squadTemplate;

 protected:
  void DoSquadSpawnAction_Implementation() override;
};

}  // namespace skerwind
