/*
 * Keeps the list of sources that play streaming clips and describes them to the mixer. Play and
 * Stop maintain the list and the flag together, and PlayingStreams turns it into plain records
 * with the current settings.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<Ref<AudioSource>> playing;
uint64_t nextSerial = 1;

}  // namespace

DECLARE(AudioSource) {
  FIELDS(volume, mute, loop, panStereo, spatialBlend, spread, bypassEffects, bypassListenerEffects,
         bypassReverbZones);
}

StreamingClip::StreamingClip(std::string name, int lengthSamples, int channels, int frequency,
                             Reader reader)
    : name(std::move(name)),
      lengthSamples(lengthSamples),
      channels(channels),
      frequency(frequency),
      reader(std::move(reader)) {
  Assert(lengthSamples > 0 && channels > 0 && frequency > 0, "A clip needs samples to play");
}

// Stopping first keeps a source from being listed twice. The new serial makes the mixer treat a
// restart as another stream, which begins at the first sample.
void AudioSource::Play() {
  Stop();
  if (!clip) return;
  playing = true;
  serial = nextSerial++;
  // The namespace is spelled out because the member `playing` hides the list.
  engine::playing.push_back(this);
}

void AudioSource::Stop() {
  if (!std::exchange(playing, false)) return;
  std::erase(engine::playing, Ref<AudioSource>(this));
}

std::vector<StreamMix> AudioSource::PlayingStreams() {
  // A source may be destroyed while it is listed, so dead references are dropped before the loop
  // follows them.
  std::erase_if(engine::playing, [](const Ref<AudioSource>& source) { return !source; });
  std::vector<StreamMix> mixes;
  for (const Ref<AudioSource>& source : engine::playing) {
    // A muted source is passed on with a gain of 0 instead of being left out, so that its clip is
    // read on.
    mixes.push_back({.serial = source->serial,
                     .clip = source->clip,
                     .gain = source->mute ? 0 : source->volume,
                     .pan = source->panStereo,
                     .loop = source->loop});
  }
  return mixes;
}

}  // namespace engine
