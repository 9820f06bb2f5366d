/*
 * Tells the reflection system which members of the shared registry exist for content, and includes
 * headers for classes that the registry's own header only forward-declares. There is no other
 * logic here.
 */
#include "game/foundation/pools/prefab_manager.h"

#include "engine/audio/audio_mixer.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/physics/collider.h"
#include "game/heroes/abilities/floating_icon.h"
#include "game/heroes/abilities/upgrade_component.h"
#include "game/input/level/target_mesh.h"
#include "game/input/level/world_space_nav_spot_cursor.h"
#include "game/render/effects/reusable_effect.h"
#include "game/render/sprites/sprite_stamper.h"
#include "game/squads/core/squad.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_template.h"
#include "game/units/melee/torch.h"
#include "game/units/ragdoller.h"
#include "game/units/ranged/projectile_math.h"

namespace skerwind {

// Each name must be spelled as in the class, though the order may differ from it. A member that is
// added to the class stays beyond content's reach until it is listed here too.
DECLARE(PrefabManager) {
  FIELDS(dustEffect, hitEffect, bloodSlash, bloodSplat, splash, swordClash, jumpTrail, corpseMeshes,
         corpseMaterial, ragdoll, activeAbilityAudioMixerSnapshot, normalAudioMixerSnapshot,
         defaultGraphicParentColor, landingBoxCollider, vikingSquad, englishSquad, militiaTemplate,
         universalUpgrades, disembarkProjectileSolver, torch, bloodStain, bloodDecal, navSpotCursor,
         abilityFloatingIcon, targetNavspot);
}

}  // namespace skerwind
