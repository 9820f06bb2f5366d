/*
 * Turns a reference's name into an id through the sound library, and defines the shared empty
 * reference.
 */
#include "game/foundation/audio/sound_event_reference.h"

#include "engine/audio/sound_library.h"

namespace skerwind {

const SoundEventReference SoundEventReference::none;

int SoundEventReference::GetId() const { return SoundLibrary::IdOf(Name()); }

}  // namespace skerwind

template const engine::Type& engine::TypeOf<skerwind::SoundEventReference>();
