#include "game/islandgen/pipeline/island_generator.h"

#include "game/islandgen/solver/multi_wave.h"

namespace skerwind {

Routine<GenInfo> IslandGenerator::GenerationRoutine(std::shared_ptr<MultiWave> wave,
                                                    std::string levelName) {
  if (!wave->hasLevel) {
    Routine<GenInfo> setup = wave->Setup();
    while (setup.Step()) co_yield {"Setup"};
  }
  Routine<GenInfo> search = wave->Generate();
  while (search.Step()) co_yield search.Current();
}

}  // namespace skerwind
