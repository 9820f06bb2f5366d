#pragma once

#include <any>

#include "engine/math/vector.h"
#include "game/prelude.h"

// How the solver calls set rules, on its own thread. False from a hook that runs during the search
// ends the attempt.
namespace skerwind {

class Claim;
class Domino;
class MultiWave;
class Placement;
class Slot;

/// What a set rule keeps for one wave (`MultiWave::Keep`). A wave whose set-up takes over that of
/// an earlier one takes over, through these, what the same rules held at the end of that set-up.
struct IKeptState {
  virtual ~IKeptState() = default;
  /// What a set-up may have changed in it, as it stands now.
  virtual std::any Held() const = 0;
  /// Takes up what `Held` gave in another wave.
  virtual void TakeOver(const std::any& held) = 0;
};

struct IOnLast {
  virtual ~IOnLast() = default;
  /// A removal has left `last` alone in showing, on that side of `slot`, the key of `claim`.
  virtual bool OnLast(Domino& last, MultiWave& wave, int side, const Claim& claim, Slot& slot) = 0;
};

struct IOnPlaced {
  virtual ~IOnPlaced() = default;
  virtual bool OnPlaced(Domino& domino, MultiWave& wave) = 0;
};

struct IOnRemoved {
  virtual ~IOnRemoved() = default;
  virtual bool OnRemoved(Domino& domino, MultiWave& wave) = 0;
};

/// Collected like the others, but the solver does not ask it.
struct IModifyScore {
  virtual ~IModifyScore() = default;
  virtual float ModifyScore(Vec3 position, MultiWave& wave, float score) = 0;
};

struct IAllowPlacement {
  virtual ~IAllowPlacement() = default;
  virtual bool AllowPlacement(Vec3 offset, const Placement& placement, const MultiWave& wave) = 0;
};

struct IOnDominoCreated {
  virtual ~IOnDominoCreated() = default;
  virtual void OnDominoAdded(Domino& domino, MultiWave& wave) = 0;
};

}  // namespace skerwind
