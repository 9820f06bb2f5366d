#pragma once

#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "game/prelude.h"

namespace skerwind {

class EnglishSquad;
class LevelSquadCommands;
class NavSpot;

/// Where a finger's proposed move waits for the player's word: a part of the island's display,
/// which the level's input knows by this alone.
class IMoveConfirmer {
 public:
  virtual ~IMoveConfirmer() = default;

  /// The squads that the orders reach; the level's adapter, or a test's.
  virtual void SetCommands(LevelSquadCommands* value) = 0;
  /// Proposes moving `squad` to `target`, tapped at `hitPosition`.
  virtual void Activate(Ref<EnglishSquad> squad, Ref<NavSpot> target, Vec3 hitPosition) = 0;
};

}  // namespace skerwind
