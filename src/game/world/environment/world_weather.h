#pragma once

#include "game/foundation/access/singleton.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/world/environment/calendar.h"
#include "game/world/environment/environment_manager.h"
#include "game/world/environment/weather_system.h"

namespace skerwind {

class WeatherLight;
class WindParticleSystem;

/// Turns the calendar into weather: a chain of keys drawn from the month's chances, blended in
/// between, which carries on from level to level in the campaign save.
class WorldWeather : public Singleton<WorldWeather>,
                     public IGameSetup,
                     public EnvironmentManager::IStartLevel,
                     public EnvironmentManager::IEndLevel {
 public:
  REFLECT(WorldWeather, Component);

  WeatherKey Current() const { return weatherSystem.Current(); }

  /// Draws keys until the later one lies at or beyond `day`.
  void SetDay(Year year, Day day);
  /// Publishes the current weather to the shaders and the particles.
  void Apply();

  void OnCreate() override;
  void OnGameAwake() override;
  void StartLevel(Ref<EnvironmentManager> envManager) override;
  void EndLevel(Ref<EnvironmentManager> envManager) override;
  void Update() override;

  // Winter, spring, summer, autumn.
  MonthlyProbability cloudsProbability{Vec4(0.7f, 0.2f, 0.1f, 0.7f)};
  MonthlyProbability windProbability{Vec4(0.3f, 0.1f, 0.1f, 0.5f)};
  MonthlyProbability precipitationProbability{Vec4(0.9f, 0.7f, 0.7f, 0.8f)};
  MonthlyProbability thunderProbability{Vec4(0, 0, 0.8f, 0.4f)};
  MonthlyProbability temperature{Vec4(0, 0, 0.8f, 0.4f)};
  Ref<WindParticleSystem> snowParticles;
  Ref<WindParticleSystem> rainParticles;
  WeatherSystem weatherSystem;
  Vec2 timeBetweenChanges{1, 4};  ///< Days.
  float changeProbability = 0.4f;

  bool hasSnowedOnIsland = false;
  bool hasBeenNightOnIsland = false;

 private:
  void DrawKey(int month, Year year);
  void ShowParticles(Ref<WindParticleSystem> particles, bool shown) const;

  Ref<EnvironmentManager> envManager;
  Ref<WeatherLight> weatherLight;
  bool alternate = false;
  bool snowOn = false;
  bool frostOn = false;
};

}  // namespace skerwind
