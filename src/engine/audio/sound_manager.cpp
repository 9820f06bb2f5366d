/*
 * Turns posted requests into voices and mixes those voices once a frame. Post finds the event and
 * either changes voices that are already there or lets Play add one, subject to cooldown,
 * retrigger rule, limit and free voices. Mix drops the finished voices, lets queued ones go when
 * their turn comes, and sends what the voices play to the speakers. Both work on `voices`, whose
 * oldest-first order decides which voice gives way and which queued one is next.
 */
#include "engine/audio/sound_manager.h"

#include <algorithm>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/sound_library.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {
namespace {

/// How fast a sound gives way to a newer one of its event.
constexpr float kMakeWaySeconds = 0.05f;

Ref<SoundManager> current;

const RegisterSystem kMix(Phase::Late, [] {
  if (current) {
    current->Mix(Time::UnscaledDelta());
  } else {
    // Without a manager an empty mix still goes out, so the speakers are not left with the last
    // manager's voices.
    SendToSpeakers({}, Time::UnscaledDelta());
  }
});

}  // namespace

DECLARE(SoundManager) {
  FIELDS(mixer, voiceCount);
  // Ready before anything else in its scene posts a sound.
  declare.Order(-1000);
}

Ref<SoundManager> SoundManager::Current() { return current; }

void SoundManager::OnEnable() { current = this; }

void SoundManager::OnDisable() {
  voices.clear();
  // A manager enabled later may already have taken over, and must stay current when this one goes.
  if (current == this) current = nullptr;
}

bool SoundManager::Post(const SoundRequest& request) {
  const std::shared_ptr<const SoundEvent> event = SoundLibrary::Find(request.eventId);
  if (!event) return false;
  onPosted(*event, request);
  if (request.action == SoundAction::Play) return Play(event, request);
  if (request.action == SoundAction::SetParameter) {
    return SetParameter(request.eventId, request.parameter.name, request.parameter.value,
                        request.emitter);
  }
  for (Voice& voice : voices) {
    if (!voice.IsReachedBy(request)) continue;
    if (request.action == SoundAction::Stop) {
      voice.Stop(event->fadeOut);
    } else {
      // Any action but Pause that gets here clears the flag, and a voice that is fading out is not
      // paused.
      voice.paused = request.action == SoundAction::Pause && !voice.IsStopping();
    }
  }
  return true;
}

bool SoundManager::Play(const std::shared_ptr<const SoundEvent>& event, SoundRequest request) {
  History& history = histories[request.eventId];
  // A first post passes, as its history starts at minus infinity.
  if (Time::UnscaledNow() - history.postedAt < event->cooldown) return false;
  for (const std::string& other : event->stops) {
    // Going through Post lets `onPosted` report these stops too, and each event fades by its own
    // `fadeOut`. This comes before the clip check, so an event without clips can serve just to
    // stop others.
    Post({SoundLibrary::IdOf(other), SoundAction::Stop});
  }
  if (event->clips.empty()) return true;
  if (mixer && !mixer->groups.contains(event->group)) {
    Log::Error("The sound '{}' names the unknown mixer group '{}'", event->name, event->group);
    return false;
  }

  for (Voice& voice : voices) {
    // A queued request skips both the retrigger rule and the limit, since it waits for its emitter
    // instead.
    if (request.queued || !voice.SharesEmitterWith(request) || voice.IsStopping()) continue;
    if (event->retrigger == SoundEvent::Retrigger::Ignore) return true;
    if (event->retrigger == SoundEvent::Retrigger::Restart) voice.Stop(event->fadeOut);
  }
  if (!request.queued) KeepWithinLimit(*event, request.eventId);
  if (!FindVoice(*event)) return false;

  // Written only once a voice is certain, so a dropped post neither starts the cooldown nor uses
  // up a clip.
  history = {Time::UnscaledNow(), DrawClip(*event, history.clip)};
  request.options.pitch += chance.Range(-event->pitchSpread, event->pitchSpread);
  std::vector<float> values;
  for (size_t i = 0; i < event->parameters.size(); ++i) {
    values.push_back(ParameterValue(*event, i, request));
  }
  voices.emplace_back(event, history.clip, request, std::move(values)).waiting = request.queued;
  return true;
}

// Counts back from the newest voice, starting at 1 for the sound about to be added. With a limit
// of 4, the three newest voices that are not fading stay and older ones make way.
void SoundManager::KeepWithinLimit(const SoundEvent& event, int eventId) {
  int newer = 1;
  for (auto voice = voices.rbegin(); voice != voices.rend(); ++voice) {
    if (voice->Request().eventId != eventId || voice->IsStopping()) continue;
    if (++newer > event.limit) voice->Stop(kMakeWaySeconds);
  }
}

bool SoundManager::FindVoice(const SoundEvent& event) {
  if (FreeVoices() > 0) return true;
  // Fading voices rank lowest and so go first. Among equals min_element picks the earliest, which
  // is the oldest voice. One of the same priority as the new event does not give way.
  const auto worth = [](const Voice& voice) {
    return voice.IsStopping() ? kMinInt : voice.Event().priority;
  };
  const auto least = std::ranges::min_element(voices, {}, worth);
  if (least == voices.end() || worth(*least) >= event.priority) return false;
  finishCalls.push_back(least->Request().onFinished);
  voices.erase(least);
  return true;
}

