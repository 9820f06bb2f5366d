#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/physics/raycast_hit.h"
#include "game/prelude.h"

namespace skerwind {

class Squad;
class NavSpot;

/// What the level's pointer and buttons need of the player's squads: the selection, the hover
/// look, the move order and the nav spots under the pointer. The squad selector, the squad mover
/// and the move confirmer stand behind it in a level; tests put their own in.
class LevelSquadCommands {
 public:
  virtual ~LevelSquadCommands() = default;

  virtual Ref<Squad> SelectedSquad() const = 0;
  virtual int SelectedSquadIdx() const = 0;
  virtual void SelectSquad(Ref<Squad> squad, bool showGodray) = 0;
  virtual bool SelectSquad(int index) = 0;
  virtual void SelectNext() = 0;
  virtual void SelectPrevious() = 0;
  /// The player's squad under a screen point, and whether it wants to look hovered.
  virtual Ref<Squad> GetSquadFromRaycast(Vec2 screenPos, bool& wantsHoverEffect) = 0;
  /// The player's squad that a ray's hit belongs to.
  virtual Ref<Squad> GetSquadFromHit(const RaycastHit& hit) = 0;
  virtual void SetSquadHover(Ref<Squad> squad, bool hover) = 0;

  /// Its running ability forbids walking.
  virtual bool IsBlockingMove(Ref<Squad> squad) const = 0;
  /// An ability is picked and aims at something other than a place to walk to.
  virtual bool HasAimingAbility(Ref<Squad> squad) const = 0;
  /// The spot that its nav-spot controller holds.
  virtual Ref<NavSpot> HeldSpot(Ref<Squad> squad) const = 0;
  /// Where its pather is heading, when that is a nav spot.
  virtual Ref<NavSpot> PathTargetSpot(Ref<Squad> squad) const = 0;
  virtual void MoveTo(Ref<Squad> squad, Ref<NavSpot> spot) = 0;
  /// The two squads trade spots.
  virtual void SwapWith(Ref<Squad> squad, Ref<Squad> other) = 0;
  /// The player's squad whose nav-spot controller holds the spot, or none.
  virtual Ref<Squad> SquadOnSpot(Ref<NavSpot> spot) const = 0;
  /// The colour of its hero.
  virtual Color SquadColor(Ref<Squad> squad) const = 0;

  /// The nav spot under a screen point, and where the ray met the ground.
  virtual Ref<NavSpot> NavSpotCast(Vec2 screenPos, Vec3* hitPoint) = 0;

  /// An ability button waits for the player's confirmation; `ClearAbilityConfirm` withdraws it.
  virtual bool AbilityConfirmPending() const = 0;
  virtual void ClearAbilityConfirm() = 0;

  Event<> onSelectionChanged;
};

}  // namespace skerwind
