/*
 * Keeps a rolling pair of weather keys ahead of the calendar and publishes the blend between them.
 * SetDay moves the time on and calls DrawKey until the later key is no longer behind; Apply then
 * sends the blend to shader globals, keywords and particles. StartLevel takes the chain from the
 * campaign save and EndLevel puts it back, so between them the live state is the copy held here.
 * Update does both steps each frame, then records what the island has seen and redraws the
 * particle systems in turn.
 */
#include "game/world/environment/world_weather.h"

#include "engine/core/time.h"
#include "engine/gfx/shader_globals.h"
#include "engine/math/random.h"
#include "game/platform/lights/weather_light.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/render/device_caps.h"
#include "game/render/shader_id.h"
#include "game/world/wind/wind_particle_system.h"

namespace skerwind {
namespace {

const ShaderId kCloudCoverageId = "_CloudCoverage";
const ShaderId kSnowAmountId = "_SnowAmount";
const ShaderId kYearId = "_Year";
const ShaderId kFrostId = "_Frost";
const ShaderId kSaturationId = "_Saturation";
constexpr std::string_view kFrostKeyword = "_FROST_ON";
constexpr std::string_view kSnowKeyword = "_SNOW_ON";
constexpr int kWarmupIterations = 200;
constexpr float kWarmupTimeScale = 4;
// Far more keys than any campaign crosses between two levels; beyond it the sky starts afresh.
constexpr int kMaxCatchUpKeys = 4096;

}  // namespace

DECLARE(WorldWeather) {
  FIELDS(cloudsProbability, windProbability, precipitationProbability, thunderProbability,
         temperature, snowParticles, rainParticles, timeBetweenChanges, changeProbability);
}

void WorldWeather::OnCreate() {
  Singleton::OnCreate();
  weatherLight = GetComponent<WeatherLight>();
}

// Runs only the singleton's part of OnCreate; the weather light is not looked up here.
void WorldWeather::OnGameAwake() { Singleton::OnCreate(); }

void WorldWeather::ShowParticles(Ref<WindParticleSystem> particles, bool shown) const {
  if (particles) particles->sceneObject->SetActive(shown);
}

// Moves the chain on by one: the later key becomes the earlier, and a new one is drawn after it.
// Both old keys are copied first because the particle test below still needs them.
void WorldWeather::DrawKey(int month, Year year) {
  const WeatherKey last = weatherSystem.key1;
  const WeatherKey dropped = weatherSystem.key0;
  const float range = Random::Range(timeBetweenChanges.x, timeBetweenChanges.y);

  float wind = last.wind;
  if (Random::Value() < changeProbability) {
    // The month's value is both the chance of wind and its greatest strength: with 0.3, a draw of
    // 0.9 gives 0.2 and a draw of 0.5 gives none.
    wind = Clamp01(Random::Value() + windProbability[month] - 1);
  }
  float cloud = last.cloudCoverage;
  if (Random::Value() < changeProbability) {
    cloud = Random::Value() < cloudsProbability[month] ? 1.0f : 0.0f;
  }
  float precipitation = 0;
  // Draws set the cover to exactly 0 or 1, so this comparison holds for them; a partial cover
  // carried over from an edited key stays dry.
  if (cloud == 1) {
    const float q = Random::Value();
    // A sky that has just clouded over draws fresh precipitation, while one already overcast
    // mostly keeps what it had. With a probability of 0.7, a draw of 0.3 gives 0.3 + 1.4 - 1 =
    // 0.7.
    if (last.cloudCoverage < 0.5f || q < changeProbability) {
      precipitation = Clamp01(Random::Value() + 2 * precipitationProbability[month] - 1);
    } else {
      precipitation = last.Precipitation();
    }
  }
  // A clear sky is colder in winter and warmer in summer.
  const float temp = temperature[month] - 2 * year.WinterSummerWave() * (1 - cloud);
  // Precipitation goes wholly to snow or to rain by the sign of the temperature, so a drawn key
  // never holds both.
  const float snowfall = temp < 0 ? precipitation : 0;
  const float rainfall = temp < 0 ? 0 : precipitation;
  float thunder = 0;
  if (rainfall > 0.2f) thunder = Random::Value() < thunderProbability[month] ? 1.0f : 0.0f;

  // Snow builds up first, then rain and warmth melt it. Over 2 days with snowfall 0.5 at both ends
  // the cover grows by 2 * 1 * 0.2 = 0.4, whereas 2 days of rain at 0.25 can melt a full cover.
  float cover = MoveTowards(last.snowCoverage, 1, range * (snowfall + last.snowfall) * 0.2f);
  cover = MoveTowards(cover, 0, range * rainfall * 2);
  cover = MoveTowards(cover, 0, range * std::max(0.0f, temp) * 0.5f);

  const bool lowEnd = DeviceCaps::IsLowendDevice();
  // Three keys are tested, so the particles stay active through the draw when they fell in the
  // stretch just left or will fall in the one ahead.
  ShowParticles(rainParticles,
                !lowEnd && (dropped.rainfall > 0 || last.rainfall > 0 || rainfall > 0));
  ShowParticles(snowParticles,
                !lowEnd && (dropped.snowfall > 0 || last.snowfall > 0 || snowfall > 0));

  weatherSystem.key0 = last;
  // Starting from the last key's time, not from today, keeps the chain unbroken when several keys
  // are drawn in one call.
  weatherSystem.key1 = {.time = last.time + range,
                        .cloudCoverage = cloud,
                        .rainfall = rainfall,
                        .snowfall = snowfall,
                        .snowCoverage = cover,
                        .wind = wind,
                        .thunder = thunder,
                        .temperature = temp};
}

void WorldWeather::SetDay(Year year, Day day) {
  weatherSystem.time = day;
  ShaderGlobals().SetFloat(kYearId, year.value);
  // Keys drawn in one call all use the month of the given year, even when they make up for several
  // days.
  const int month = static_cast<int>(year.GetMonth());
  for (int drawn = 0; weatherSystem.key1.time < weatherSystem.time; ++drawn) {
    if (drawn == kMaxCatchUpKeys) {
      // A key too far behind (or one a float step cannot move) would keep us here for ever.
      Log::Warning("the weather at {} was too far behind the day {}; starting it afresh",
                   weatherSystem.key1.time, weatherSystem.time);
      // Keeps the last key's values and moves them to today, where SetCurrent holds them, so the
      // loop's condition no longer applies.
      WeatherKey now = weatherSystem.key1;
      now.time = weatherSystem.time;
      weatherSystem.SetCurrent(now);
      break;
    }
    DrawKey(month, year);
  }
}

void WorldWeather::Apply() {
  const WeatherKey k = Current();
  const float saturation = ShaderGlobals().GetFloat(kSaturationId);
  // Clouds dull and darken: at coverage 0.5 the second value is 0.875 times the saturation and the
  // third is 0.7. TimeOfDay reads the first one back for its mirror colour.
  ShaderGlobals().SetVector(kCloudCoverageId,
                            Vec4(k.cloudCoverage, Lerp(1.05f, 0.7f, k.cloudCoverage) * saturation,
                                 Lerp(1.0f, 0.4f, k.cloudCoverage), 0));
  ShaderGlobals().SetFloat(kSnowAmountId, k.snowCoverage);
  ShaderGlobals().SetFloat(kFrostId, k.Frost());
  // Touches a global keyword only when its state changes; the flag passed by reference remembers
  // what was last set here.
  const auto keyword = [](std::string_view name, bool& on, float value) {
    if (value > 0 && !on) {
      GlobalKeywords().Set(name, on = true);
    } else if (value == 0 && on) {
      GlobalKeywords().Set(name, on = false);
    }
  };
  keyword(kFrostKeyword, frostOn, k.Frost());
  keyword(kSnowKeyword, snowOn, k.snowCoverage);
  for (const auto& [particles, amount] :
       {std::pair(snowParticles, k.snowfall), std::pair(rainParticles, k.rainfall)}) {
    if (!particles) continue;
    // This only switches particles on. A fall to 0 leaves them active with an amount of 0, and
    // DrawKey or StartLevel hides them later.
    if (amount > 0) ShowParticles(particles, true);
    particles->amount = amount;
  }
}

void WorldWeather::StartLevel(Ref<EnvironmentManager> manager) {
  envManager = manager;
  // The saved chain must be in place before SetDay, which draws on from its later key.
  if (Profile::campaign) weatherSystem = Profile::campaign->weatherSystem;
  SetDay(manager->GetYear(), manager->day);
  const WeatherKey k = Current();
  for (const auto& [particles, amount] :
       {std::pair(snowParticles, k.snowfall), std::pair(rainParticles, k.rainfall)}) {
    ShowParticles(particles, amount > 0);
    // Runs the particles ahead so that rain or snow already fills the air when the level opens.
    if (particles && amount > 0) particles->Warmup(kWarmupIterations, kWarmupTimeScale);
  }
  hasSnowedOnIsland = false;
  hasBeenNightOnIsland = false;
}

void WorldWeather::EndLevel(Ref<EnvironmentManager>) {
  // Update falls back on the global manager once this is cleared.
  envManager = {};
  if (Profile::campaign) Profile::campaign->weatherSystem = weatherSystem;
}

void WorldWeather::Update() {
  const Ref<EnvironmentManager> manager = envManager ? envManager : EnvironmentManager::Instance();
  if (!manager) return;
  SetDay(manager->GetYear(), manager->day);
  Apply();
  const WeatherKey k = Current();
  if (k.snowfall >= 0.1f) hasSnowedOnIsland = true;
  if (manager->day.GetDayPhase() == DayPhase::Night) hasBeenNightOnIsland = true;

  const float dt = Time::Delta();
  // Each system is redrawn every other frame with twice the frame time, so it keeps pace at half
  // the cost: at 0.02 s a frame, each step is 0.04 s. The one not redrawn is shown at an
  // interpolation of 0.5 instead.
  Ref<WindParticleSystem> drawn = alternate ? rainParticles : snowParticles;
  Ref<WindParticleSystem> held = alternate ? snowParticles : rainParticles;
  if (drawn) {
    drawn->Redraw(dt * 2);
    drawn->SetInterpolate(0);
  }
  if (held) held->SetInterpolate(0.5f);
  alternate = !alternate;

  if (weatherLight) {
    weatherLight->rainIntensity = k.rainfall;
    weatherLight->snowIntensity = k.snowfall;
  }
}

}  // namespace skerwind
