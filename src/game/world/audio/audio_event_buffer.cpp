/*
 * Gathers requests for sound events and posts a limited number of them each frame. A request joins
 * the record in `inUse` that bears its event's id, or takes one from `pool`, and adds its
 * requester there. `Update` sorts the records by how long they have waited, posts for one
 * requester per record while the budget lasts, and thins out what remains. Emptied records return
 * to `pool` with their storage for reuse.
 */
#include "game/world/audio/audio_event_buffer.h"

#include <algorithm>

#include "engine/audio/sound_library.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/world/audio/sound_pool_monitor.h"

namespace skerwind {
namespace {

constexpr int kBigPrime = 9941;

int prIdx = 0;

const RegisterSystem kReset(Phase::Reset, [] { prIdx = 0; });

/// The entry under `key`, which `make` supplies the first time. Finding one allocates nothing.
template <class Map, class Make>
auto& Cached(Map& map, std::string_view key, Make make) {
  auto entry = map.find(key);
  if (entry == map.end()) entry = map.emplace(key, make()).first;
  return entry->second;
}

}  // namespace

DECLARE(AudioEventBuffer) {
  FIELDS(poolSize, maxRequestersPerEvent, maxSoundsPerFrame, expiryFrames, minSoundPoolAvailablity);
}

void AudioEventBuffer::EventData::Clear() {
  id = reqFrame = playFrame = 0;
  gameObjects.clear();
}

// Strides by a prime, so a steady count visits every index in turn: from 0 with a count of 4 it
// gives 1, 2, 3, 0. A count of 1 gives 0 and a count of 0 gives -1, neither moving the shared
// index.
int AudioEventBuffer::GetPseudorandomIndex(int count) {
  if (count <= 1) return count - 1;
  return prIdx = (prIdx + kBigPrime) % count;
}

void AudioEventBuffer::OnAwake(Ref<IslandGameplayManager>) { SetEnabled(false); }

Routine<> AudioEventBuffer::OnSetupRoutine(Ref<Island>) {
  pool.reserve(poolSize);
  inUse.reserve(poolSize);
  // Adds one record a frame to spread the allocations. Records in use count too, and those kept
  // from an earlier level are not made again.
  while (std::ssize(pool) + std::ssize(inUse) < poolSize) {
    co_yield NextFrame{};
    pool.emplace_back().gameObjects.reserve(maxRequestersPerEvent);
  }
  SetEnabled(true);
}

void AudioEventBuffer::OnWipe(Ref<Island>) {
  while (!inUse.empty()) Release(inUse.size() - 1);
  SetEnabled(false);
}

void AudioEventBuffer::RequestEvent(const SoundEventReference& reference,
                                    Ref<SceneObject> requester) {
  EventData* data = GetData(reference);
  if (!data) return;
  data->reqFrame = Time::Frame();
  std::vector<Ref<SceneObject>>& requesters = data->gameObjects;
  if (std::ssize(requesters) < maxRequestersPerEvent) {
    requesters.push_back(requester);
  } else {
    requesters.at(GetPseudorandomIndex(requesters.size())) = requester;
  }
}

void AudioEventBuffer::RequestEvent(std::string_view name, Ref<SceneObject> requester) {
  RequestEvent(Cached(nameLookup, name, [&] { return std::string(name); }), requester);
}

void AudioEventBuffer::RequestEvent(std::string_view namePrefix, std::string_view nameSuffix,
                                    Ref<SceneObject> requester) {
  References& bySuffix = Cached(prefixSuffixLookup, namePrefix, [] { return References(); });
  const auto join = [&] { return fmt::format("{}/{}", namePrefix, nameSuffix); };
  RequestEvent(Cached(bySuffix, nameSuffix, join), requester);
}

AudioEventBuffer::EventData* AudioEventBuffer::GetData(const SoundEventReference& reference) {
  const int id = reference.Id();
  if (id == 0) return nullptr;
  const auto pending = std::ranges::find(inUse, id, &EventData::id);
  if (pending != inUse.end()) return &*pending;
  // An event that no bank holds must not take a record, or a turn, from those that sound.
  if (pool.empty() || !SoundLibrary::Find(id)) return nullptr;
  EventData& data = inUse.emplace_back(std::move(pool.back()));
  pool.pop_back();
  data.id = id;
  return &data;
}

void AudioEventBuffer::Update() {
  // With a cap of 3, 10 free voices and 8 held in reserve, 2 sounds may start; at zero or below
  // none do.
  int budget =
      std::min(maxSoundsPerFrame, SoundPoolMonitor::availableVoices - minSoundPoolAvailablity);
  SortByWait();
  for (auto data = inUse.begin(); data != inUse.end() && budget > 0; ++data) {
    if (PostAtOneRequester(*data)) --budget;
  }
  Prune();
}

/// An insertion sort: stable, and unlike the library's it needs no memory.
void AudioEventBuffer::SortByWait() {
  // Events not yet played since they took their record have a `playFrame` of 0 and come first,
  // then the least recently played; ties go to the older request.
  const auto wait = [](const EventData& data) { return std::pair(data.playFrame, data.reqFrame); };
  for (auto next = inUse.begin(); next != inUse.end(); ++next) {
    std::rotate(std::ranges::upper_bound(inUse.begin(), next, wait(*next), {}, wait), next,
                next + 1);
  }
}

bool AudioEventBuffer::PostAtOneRequester(EventData& data) {
  std::erase(data.gameObjects, nullptr);
  if (data.gameObjects.empty()) return false;
  const auto chosen = data.gameObjects.begin() + GetPseudorandomIndex(data.gameObjects.size());
  // Copied before the erase, which invalidates `chosen`.
  const Ref<SceneObject> emitter = *chosen;
  data.gameObjects.erase(chosen);
  data.playFrame = Time::Frame();
  SoundWrapper::PostEvent(data.id, emitter);
  return true;
}

void AudioEventBuffer::Prune() {
  // Goes backward because `Release` erases from `inUse`, which shifts the later records down.
  for (size_t index = inUse.size(); index-- > 0;) {
    std::vector<Ref<SceneObject>>& requesters = inUse[index].gameObjects;
    if (Time::Frame() >= inUse[index].reqFrame + expiryFrames) requesters.clear();
    // Halves the crowd every update, 5 to 2 to 1; a last requester stays until it is played or the
    // record expires.
    if (requesters.size() > 1) requesters.resize(requesters.size() / 2);
    if (requesters.empty()) Release(index);
  }
}

void AudioEventBuffer::Release(size_t index) {
  // Clearing after the move leaves the requester list its capacity for the next event.
  pool.emplace_back(std::move(inUse[index])).Clear();
  inUse.erase(inUse.begin() + index);
}

}  // namespace skerwind
