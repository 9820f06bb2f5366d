/*
 * Listens to the sound manager's posted events and keeps their names and the last emitter.
 */
#include "support/posted_sounds.h"

#include "engine/content/assets.h"
#include "engine/core/clone.h"

namespace test {

using namespace engine;

PostedSounds::PostedSounds() {
  // Making the template is expected to provide the current manager, which is why it is looked up
  // again below.
  if (!SoundManager::Current()) Instantiate(Assets::Template("Audio"));
  manager = SoundManager::Current();
  manager->onPosted.Add(this, &PostedSounds::Note);
}

PostedSounds::~PostedSounds() {
  // The manager may be gone before this object; otherwise its handler must not outlive `this`.
  if (manager) manager->onPosted.RemoveAllOf(this);
}

void PostedSounds::Note(const SoundEvent& event, const SoundRequest& request) {
  const bool plays = request.action == SoundAction::Play;
  names.push_back(plays ? event.name : EnumName(request.action) + " " + event.name);
  lastEmitter = request.emitter;
}

}  // namespace test
