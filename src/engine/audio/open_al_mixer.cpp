/*
 * Plays voices and streams through OpenAL. Play and Feed each take the full list of what should
 * sound now, match it by serial with the sources that exist, start what is new and retire what is
 * no longer listed. Voices play whole files from shared buffers that count their users, while
 * streams are topped up block by block from their clip's reader. Sources stay at a fixed distance
 * from the listener, so their position serves only to pan.
 */
#define AL_ALEXT_PROTOTYPES
#include "engine/audio/open_al_mixer.h"

#include <AL/alext.h>
#include <AL/efx.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/wave.h"
#include "engine/core/log.h"
#include "engine/math/scalar.h"

namespace engine {
namespace {

/// Longer files, which is music and ambience, are dropped from memory when they stop.
constexpr float kLongestKeptSeconds = 8;
/// Where OpenAL takes a pair of speakers to stand.
constexpr float kSpeakerAngle = 30 * kDeg2Rad;
/// A mono file is shared between two speakers; this makes it as loud in each as a stereo one.
constexpr float kMonoGain = 1.68f;
// OpenAL caps a source's gain at 1 by default, which would swallow kMonoGain.
constexpr float kHighestGain = 4;
constexpr int kHushedFrames = 6;
/// Samples in one buffer of a stream.
constexpr int kStreamBlock = 1024;
/// A stream keeps this many frames' worth queued, so that a late frame does not starve it.
constexpr float kStreamAhead = 2;

}  // namespace

OpenAlMixer::OpenAlMixer(ALCdevice* device, std::vector<ALCint> attributes) : device(device) {
  // Appends to the caller's pairs and ends the list with the 0 that OpenAL looks for, so
  // `attributes` must come without one.
  attributes.insert(attributes.end(),
                    {ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0});
  context = alcCreateContext(device, attributes.data());
  if (!context) {
    // The destructor does not run when a constructor throws, so the device is closed here.
    alcCloseDevice(device);
    Fail("The sound device cannot be used");
  }
  // OpenAL calls act on the current context, so this comes before the ones below.
  alcMakeContextCurrent(context);
  alDistanceModel(AL_NONE);
  alGenFilters(1, &lowpass);
  alFilteri(lowpass, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
}

// The order matters: OpenAL does not delete a buffer that a source still uses, and sources,
// buffers and the filter need the context, which in turn needs the device.
OpenAlMixer::~OpenAlMixer() {
  for (auto& [serial, stream] : streams) Release(stream);
  for (const auto& [serial, source] : sources) alDeleteSources(1, &source.name);
  for (const auto& [file, buffer] : buffers) alDeleteBuffers(1, &buffer.name);
  alDeleteFilters(1, &lowpass);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  alcCloseDevice(device);
}

void OpenAlMixer::Play(std::span<const VoiceMix> voices) {
  for (auto& [serial, source] : sources) source.isWanted = false;
  for (const VoiceMix& voice : voices) {
    auto source = sources.find(voice.serial);
    if (source == sources.end()) source = sources.emplace(voice.serial, Start(voice)).first;
    Adjust(source->second, voice);
  }
  RetireUnwanted();
}

// Loads a file at its first use. The entry stays if loading fails, so the file is not tried again
// for each new voice.
OpenAlMixer::Buffer& OpenAlMixer::BufferOf(const std::filesystem::path& file) {
  const auto [entry, isNew] = buffers.try_emplace(file);
  Buffer& buffer = entry->second;
  if (!isNew) return buffer;
  Guarded("loading a sound", [&] {
    const Wave wave = Wave::Load(file);
    buffer.isStereo = wave.channels == 2;
    buffer.isLarge = wave.Seconds() > kLongestKeptSeconds;
    alGenBuffers(1, &buffer.name);
    alBufferData(buffer.name, buffer.isStereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 wave.samples.data(), std::span(wave.samples).size_bytes(), kSampleRate);
  });
  return buffer;
}

OpenAlMixer::Source OpenAlMixer::Start(const VoiceMix& voice) {
  Buffer& buffer = BufferOf(*voice.file);
  // Paired with the decrement in Release; a large buffer is deleted when its count is back at 0.
  ++buffer.users;
  Source source{.file = *voice.file, .baseGain = buffer.isStereo ? 1 : kMonoGain};
  alGenSources(1, &source.name);
  alSourcei(source.name, AL_BUFFER, buffer.name);
  alSourcei(source.name, AL_LOOPING, voice.loop);
  alSourcei(source.name, AL_SOURCE_RELATIVE, AL_TRUE);
  // Stereo channels go straight to their speakers; mono sound is placed by its position.
  alSourcei(source.name, AL_DIRECT_CHANNELS_SOFT, buffer.isStereo);
  alSourcef(source.name, AL_MAX_GAIN, kHighestGain);
  alSourcef(source.name, AL_SEC_OFFSET, voice.position);
  return source;
}

// Applies what may change from frame to frame. Start only prepares a source, so a voice begins to
// sound here.
void OpenAlMixer::Adjust(Source& source, const VoiceMix& voice) {
  source.isWanted = true;
  const float angle = voice.pan * kSpeakerAngle;
  // Ahead is -z. A pan of 0 is (0, 0, -1) and a pan of 1 is 30 degrees to the right, about (0.5,
  // 0, -0.87); the distance is 1 for both.
  alSource3f(source.name, AL_POSITION, std::sin(angle), 0, -std::cos(angle));
  alSourcef(source.name, AL_GAIN, voice.gain * source.baseGain);
  alSourcef(source.name, AL_PITCH, voice.speed);
  alFilterf(lowpass, AL_LOWPASS_GAINHF, Clamp01(voice.treble));
  // OpenAL copies the filter's settings when it is attached, so one filter serves all sources but
  // has to be attached again after each change.
  alSourcei(source.name, AL_DIRECT_FILTER, lowpass);
  // Acts only on a change, as playing a source that already plays would start it over.
  if (std::exchange(source.isPaused, voice.paused) == voice.paused) return;
  if (voice.paused) {
    alSourcePause(source.name);
  } else {
    alSourcePlay(source.name);
  }
}

void OpenAlMixer::RetireUnwanted() {
  for (auto entry = sources.begin(); entry != sources.end();) {
    Source& source = entry->second;
    // A change of gain is ramped while a stop is a click, so a source is hushed for a while first.
    if (!source.isWanted && source.hushedFrames++ == 0) alSourcef(source.name, AL_GAIN, 0);
    // Counting from 0, the first call without the voice sets the gain to 0, and the seventh, with
    // the count at 7, releases the source.
    if (source.hushedFrames > kHushedFrames) {
      Release(source);
      entry = sources.erase(entry);
    } else {
      ++entry;
    }
  }
}

// The source goes first, as it holds on to the buffer. Short sounds stay loaded without users,
// ready for the next time.
void OpenAlMixer::Release(const Source& source) {
  alDeleteSources(1, &source.name);
  Buffer& buffer = buffers.at(source.file);
  if (--buffer.users > 0 || !buffer.isLarge) return;
  alDeleteBuffers(1, &buffer.name);
  buffers.erase(source.file);
}

}  // namespace engine

namespace engine {

// Streams that are no longer listed are released at once, without the hush that voices get.
void OpenAlMixer::Feed(std::span<const StreamMix> mixes, float seconds) {
  for (auto& [serial, stream] : streams) stream.isWanted = false;
  for (const StreamMix& mix : mixes) {
    auto [entry, isNew] = streams.try_emplace(mix.serial);
    Stream& stream = entry->second;
    stream.isWanted = true;
    if (isNew) {
      alGenSources(1, &stream.name);
      alSourcei(stream.name, AL_SOURCE_RELATIVE, AL_TRUE);
      alSourcef(stream.name, AL_MAX_GAIN, kHighestGain);
    }
    const float angle = mix.pan * kSpeakerAngle;
    alSource3f(stream.name, AL_POSITION, std::sin(angle), 0, -std::cos(angle));
    alSourcef(stream.name, AL_GAIN, mix.gain * kMonoGain);
    // For 0.02 seconds at 44100 a second this is about 1764 frames, which Top covers with two
    // blocks of 1024.
    const int wanted = static_cast<int>(std::ceil(seconds * kStreamAhead * mix.clip->Frequency()));
    Top(stream, mix, wanted);
  }
  for (auto entry = streams.begin(); entry != streams.end();) {
    if (entry->second.isWanted) {
      ++entry;
    } else {
      Release(entry->second);
      entry = streams.erase(entry);
    }
  }
}

// Takes back the buffers that have been played, then fills and queues blocks until `wanted` frames
// are waiting. `queued` counts the samples of all channels, while `read` and `wanted` count
// frames.
void OpenAlMixer::Top(Stream& stream, const StreamMix& mix, int wanted) {
  ALint processed = 0;
  alGetSourcei(stream.name, AL_BUFFERS_PROCESSED, &processed);
  for (ALint i = 0; i < processed; ++i) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(stream.name, 1, &buffer);
    ALint bytes = 0;
    // The size is asked for because a clip's last block can be shorter than the others.
    alGetBufferi(buffer, AL_SIZE, &bytes);
    stream.queued -= bytes / static_cast<int>(sizeof(int16_t));
    stream.spare.push_back(buffer);
  }
  const StreamingClip& clip = *mix.clip;
  std::vector<float> block(kStreamBlock * clip.Channels());
  std::vector<int16_t> samples(block.size());
  while (stream.queued < wanted * clip.Channels()) {
    int frames = kStreamBlock;
    // A clip of 2500 gives blocks of 1024, 1024 and 452, and then none. A looping one has no such
    // limit.
    if (!mix.loop)
      frames = static_cast<int>(std::min<int64_t>(frames, clip.LengthSamples() - stream.read));
    if (frames <= 0) break;
    const std::span<float> data(block.data(), static_cast<size_t>(frames * clip.Channels()));
    // Whatever the reader leaves unwritten is then silence, not the block before.
    std::ranges::fill(data, 0.0f);
    clip.Read(data);
    for (size_t i = 0; i < data.size(); ++i) {
      // Without the clamp, a sample beyond 1 would not fit into 16 bits.
      samples[i] = static_cast<int16_t>(std::lround(std::clamp(data[i], -1.0f, 1.0f) * 32767));
    }
    stream.read += frames;
    ALuint buffer = 0;
    if (stream.spare.empty()) {
      alGenBuffers(1, &buffer);
      // `owned` lists each buffer once for Release, whether it is queued or spare at that time.
      stream.owned.push_back(buffer);
    } else {
      buffer = stream.spare.back();
      stream.spare.pop_back();
    }
    alBufferData(buffer, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 samples.data(), static_cast<ALsizei>(data.size() * sizeof(int16_t)),
                 clip.Frequency());
    alSourceQueueBuffers(stream.name, 1, &buffer);
    stream.queued += static_cast<int>(data.size());
  }
  // A stream that ran dry stops; it starts again once there is something queued.
  ALint state = 0;
  alGetSourcei(stream.name, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING && stream.queued > 0) alSourcePlay(stream.name);
}

// Stopping and detaching frees the queued buffers, which OpenAL would otherwise refuse to delete.
void OpenAlMixer::Release(Stream& stream) {
  alSourceStop(stream.name);
  alSourcei(stream.name, AL_BUFFER, 0);
  alDeleteSources(1, &stream.name);
  alDeleteBuffers(static_cast<ALsizei>(stream.owned.size()), stream.owned.data());
  stream.owned.clear();
  stream.spare.clear();
}

}  // namespace engine
