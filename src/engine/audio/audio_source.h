#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/speakers.h"
#include "engine/core/component.h"

namespace engine {

/// Sound that is made while it plays: the reader fills each block of samples when the mixer asks
/// for it, on the thread that mixes. Nothing is kept, so the clip has no end unless its source
/// stops at `lengthSamples`.
class StreamingClip {
 public:
  /// Gets samples from -1 to 1, interleaved when there are several channels.
  using Reader = std::function<void(std::span<float> data)>;

  StreamingClip(std::string name, int lengthSamples, int channels, int frequency, Reader reader);

  const std::string& Name() const { return name; }
  int LengthSamples() const { return lengthSamples; }
  int Channels() const { return channels; }
  int Frequency() const { return frequency; }  ///< Samples a second, per channel.

  void Read(std::span<float> data) const { reader(data); }

 private:
  std::string name;
  int lengthSamples;
  int channels;
  int frequency;
  Reader reader;
};

/// Plays a streaming clip as it is made, from the object it is on.
class AudioSource : public Component {
 public:
  REFLECT(AudioSource, Component);

  std::shared_ptr<StreamingClip> clip;
  float volume = 1;
  bool mute = false;       ///< The output only: the clip is still read.
  bool loop = false;       ///< Without it the clip stops after its length.
  float panStereo = 0;     ///< -1 is left and 1 right.
  float spatialBlend = 1;  ///< 0 is plain two-dimensional sound; streams are always heard so.
  float spread = 0;        ///< Degrees; it widens positioned sound, which streams are not.
  // Streams pass through no filter, effect or reverb of the mixer; these say they never shall.
  bool bypassEffects = false;
  bool bypassListenerEffects = false;
  bool bypassReverbZones = false;

  /// From the clip's first sample.
  void Play();
  void Stop();
  bool IsPlaying() const { return playing; }

  void OnDisable() override { Stop(); }

  /// The streams that play now, for the mixer. Main thread only.
  static std::vector<StreamMix> PlayingStreams();

 private:
  bool playing = false;
  uint64_t serial = 0;
};

}  // namespace engine
