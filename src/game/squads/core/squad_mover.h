#pragma once

#include "engine/core/ref.h"
#include "game/prelude.h"

namespace skerwind {

class EnglishSquad;
class NavSpot;
class NavSpotController;

/// Carries out the player's move and swap orders between nav spots.
namespace SquadMover {

/// The player's order: moves it with its path shown, with its sounds, and ends the selection.
/// Nothing happens while its abilities hold it in place.
void MoveTo(Ref<EnglishSquad> squad, Ref<NavSpot> newNavSpot);
/// Moves it. A squad that holds the spot makes room first: it takes the mover's spot when the two
/// are close, otherwise the free spot nearest to both and furthest from the enemy.
void MoveToDirect(Ref<EnglishSquad> squad, Ref<NavSpot> newNavSpot, bool showPath);
/// The two trade spots; the squad's swap sound plays and the selection ends.
void SwapWith(Ref<EnglishSquad> squad, Ref<NavSpotController> other);

}  // namespace SquadMover

}  // namespace skerwind
