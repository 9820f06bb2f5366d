#pragma once

#include <filesystem>

#include "engine/audio/wave.h"

namespace engine {

/// Sends sound to the system's default device until the world quits. Without this call, or without
/// a device, sounds run their course all the same and nothing is heard. Returns whether it opened.
bool OpenSoundDevice();

/// While one exists, sound goes to it instead of a device: each frame adds as much stereo as the
/// frame is long. Sounds that already play are picked up where they are. One at a time.
class SoundRecording {
 public:
  /// Throws when the mixing library cannot record.
  SoundRecording();
  SoundRecording(const SoundRecording&) = delete;
  SoundRecording& operator=(const SoundRecording&) = delete;
  ~SoundRecording();

  const Wave& Heard() const { return heard; }
  void Save(const std::filesystem::path& file) const { heard.Save(file); }

 private:
  Wave heard{.channels = 2};
};

}  // namespace engine
