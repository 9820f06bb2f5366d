#pragma once

#include <memory>
#include <string>

#include "engine/core/routine.h"
#include "game/islandgen/gen_info.h"
#include "game/prelude.h"

namespace skerwind {

class MultiWave;

/// Schedules the campaign's islands: their solvers run on worker threads, and the islands are built
/// from the layouts on the main thread.
class IslandGenerator {
 public:
  /// What a worker thread runs for one island: the solver's set-up, unless it has a layout already,
  /// and then its search. A solver with a layout searches anew from its next seed, as after a
  /// broken build. The routine keeps the solver alive until it ends.
  static Routine<GenInfo> GenerationRoutine(std::shared_ptr<MultiWave> wave, std::string levelName);
};

}  // namespace skerwind
