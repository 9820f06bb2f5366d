/*
 * Drives five sound loops from the current weather. Each update reads one blended WeatherKey and
 * passes an intensity to each loop, which posts sound events only when its value changes.
 * Disabling the component sends 0 to the loops, which stops them and clears their remembered
 * intensity, so a later update can start them again.
 */
#include "game/world/environment/weather_audio.h"

#include "engine/content/content.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/world/environment/environment_manager.h"
#include "game/world/environment/world_weather.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {{engine::RequireContent::Kind::Sound, "Amb/Thunder"},
                                             {engine::RequireContent::Kind::Sound, "Amb/Night"}};
}  // namespace

namespace skerwind {

DECLARE(WeatherAudio) { FIELDS(wind, rain, snow, thunder, night, minSnowCoverage); }

void WeatherAudio::WeatherLoop::SetPlaying(bool value) {
  if (value == playing) return;
  playing = value;
  if (playing) {
    SoundWrapper::PostEvent(loopString, gameObject);
  } else {
    SoundWrapper::PostEvent(loopString, SoundAction::Stop, gameObject);
  }
}

void WeatherAudio::WeatherLoop::SetIntensity(float value) {
  if (value == intensity) return;
  intensity = value;
  // The loop starts before its parameter is sent, and at 0 it stops without sending one.
  SetPlaying(value > 0);
  if (playing) SoundWrapper::SetParameter(loopString, intensityString, value, gameObject);
}

void WeatherAudio::OnCreate() {
  for (WeatherLoop* loop : {&wind, &rain, &snow, &thunder, &night}) loop->gameObject = sceneObject;
}

void WeatherAudio::Update() {
  const Ref<WorldWeather> weather = Manager();
  if (!weather) return;
  const WeatherKey k = weather->Current();
  wind.SetIntensity(k.wind);
  rain.SetIntensity(k.rainfall);
  thunder.SetIntensity(k.thunder);
  // Falling and lying snow share one loop, and the stronger wins. With the default threshold of
  // 0.3, coverage 0.65 gives (0.65 - 0.3) / 0.7 = 0.5, which drowns a snowfall of 0.2.
  const float s = std::max(k.snowfall, InverseLerp(minSnowCoverage, 1, k.snowCoverage));
  snow.SetIntensity(s);
  const Ref<EnvironmentManager> environment = EnvironmentManager::Instance();
  const bool isNight = environment && environment->day.GetDayPhase() == DayPhase::Night;
  // The night loop is either full or silent, and it gives way as soon as snow reaches 0.05.
  night.SetIntensity(s < 0.05f && isNight ? 1.0f : 0.0f);
}

void WeatherAudio::OnDisable() {
  for (WeatherLoop* loop : {&wind, &rain, &snow, &thunder, &night}) loop->SetIntensity(0);
}

}  // namespace skerwind