int SoundManager::DrawClip(const SoundEvent& event, int previous) {
  const int count = static_cast<int>(event.clips.size());
  if (previous < 0 || count == 1) return chance.Range(0, count);
  // Stepping on from the last clip avoids a repeat: with three clips and 2 played last, a step of
  // 1 gives 0 and a step of 2 gives 1.
  return (previous + chance.Range(1, count)) % count;
}

bool SoundManager::SetParameter(int eventId, std::string_view name, float value,
                                Ref<SceneObject> emitter) {
  const std::shared_ptr<const SoundEvent> event = SoundLibrary::Find(eventId);
  if (!event) return false;
  const auto rule = std::ranges::find(event->parameters, name, &SoundEvent::Parameter::name);
  if (rule == event->parameters.end() || std::isnan(value)) return false;
  const size_t index = rule - event->parameters.begin();
  parameterValues[{eventId, index, emitter.Id()}] = value;
  for (Voice& voice : voices) {
    if (voice.Request().eventId != eventId) continue;
    // Each voice looks its value up again, so a value set for all emitters does not override one
    // that an emitter has of its own.
    voice.SetParameter(index, ParameterValue(*event, index, voice.Request()));
  }
  return true;
}

float SoundManager::GetParameter(int eventId, std::string_view name,
                                 Ref<SceneObject> emitter) const {
  const std::shared_ptr<const SoundEvent> event = SoundLibrary::Find(eventId);
  if (!event) return kNaN;
  const auto rule = std::ranges::find(event->parameters, name, &SoundEvent::Parameter::name);
  if (rule == event->parameters.end()) return kNaN;
  SoundRequest request;
  request.eventId = eventId;
  request.emitter = emitter;
  return ParameterValue(*event, rule - event->parameters.begin(), request);
}

float SoundManager::ParameterValue(const SoundEvent& event, size_t index,
                                   const SoundRequest& request) const {
  // The emitter's own value comes first, then the one stored under the empty id for all emitters.
  for (const ObjectId emitter : {request.emitter.Id(), ObjectId{}}) {
    const auto found = parameterValues.find({request.eventId, index, emitter});
    if (found != parameterValues.end()) return found->second;
  }
  return event.parameters[index].initial;
}

bool SoundManager::IsPlaying(int eventId, Ref<SceneObject> emitter) const {
  const SoundRequest asked{.eventId = eventId, .emitter = emitter};
  return std::ranges::any_of(voices, [&](const Voice& voice) {
    // A finished voice stays in the list until the next mix, so it has to be ruled out here.
    return voice.IsReachedBy(asked) && !voice.IsStopping() && !voice.IsFinished();
  });
}

void SoundManager::Mix(float seconds) {
  // Finished voices must go before the queue is looked at, or a queued sound would wait another
  // frame behind one that has ended.
  RemoveFinished();
  ReleaseQueued();
  if (mixer) mixer->Advance(seconds);
  mixes.clear();
  // The mixer stands still while the voices play, so each group's level is worked out once, and
  // holds from mix to mix while nothing of the mixer changes.
  if (mixer.Id() != levelsMixer || (mixer && mixer->Changes() != levelsChanges)) {
    levels.clear();
    levelsMixer = mixer.Id();
    levelsChanges = mixer ? mixer->Changes() : 0;
  }
  const auto levelOf = [&](const std::string& group) {
    const auto known = std::ranges::find(levels, group, &std::pair<std::string, GroupLevel>::first);
    if (known != levels.end()) return known->second;
    return levels.emplace_back(group, mixer->LevelOf(group)).second;
  };
  for (Voice& voice : voices) {
    mixes.push_back(voice.Play(seconds, mixer ? levelOf(voice.Event().group) : GroupLevel{}));
  }
  SendToSpeakers(mixes, seconds);
  // Runs last and on a list already emptied, so a call may post sounds without disturbing the
  // loops above; an end it causes is kept for a later mix.
  for (const Action<>& call : std::exchange(finishCalls, {})) Guarded("a sound's end", call);
}

void SoundManager::ReleaseQueued() {
  for (auto voice = voices.begin(); voice != voices.end(); ++voice) {
    const auto isAhead = [&](const Voice& older) {
      return older.SharesEmitterWith(voice->Request());
    };
    // Older voices that still wait count as ahead too. With A playing and B and C queued behind
    // it, A's removal frees B, while C still finds B before it.
    if (voice->waiting) voice->waiting = std::any_of(voices.begin(), voice, isAhead);
  }
}

void SoundManager::RemoveFinished() {
  for (const Voice& voice : voices) {
    const Action<>& call = voice.Request().onFinished;
    // The calls are copied out before the erase below destroys the voices that hold them.
    if (voice.IsFinished() && call) finishCalls.push_back(call);
  }
  std::erase_if(voices, std::mem_fn(&Voice::IsFinished));
  // Values of destroyed emitters are dropped so that the map does not keep growing; those for all
  // emitters have an unset id and stay.
  std::erase_if(parameterValues, [](const auto& entry) {
    const ObjectId emitter = std::get<ObjectId>(entry.first);
    return emitter.IsSet() && !emitter.IsAlive();
  });
}

}  // namespace engine
