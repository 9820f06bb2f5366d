#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace engine {

/// How one voice should sound during this frame.
struct VoiceMix {
  std::uint64_t serial = 0;  ///< The same from frame to frame, and never used again.
  const std::filesystem::path* file = nullptr;
  float position = 0;  ///< Seconds into the file. Only a voice that is new is moved there.
  bool loop = false;
  bool paused = false;
  float gain = 1;
  float speed = 1;
  float pan = 0;     ///< -1 is left and 1 right. Stereo files are not panned.
  float treble = 1;  ///< The gain of the high frequencies.
};

class StreamingClip;

/// How one streaming source should sound during this frame.
struct StreamMix {
  std::uint64_t serial = 0;  ///< As a voice's: a new serial starts the clip again.
  std::shared_ptr<StreamingClip> clip;
  float gain = 1;
  float pan = 0;
  bool loop = false;
};

/// Makes these, and only these, the voices that the device or the recording gets, for a frame of
/// `seconds`. Nothing flows back, so the game runs the same with and without sound.
void SendToSpeakers(std::span<const VoiceMix> voices, float seconds);

}  // namespace engine
