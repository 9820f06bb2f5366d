#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/gameflow/level_hooks.h"

namespace skerwind {

/// Thins out the sounds of a crowd. It collects who asks for which event, and each frame posts a
/// few events, those that have been silent longest, each at one of the objects that asked. Requests
/// that cannot be served soon are dropped.
class AudioEventBuffer : public Component,
                         public LevelHooks::IAwake,
                         public LevelHooks::ISetupIslandCoroutine,
                         public LevelHooks::IWipeIsland {
 public:
  REFLECT(AudioEventBuffer, Component);

  /// An index below `count` from a cheap scrambled sequence that all buffers share; -1 for none.
  static int GetPseudorandomIndex(int count);

  void RequestEvent(const SoundEventReference& reference, Ref<SceneObject> requester);
  void RequestEvent(std::string_view name, Ref<SceneObject> requester);
  void RequestEvent(const std::string& name, Ref<SceneObject> requester) {
    RequestEvent(std::string_view(name), requester);
  }
  void RequestEvent(const char* name, Ref<SceneObject> requester) {
    RequestEvent(std::string_view(name), requester);
  }
  /// Asks for "prefix/suffix".
  void RequestEvent(std::string_view namePrefix, std::string_view nameSuffix,
                    Ref<SceneObject> requester);

  void OnAwake(Ref<IslandGameplayManager> manager) override;
  Routine<> OnSetupRoutine(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;
  void Update() override;

  int poolSize = 8;               ///< Different events that can wait at once.
  int maxRequestersPerEvent = 8;  ///< At least 1.
  int maxSoundsPerFrame = 2;
  int expiryFrames = 3;             ///< How long an event waits after its latest request.
  int minSoundPoolAvailablity = 0;  ///< Voices that are always left for other sounds.

 private:
  struct EventData {
    void Clear();

    int id = 0;
    int reqFrame = 0;
    int playFrame = 0;  ///< 0 until it is first posted.
    std::vector<Ref<SceneObject>> gameObjects;
  };

  using References = std::map<std::string, SoundEventReference, std::less<>>;

  /// Null when the event is unknown or no record is free.
  EventData* GetData(const SoundEventReference& reference);
  void SortByWait();
  bool PostAtOneRequester(EventData& data);
  void Prune();
  void Release(size_t index);

  std::vector<EventData> pool;
  std::vector<EventData> inUse;
  References nameLookup;
  std::map<std::string, References, std::less<>> prefixSuffixLookup;
};

}  // namespace skerwind
