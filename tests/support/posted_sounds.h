#pragma once

#include <string>
#include <vector>

#include "engine/audio/sound_manager.h"

namespace test {

/// Notes what the game asks of its sounds. It makes the template "Audio" unless sound is running.
class PostedSounds {
 public:
  PostedSounds();
  PostedSounds(const PostedSounds&) = delete;
  PostedSounds& operator=(const PostedSounds&) = delete;
  ~PostedSounds();

  /// The names since the last call, such as "UI/Popup"; any action but playing goes in front, as in
  /// "Stop Mus/Menu".
  std::vector<std::string> Take() { return std::exchange(names, {}); }

  engine::Ref<engine::SoundManager> manager;
  engine::Ref<engine::SceneObject> lastEmitter;

 private:
  void Note(const engine::SoundEvent& event, const engine::SoundRequest& request);

  std::vector<std::string> names;
};

}  // namespace test
