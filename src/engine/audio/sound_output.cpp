/*
 * Keeps the one mixer that all sound goes through, on either the default device or a loopback
 * device that renders into memory. For each frame SendToSpeakers hands over the voices, then feeds
 * the streams, and while a recording exists it then renders that frame's samples into it. A
 * recording replaces the mixer that was there, and its end leaves none, after which SendToSpeakers
 * returns at once.
 */
#define AL_ALEXT_PROTOTYPES
#include "engine/audio/sound_output.h"

#include <AL/alext.h>

#include <optional>

#include "engine/audio/audio_source.h"
#include "engine/audio/open_al_mixer.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

std::optional<OpenAlMixer> mixer;
Wave* recording = nullptr;
double framesOwed = 0;

void Record(float seconds) {
  // The rounding remainder carries over, so frames of any length add up to the right total. A
  // frame of 1/64 second is owed 689.0625: 689 are rendered and 0.0625 waits for the next.
  framesOwed += static_cast<double>(seconds) * kSampleRate;
  const int frames = static_cast<int>(std::lround(framesOwed));
  if (frames <= 0) return;
  framesOwed -= frames;
  const size_t start = recording->samples.size();
  // The vector counts single samples and the render call whole frames, so 735 stereo frames need
  // 1470 entries.
  recording->samples.resize(start + frames * recording->channels);
  alcRenderSamplesSOFT(mixer->Device(), &recording->samples[start], frames);
}

}  // namespace

bool OpenSoundDevice() {
  Assert(!mixer, "Sound already has somewhere to go");
  ALCdevice* device = alcOpenDevice(nullptr);
  try {
    if (!device) Fail("There is no sound device");
    mixer.emplace(device, std::vector<ALCint>{});
  } catch (const std::runtime_error& error) {
    Log::Warning("{}; playing on in silence.", error.what());
    return false;
  }
  World::onQuit.Add([] { mixer.reset(); });
  return true;
}

SoundRecording::SoundRecording() {
  Assert(!recording, "Sound is already being recorded");
  mixer.reset();
  ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
  if (!device) Fail("Sound cannot be recorded here");
  mixer.emplace(device,
                std::vector<ALCint>{ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                    ALC_SHORT_SOFT, ALC_FREQUENCY, kSampleRate});
  recording = &heard;
  framesOwed = 0;
}

SoundRecording::~SoundRecording() {
  recording = nullptr;
  mixer.reset();
}

void SendToSpeakers(std::span<const VoiceMix> voices, float seconds) {
  if (!mixer) return;
  mixer->Play(voices);
  mixer->Feed(AudioSource::PlayingStreams(), seconds);
  if (recording) Record(seconds);
}

}  // namespace engine
