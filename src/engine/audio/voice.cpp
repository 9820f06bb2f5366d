/*
 * Runs one playing of a sound event on its own clock and works out how it sounds in each frame.
 * Play follows the emitter, moves the fade, glides the parameters and gathers their gain and
 * pitch, and moves the position on last, so a mix carries the position at which its frame starts.
 * Stop usually just begins a fade, which later Play calls bring down to the zero that IsFinished
 * looks for.
 */
#include "engine/audio/voice.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"

namespace engine {
namespace {

std::uint64_t lastSerial = 0;

float GainOf(float decibels) {
  // Every 20 decibels are a factor of ten, so -20 gives 0.1 and 0 gives 1. From kSilence down the
  // gain is exactly 0.
  return decibels <= AudioMixer::kSilence ? 0 : std::pow(10.0f, decibels / 20);
}

/// Moves towards `target` at a pace that covers 1 in `duration`.
float Glide(float value, float target, float seconds, float duration) {
  // With a duration of 0.5, a frame of 0.1 seconds moves the value by at most 0.2. Without a
  // duration it jumps, which also avoids dividing by zero.
  return duration > 0 ? MoveTowards(value, target, seconds / duration) : target;
}

}  // namespace

Voice::Voice(std::shared_ptr<const SoundEvent> played, size_t clipIndex,
             const SoundRequest& request, std::vector<float> values)
    : event(std::move(played)),
      clip(&event->clips.at(clipIndex)),
      request(request),
      serial(++lastSerial),
      fade(event->fadeIn > 0 ? 0 : 1) {
  for (const float value : values) parameters.push_back({value, value});
  FollowEmitter();
}

bool Voice::SharesEmitterWith(const SoundRequest& other) const {
  return request.eventId == other.eventId && request.emitter == other.emitter;
}

bool Voice::IsReachedBy(const SoundRequest& other) const {
  // Tests the id and not the reference, because an emitter that has gone still has its id set. A
  // request that named one does not widen to every voice of the event.
  return SharesEmitterWith(other) ||
         (request.eventId == other.eventId && !other.emitter.Id().IsSet());
}

bool Voice::IsFinished() const {
  return (isStopping && fade <= 0) || (!event->loop && position >= clip->seconds);
}

void Voice::Stop(float fadeSeconds) {
  // A further stop can shorten a fade that is under way, but not lengthen it.
  fadeOutSeconds = isStopping ? std::min(fadeOutSeconds, fadeSeconds) : fadeSeconds;
  isStopping = true;
  // Play leaves the fade alone while the voice is held, so a paused voice would never finish. One
  // that has not begun has nothing to fade.
  if (!hasBegun || paused) fade = 0;
}

void Voice::SetParameter(size_t index, float value) {
  Parameter& parameter = parameters.at(index);
  parameter.target = value;
  if (!hasBegun) parameter.value = value;
}

VoiceMix Voice::Play(float seconds, const GroupLevel& level) {
  FollowEmitter();
  const bool isHeld = paused || waiting;
  if (!isHeld) MoveFade(seconds);

  VoiceMix mix{serial, &clip->file, position, event->loop, isHeld};
  mix.gain = fade * GainOf(event->volume + request.options.volume) * GainOf(level.volume);
  mix.treble = GainOf(level.treble);
  float semitones = event->pitch + request.options.pitch;
  for (size_t i = 0; i < parameters.size(); ++i) {
    const SoundEvent::Parameter& rule = event->parameters[i];
    float& value = parameters[i].value;
    value = Glide(value, parameters[i].target, seconds, rule.glide);
    mix.gain *= rule.GainAt(value);
    semitones += rule.PitchAt(value);
  }
  // Semitones add up while speeds multiply: 12 double the speed and -12 halve it.
  mix.speed = std::exp2(semitones / 12);
  Place(mix);

  if (!isHeld) {
    hasBegun = true;
    // Counted in the clip's own seconds: at double speed a frame of 0.1 covers 0.2.
    position += seconds * mix.speed;
    if (event->loop) position = std::fmod(position, clip->seconds);
  }
  return mix;
}

void Voice::FollowEmitter() {
  if (request.emitter) {
    if (event->positional) place = request.emitter->transform->Position();
  } else if (event->loop && request.emitter.Id().IsSet()) {
    // Nobody is left who could stop it.
    Stop(event->fadeOut);
  }
}

void Voice::Place(VoiceMix& mix) const {
  const Ref<AudioListener> listener = AudioListener::Current();
  if (!event->positional || !request.emitter.Id().IsSet() || !listener) return;
  mix.pan = listener->PanOf(place);
  if (event->range > 0) {
    // The gain is a half at a distance of `range`, and a third at twice that.
    mix.gain *= event->range / (event->range + Distance(place, listener->transform->Position()));
  }
}

void Voice::MoveFade(float seconds) {
  fade =
      isStopping ? Glide(fade, 0, seconds, fadeOutSeconds) : Glide(fade, 1, seconds, event->fadeIn);
}

}  // namespace engine
