#pragma once

#include <string>

#include "game/foundation/access/child_component.h"

namespace skerwind {

class WorldWeather;

/// The looping sounds of the sky: wind, rain, snow, thunder and the quiet of the night, each as
/// loud as the weather asks.
class WeatherAudio : public ChildComponent<WorldWeather> {
 public:
  REFLECT(WeatherAudio, Component);

  /// One looping event, played while its intensity is above 0.
  struct WeatherLoop {
    REFLECT_FIELDS(WeatherLoop, loopString, intensityString);

    WeatherLoop(std::string loop = {}, std::string parameter = {})
        : loopString(std::move(loop)), intensityString(std::move(parameter)) {}

    bool Playing() const { return playing; }
    float Intensity() const { return intensity; }
    void SetPlaying(bool value);
    void SetIntensity(float value);

    std::string loopString;
    std::string intensityString;
    Ref<SceneObject> gameObject;

   private:
    bool playing = false;
    float intensity = 0;
  };

  void OnCreate() override;
  void Update() override;
  void OnDisable() override;

  WeatherLoop wind;
  WeatherLoop rain;
  WeatherLoop snow;
  WeatherLoop thunder{"Amb/Thunder", "Intensity"};
  WeatherLoop night{"Amb/Night", "Intensity"};
  /// Lying snow is heard only above this.
  float minSnowCoverage = 0.3f;
};

}  // namespace skerwind
