#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace engine {
class AudioMixer;
}

namespace skerwind {

class UserSettings;

/// Keeps the mixer's volumes at the player's settings.
class UserAudioMixer : public Component {
 public:
  REFLECT(UserAudioMixer, Component);

  struct Settings {
    REFLECT_FIELDS(Settings, parameterName, minVolumeDb, maxVolumeDb, steps);

    /// Decibels for a step of the setting.
    float GetVolume(int step) const;

    std::string parameterName;
    float minVolumeDb = -80;  ///< At a tenth of the steps.
    float maxVolumeDb = 0;
    int steps = 10;
  };

  void OnCreate() override;
  void OnDestroy() override;

  Ref<AudioMixer> mixer;
  Settings sfxSettings;
  Settings musicSettings;

 private:
  void Apply(const UserSettings& settings);
};

}  // namespace skerwind
