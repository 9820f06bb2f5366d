#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/islandgen/gen_info.h"
#include "game/prelude.h"

namespace skerwind {

class Island;
class SavedWave;

/// What an island calls on the components below it, one interface for each moment of its life.
/// An island finds them in its own hierarchy at set-up and runs them strictly one after another,
/// in hierarchy order; a component needs only this header to take part.
struct IIslandAwake {
  virtual ~IIslandAwake() = default;
  /// At the very start of set-up, before anything is built.
  virtual void OnIslandAwake(Ref<Island> island) = 0;
};

struct IIslandProcessor {
  virtual ~IIslandProcessor() = default;
  /// Builds this part of the island from the solver's layout, in time slices.
  virtual Routine<GenInfo> OnIslandProcess(Ref<Island> island, const SavedWave& savedWave) = 0;
};

struct IIslandFirstEnter {
  virtual ~IIslandFirstEnter() = default;
  /// Once per island object, the first time a player lands on it.
  virtual Routine<GenInfo> OnIslandFirstEnter(Ref<Island> island) = 0;
};

struct IIslandEnter {
  virtual ~IIslandEnter() = default;
  virtual Routine<GenInfo> OnIslandEnter(Ref<Island> island) = 0;
};

struct IIslandPlay {
  virtual ~IIslandPlay() = default;
  virtual Routine<GenInfo> OnIslandPlay(Ref<Island> island) = 0;
};

struct IIslandReset {
  virtual ~IIslandReset() = default;
  virtual Routine<GenInfo> OnIslandReset(Ref<Island> island) = 0;
};

struct IIslandWipe {
  virtual ~IIslandWipe() = default;
  virtual Routine<GenInfo> OnIslandWipe(Ref<Island> island) = 0;
};

struct IIslandLeave {
  virtual ~IIslandLeave() = default;
  virtual Routine<GenInfo> OnIslandLeave(Ref<Island> island) = 0;
};

struct IIslandDestroyEntered {
  virtual ~IIslandDestroyEntered() = default;
  /// When an island that was entered at least once is discarded.
  virtual void OnIslandDestroyEntered(Ref<Island> island) = 0;
};

struct IIslandDestroy {
  virtual ~IIslandDestroy() = default;
  virtual void OnIslandDestroy(Ref<Island> island) = 0;
};

/// The base of every component that belongs to an island. It finds its island among its own object
/// and ancestors until the island tells it directly during set-up.
class IslandComponent : public Component {
 public:
  REFLECT(IslandComponent, Component);

  /// The island this belongs to, or nothing when there is none above it.
  Ref<Island> island();
  void SetIsland(Ref<Island> owner) { _island = owner; }

 private:
  Ref<Island> _island;
};

}  // namespace skerwind
