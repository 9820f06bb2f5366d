#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <map>
#include <vector>

#include "engine/audio/speakers.h"

namespace engine {

/// Keeps the sources of an OpenAL device in step with the voices. One at a time.
class OpenAlMixer {
 public:
  /// Takes over `device`. `attributes` are those of its context, without the closing zero. Throws
  /// when the device gives no context.
  OpenAlMixer(ALCdevice* device, std::vector<ALCint> attributes);
  OpenAlMixer(const OpenAlMixer&) = delete;
  OpenAlMixer& operator=(const OpenAlMixer&) = delete;
  ~OpenAlMixer();

  ALCdevice* Device() const { return device; }
  void Play(std::span<const VoiceMix> voices);
  /// Keeps enough of each stream queued for the next `seconds`, and drops the streams that are not
  /// among `streams`.
  void Feed(std::span<const StreamMix> streams, float seconds);

 private:
  struct Buffer {
    ALuint name = 0;  ///< Zero for a file that could not be read.
    bool isStereo = false;
    bool isLarge = false;
    int users = 0;
  };

  struct Source {
    ALuint name = 0;
    std::filesystem::path file;
    float baseGain = 1;
    bool isWanted = true;
    int hushedFrames = 0;
    bool isPaused = true;
  };

  struct Stream {
    ALuint name = 0;
    std::vector<ALuint> owned;
    std::vector<ALuint> spare;  ///< Those that have been played.
    int queued = 0;             ///< Samples queued and not yet played.
    int64_t read = 0;           ///< Samples taken from the clip so far.
    bool isWanted = true;
  };

  void Top(Stream& stream, const StreamMix& mix, int wanted);
  void Release(Stream& stream);

  Buffer& BufferOf(const std::filesystem::path& file);
  Source Start(const VoiceMix& voice);
  void Adjust(Source& source, const VoiceMix& voice);
  void RetireUnwanted();
  void Release(const Source& source);

  ALCdevice* device;
  ALCcontext* context = nullptr;
  ALuint lowpass = 0;
  std::map<std::filesystem::path, Buffer> buffers;
  std::map<std::uint64_t, Source> sources;
  std::map<std::uint64_t, Stream> streams;
};

}  // namespace engine
