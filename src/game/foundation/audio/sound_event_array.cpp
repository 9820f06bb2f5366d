/*
 * Fills the ids on the first call, one library lookup per number from min through max, and returns
 * the stored list afterwards.
 */
#include "game/foundation/audio/sound_event_array.h"

#include "engine/audio/sound_library.h"
#include "engine/core/compose.h"

namespace skerwind {

const std::vector<int>& SoundEventArray::Ids() const {
  if (ids.empty()) {
    for (int number = min; number <= max; ++number) {
      ids.push_back(SoundLibrary::IdOf(Compose(format, number)));
    }
  }
  return ids;
}

}  // namespace skerwind
