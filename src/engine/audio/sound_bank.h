#pragma once

#include <filesystem>
#include <vector>

#include "engine/audio/sound_event.h"

namespace YAML {
class Node;
}

namespace engine {

/// Sets the playing rule `key` of `event`. Throws on an unknown key or a value of the wrong kind.
/// The sound baker checks its sources with this, so a bank that bakes also loads.
void ReadSoundRule(SoundEvent& event, const std::string& key, const YAML::Node& value);

/// The events of one baked bank, whose clips lie beside `file`.
std::vector<SoundEvent> ReadSoundBank(const std::filesystem::path& file);

}  // namespace engine
