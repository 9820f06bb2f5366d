/*
 * Turns the player's sound and music steps into decibels for the mixer, at creation and on each
 * settings update.
 */
#include "game/world/audio/user_audio_mixer.h"

#include "engine/audio/audio_mixer.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"

namespace skerwind {

DECLARE(UserAudioMixer) { FIELDS(mixer, sfxSettings, musicSettings); }

float UserAudioMixer::Settings::GetVolume(int step) const {
  constexpr float kLowestShare = 0.1f;
  if (step < 1) return AudioMixer::kSilence;
  // With minVolumeDb at -80 and 10 steps, step 10 gives 80 * log10(1) = 0 dB, step 5 about -24 dB
  // and step 1 -80 dB. The clamp keeps finer steps from falling below minVolumeDb.
  return -minVolumeDb * std::log10(Clamp(static_cast<float>(step) / steps, kLowestShare, 1.0f));
}

void UserAudioMixer::OnCreate() {
  UserSettings::onUpdated.Add(this, &UserAudioMixer::Apply);
  // Settings that already exist are applied now rather than at their next update.
  if (Profile::userSettings) Apply(*Profile::userSettings);
}

void UserAudioMixer::OnDestroy() { UserSettings::onUpdated.Remove(this, &UserAudioMixer::Apply); }

void UserAudioMixer::Apply(const UserSettings& settings) {
  mixer->SetParameter(sfxSettings.parameterName, sfxSettings.GetVolume(settings.sfxVolume));
  mixer->SetParameter(musicSettings.parameterName, musicSettings.GetVolume(settings.musicVolume));
}

}  // namespace skerwind
