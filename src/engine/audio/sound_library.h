#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sound_event.h"

namespace engine {

/// The events of the baked banks, which are read at the first search.
namespace SoundLibrary {

/// `SoundEventId`, remembering the name so that a missing event can be reported by it.
int IdOf(std::string_view name);

/// Null for an unknown id, which is noted as missing unless it is 0.
std::shared_ptr<const SoundEvent> Find(int id);

/// In order of name.
std::vector<std::shared_ptr<const SoundEvent>> All();

/// Adds an event, or replaces the one of that name, until the world is reset.
void Define(SoundEvent event);

}  // namespace SoundLibrary

/// What has been asked for since the world was last reset and is in no bank, in order of name.
std::vector<std::string> MissingSoundEvents();

}  // namespace engine
