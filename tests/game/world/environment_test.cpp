/*
 * Runs the game's environment through days, seasons and stored weather and checks what comes out
 * of it: shader globals, particles, wind clocks, sounds and the campaign's save. The manager holds
 * the day as a number whose fraction is the hour; the weather keeps two keys that bracket that
 * day, and the light is worked out from the fraction. Many tests pin the weather by setting a key
 * at the manager's current day, then apply it or run frames and read the globals back. A campaign
 * must be in the profile before a level begins, because the day and the weather are taken from it.
 */
#include "engine/audio/sound_library.h"
#include "engine/content/scenes.h"
#include "engine/core/scene.h"
#include "engine/gfx/shader_globals.h"
#include "engine/math/random.h"
#include "game/platform/lights/weather_light.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/world/camera/level_camera.h"
#include "game/world/environment/environment_debug.h"
#include "game/world/environment/environment_manager.h"
#include "game/world/environment/thunder.h"
#include "game/world/environment/time_of_day.h"
#include "game/world/environment/weather_audio.h"
#include "game/world/environment/world_weather.h"
#include "game/world/wind/wind_particle_system.h"
#include "game/world/wind/world_wind.h"
#include "support/engine_test.h"
#include "support/near.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

using testing::Contains;
using testing::Not;

Vec4 Global(const char* name) { return ShaderGlobals().GetVector(PropertyId(name)); }

// The plain mean of the three channels, leaving out w; good for comparing one colour with another.
float Brightness(Vec4 colour) { return (colour.x + colour.y + colour.z) / 3; }

/// The environment as the game's template makes it, for a campaign that has just begun.
class Environment : public test::EngineTest {
 protected:
  // The campaign comes first because BeginLevel reads it. The searches include inactive children,
  // since the environment is switched off until BeginLevel turns it on.
  Environment() {
    Profile::campaign = std::make_shared<CampaignSave>();
    root = Spawn("{name: Env, extends: Environment}");
    manager = root->GetComponent<EnvironmentManager>();
    weather = root->GetComponentInChildren<WorldWeather>(Inactive::Include);
    light = root->GetComponentInChildren<TimeOfDay>(Inactive::Include);
    manager->BeginLevel();
  }
  // The campaign is static and would outlast the test.
  ~Environment() override { Profile::campaign = nullptr; }

  Ref<SceneObject> root;
  Ref<EnvironmentManager> manager;
  Ref<WorldWeather> weather;
  Ref<TimeOfDay> light;
};

TEST_F(Environment, RunsTheClockOnlyWhileTheLevelCanBePlayed) {
  EXPECT_TRUE(root->IsActiveSelf()) << "a level's set-up switches the environment on";
  EXPECT_FLOAT_EQ(manager->day, CampaignSave::kFirstDay);
  RunFor(10);
  EXPECT_FLOAT_EQ(manager->day, CampaignSave::kFirstDay) << "no state lets it run";

  // Stands in for a level state that lets the clock run. Ten seconds at 0.01 days a second then
  // add 0.1 of a day; the tolerance of 0.002 is a fifth of a second at that rate.
  manager->overridePause = true;
  manager->daysPerSecond = 0.01f;
  RunFor(10);
  EXPECT_NEAR(manager->day, CampaignSave::kFirstDay + 0.1f, 0.002f);

  manager->EndLevel();
  EXPECT_FALSE(root->IsActiveSelf());
  EXPECT_FLOAT_EQ(Profile::campaign->weatherSystem.time, weather->weatherSystem.time)
      << "the weather goes back to the save";
}

// Fraction 0 is midnight and 0.5 is noon. The sun turns once a day in the x-y plane, with x =
// sin(2 pi f) and y = -cos(2 pi f), so 0.25 gives (1, 0) and 0.75 gives (-1, 0).
TEST_F(Environment, LightsTheIslandThroughTheDay) {
  struct Hour {
    float fraction;
    Vec3 sunDir;
  };
  for (const Hour& hour : {Hour{0, {0, -1, 0}}, Hour{0.25f, {1, 0, 0}}, Hour{0.5f, {0, 1, 0}},
                           Hour{0.75f, {-1, 0, 0}}}) {
    light->Apply(hour.fraction);
    EXPECT_NEAR(Global("_SunDir").x, hour.sunDir.x, 1e-5f) << hour.fraction;
    EXPECT_NEAR(Global("_SunDir").y, hour.sunDir.y, 1e-5f) << hour.fraction;
  }

  light->Apply(0.5f);
  const Vec4 noon = Global("_SideSunColor");
  // The light's gradients are read at 0 for midnight and 1 for noon, not by the clock, which is
  // why 0.25 and 0.75 must agree further down. The side sun's colour is scaled by ten on its way
  // to the shader.
  EXPECT_TRUE(test::Near(noon, light->sideSunColor.Evaluate(1).ToVec4() * 10.0f));
  EXPECT_TRUE(test::Near(Global("_FogColor"), ParseColor("#D9E2DF")->ToVec4(), 0.01f))
      << "the haze of the day";
  // Copied now because the next Apply overwrites the global.
  const Vec4 noonAmbient = Global("_MaxAmbientColor");

  light->Apply(0.25f);
  const Vec4 dawn = Global("_SideSunColor");
  light->Apply(0.75f);
  EXPECT_TRUE(test::Near(Global("_SideSunColor"), dawn)) << "dawn and dusk read the same time";
  EXPECT_LT(Brightness(dawn), Brightness(noon));
  // Red is compared to blue as a ratio, so that dawn can be warmer although it is dimmer.
  EXPECT_GT(dawn.x / dawn.z, noon.x / noon.z) << "the low sun is warmer";

  light->Apply(0);
  const Vec4 night = Global("_MaxAmbientColor");
  EXPECT_LT(Brightness(night), Brightness(noonAmbient));
  EXPECT_GT(Brightness(night), 0.25f * Brightness(noonAmbient)) << "night stays readable";
  EXPECT_GT(night.z, night.x) << "moonlight is cold";
  // The shader gets the value less a half in x, y and z, so 0.5 on the curve arrives as zero; w
  // goes through unchanged.
  EXPECT_TRUE(test::Near(Global("_LutLerp"),
                         light->lutLerp.Evaluate(0).ToVec4() - Vec4(0.5f, 0.5f, 0.5f, 0)));
}

TEST_F(Environment, BlendsTheReflectionTowardsTheCloudsAndComposesSaturation) {
  // No state lets the clock run here, so the day stays at this key's time while the frames pass.
  weather->weatherSystem.SetCurrent({.time = manager->day, .cloudCoverage = 1});
  RunFrames(2);
  EXPECT_TRUE(test::Near(light->mirrorColor2, Global("_CloudColor")));
  EXPECT_FLOAT_EQ(Global("_CloudCoverage").x, 1);
  EXPECT_FLOAT_EQ(Global("_CloudCoverage").z, 0.4f);
  light->Apply(0.5f);
  EXPECT_FLOAT_EQ(light->saturationModifier->add, light->saturation.Evaluate(1));
}

TEST_F(Environment, DrawsOneKeyForEachIntervalThatTheDayJumped) {
  Random::Seed(5);
  // Equal ends make the random wait exactly one day, so the key times below can be foretold.
  weather->timeBetweenChanges = {1, 1};
  const float start = weather->weatherSystem.key1.time;
  weather->SetDay(Year(0.3f), Day(start));
  EXPECT_FLOAT_EQ(weather->weatherSystem.key1.time, start) << "a key at the very time stands";

  // Keys are drawn at start + 1, + 2 and so on until one is not before the day: + 5 is the first
  // to reach + 4.5, and + 4 stays behind it as key0.
  weather->SetDay(Year(0.3f), Day(start + 4.5f));
  EXPECT_FLOAT_EQ(weather->weatherSystem.key1.time, start + 5);
  EXPECT_FLOAT_EQ(weather->weatherSystem.key0.time, start + 4);
  EXPECT_FLOAT_EQ(Global("_Year").x, 0.3f);
}

// Walks one year in 2000 steps, from 0.3 to just under 1.3, so the year also passes 1 on the way.
// Each step lands half a day beyond the newest key, which forces at least one new draw.
TEST_F(Environment, FollowsTheSeasonsWithoutContradictingItself) {
  Random::Seed(11);
  int snowy = 0;
  int rainy = 0;
  int thundery = 0;
  for (int step = 0; step < 2000; ++step) {
    const Year year(0.3f + step / 2000.0f);
    weather->SetDay(year, Day(weather->weatherSystem.key1.time + 0.5f));
    const WeatherKey& key = weather->weatherSystem.key1;
    if (key.cloudCoverage == 0) {
      EXPECT_EQ(key.Precipitation(), 0) << "no rain without clouds";
    }
    // One bound covers both cases: thunder may reach 1 when rainfall is above 0.2 and must be 0 at
    // 0.2 or less.
    EXPECT_LE(key.thunder, key.rainfall > 0.2f ? 1.0f : 0.0f) << "no thunder without rain";
    EXPECT_TRUE(key.rainfall == 0 || key.snowfall == 0);
    if (key.snowfall > 0) {
      EXPECT_LT(key.temperature, 0);
      const Month month = year.GetMonth();
      EXPECT_TRUE(month <= Month::Mar || month == Month::Dec) << static_cast<int>(month);
    }
    snowy += key.snowfall > 0;
    rainy += key.rainfall > 0;
    thundery += key.thunder > 0;
  }
  // The counts show that the checks in the loop had something to check; without any snow, those on
  // temperature and month would never run.
  EXPECT_GT(snowy, 0) << "winter snows";
  EXPECT_GT(rainy, snowy);
  EXPECT_GT(thundery, 0);
}

TEST_F(Environment, NeverSnowsWithTheDefaultTemperatures) {
  Random::Seed(3);
  // Made bare, without the template's settings, so the class's own temperatures apply. The
  // template's weather does snow, as the test before this one requires.
  WorldWeather& defaults = *Make<WorldWeather>();
  for (int step = 0; step < 1000; ++step) {
    defaults.SetDay(Year(step / 1000.0f), Day(defaults.weatherSystem.key1.time + 1));
    ASSERT_EQ(defaults.weatherSystem.key1.snowfall, 0);
  }
}

// Keys a float step cannot move, or ones far behind the day, must not keep the level from starting.
TEST_F(Environment, CatchesUpWithAnyDayInBoundedTime) {
  struct Case {
    float keyTime;
    float day;
  };
  // Near 1e9 neighbouring floats are 64 apart, so adding a few days to a key leaves it where it
  // was, and no number of steps reaches infinity. From -1e30 a step is lost in the same way. Day
  // 50 is the ordinary case.
  for (const Case& c : {Case{0, 1e9f}, Case{0, std::numeric_limits<float>::infinity()},
                        Case{-1e30f, 3}, Case{0, 50}}) {
    SCOPED_TRACE(testing::Message() << c.keyTime << " to " << c.day);
    weather->weatherSystem.SetCurrent({.time = c.keyTime});
    weather->SetDay(Year(0.5f), Day(c.day));
    EXPECT_GE(weather->weatherSystem.key1.time, c.day);
    EXPECT_LE(weather->weatherSystem.key0.time, c.day);
  }
  // Reads what the last case left behind, so the one for day 50 has to stay last.
  EXPECT_LT(weather->weatherSystem.key1.time, 54) << "a near day is reached key by key";
}

TEST_F(Environment, SwitchesSnowAndFrostOnlyWhenTheyChange) {
  weather->weatherSystem.SetCurrent({.time = manager->day, .snowCoverage = 0.5f, .temperature = 1});
  weather->Apply();
  EXPECT_TRUE(GlobalKeywords().Has("_SNOW_ON"));
  EXPECT_FALSE(GlobalKeywords().Has("_FROST_ON"));
  EXPECT_FLOAT_EQ(Global("_SnowAmount").x, 0.5f);

  // Turns both conditions round: no lying snow and a temperature below zero, so the snow keyword
  // must go off and the frost keyword come on.
  weather->weatherSystem.SetCurrent({.time = manager->day, .snowfall = 0.6f, .temperature = -1});
  weather->Apply();
  EXPECT_FALSE(GlobalKeywords().Has("_SNOW_ON"));
  EXPECT_TRUE(GlobalKeywords().Has("_FROST_ON"));
  EXPECT_FLOAT_EQ(Global("_Frost").x, 1);
  EXPECT_TRUE(weather->snowParticles->sceneObject->IsActiveSelf());
  EXPECT_FLOAT_EQ(weather->snowParticles->amount, 0.6f);

  manager->overridePause = true;
  RunFrames(1);
  EXPECT_TRUE(weather->hasSnowedOnIsland);
  EXPECT_FLOAT_EQ(weather->GetComponent<WeatherLight>()->snowIntensity, 0.6f);
  // Taken after one frame and compared two frames later. In two frames each system has one turn of
  // 2 * kFrame, so both totals grow alike; after an odd number of frames one would be ahead.
  const float snowTime = weather->snowParticles->SimulatedTime();
  const float rainTime = weather->rainParticles->SimulatedTime();
  RunFrames(2);
  EXPECT_FLOAT_EQ(weather->snowParticles->SimulatedTime(), snowTime + 2 * kFrame);
  EXPECT_FLOAT_EQ(weather->rainParticles->SimulatedTime(), rainTime + 2 * kFrame)
      << "the two take turns, each with twice the frame's time";
}

TEST_F(Environment, StartsALevelInTheStoredWeather) {
  // Ends the level first because EndLevel writes the weather to the campaign and would replace
  // what is stored here. Both keys carry the same rain, so at day 2.2, between the keys at 2 and
  // 3, the blend is 0.7 too.
  manager->EndLevel();
  Profile::campaign->weatherSystem =
      WeatherSystem(2, {.time = 2, .rainfall = 0.7f, .temperature = 1},
                    {.time = 3, .rainfall = 0.7f, .temperature = 1});
  Profile::campaign->day = 2.2f;
  manager->BeginLevel();
  EXPECT_FLOAT_EQ(manager->day, 2.2f);
  EXPECT_FLOAT_EQ(weather->Current().rainfall, 0.7f);
  EXPECT_TRUE(weather->rainParticles->sceneObject->IsActiveSelf());
  // No frame has run since BeginLevel, so the time simulated so far comes from the level's start
  // itself.
  EXPECT_GT(weather->rainParticles->SimulatedTime(), 0) << "the rain has been falling a while";
  EXPECT_FALSE(weather->snowParticles->sceneObject->IsActiveSelf());
}

TEST_F(Environment, RunsTheWindClocksWithTheWeather) {
  const Ref<WorldWind> wind = root->GetComponentInChildren<WorldWind>();
  struct Case {
    float wind, maxTimeRate, timeRate, sqrtTimeRate;
  };
  // The maximum clock runs at four times the wind: 1 gives 4 and 1.5 gives 6. The wind clock runs
  // at the same rate held between 1 and 4, and the third at its square root. After Reset, one
  // second makes each clock equal to its rate.
  for (const Case& c : {Case{0, 0, 1, 1}, Case{1, 4, 4, 2}, Case{1.5f, 6, 4, 2}}) {
    weather->weatherSystem.SetCurrent({.time = manager->day, .wind = c.wind, .temperature = 1});
    wind->Reset();
    RunFor(1);
    EXPECT_NEAR(wind->MaxWindTime(), c.maxTimeRate, 1e-3f) << c.wind;
    EXPECT_NEAR(wind->WindTime(), c.timeRate, 1e-3f) << c.wind;
    EXPECT_NEAR(wind->SqrtWindTime(), c.sqrtTimeRate, 1e-3f) << c.wind;
    EXPECT_FLOAT_EQ(Global("_WindSpeed").x, c.timeRate);
  }
}

TEST_F(Environment, ADeveloperCanMakeItRainAndTheSkyFollows) {
  weather->weatherSystem.SetCurrent({.time = manager->day,
                                     .cloudCoverage = 0.2f,
                                     .snowfall = 0.5f,
                                     .thunder = 1,
                                     .temperature = 1});
  const float today = manager->day;
  EnviromentDebug::SetRainfall(0.8f);
  const WeatherKey now = weather->Current();
  EXPECT_FLOAT_EQ(now.rainfall, 0.8f);
  EXPECT_GE(now.cloudCoverage, 0.8f);
  // Rain leaves the rest of 1 to snow: 1 - 0.8 = 0.2, with a little room for float rounding.
  EXPECT_LE(now.snowfall, 0.2f + 1e-6f);
  EXPECT_LE(now.thunder, 0.8f);
  EXPECT_FLOAT_EQ(manager->day, today + 1);

  // From 0.8, two calls bring the rain to 1 and the next one wraps round to 0.
  for (int i = 0; i < 2; ++i) EnviromentDebug::CycleRain();
  EXPECT_NEAR(EnviromentDebug::Rainfall(), 1, 1e-5f);
  EnviromentDebug::CycleRain();
  EXPECT_FLOAT_EQ(EnviromentDebug::Rainfall(), 0);

  manager->day = 2.75f;
  // 2.75 is six in the evening of day 2. Six in the morning is a fraction of 0.25, which that day
  // has already passed, so the clock goes on to 3.25.
  EnviromentDebug::SetHour(6);
  EXPECT_FLOAT_EQ(manager->day, 3.25f) << "the clock never runs back";
  EXPECT_EQ(EnviromentDebug::Hour(), 6);
}

using EnvironmentScene = test::EngineTest;

TEST_F(EnvironmentScene, ALevelIsPlayedUnderTheSkyAndThroughTheCamera) {
  Profile::GameInit();
  Scenes::Load("IslandGameplay");
  RunFrames();
  // The search has to include inactive objects, as the environment waits switched off.
  const Ref<EnvironmentManager> environment = FindFirst<EnvironmentManager>(Inactive::Include);
  ASSERT_TRUE(environment);
  EXPECT_FALSE(environment->sceneObject->IsActiveSelf()) << "off until a level is set up";
  EXPECT_TRUE(FindFirst<LevelCamera>(Inactive::Include));
}

class WeatherNoise : public Environment {
 protected:
  WeatherNoise() {
    for (const char* name : {"Amb/Wind", "Amb/Gale", "Amb/Rain", "Amb/Snow", "Amb/Thunder",
                             "Amb/Night", "Sfx/Thunder"}) {
      // The "Amb" sounds loop, so they are heard until a stop is posted; the clap in "Sfx" plays
      // once.
      SoundLibrary::Define({.name = name, .loop = std::string_view(name).starts_with("Amb")});
    }
    // The override keeps the weather running each frame, while a speed of zero holds the day where
    // the test puts it, so a key set by Hold stays current.
    manager->overridePause = true;
    manager->daysPerSecond = 0;
  }

  // Replaces the key's time with the manager's day, so a test that changes the day must do so
  // before it calls this.
  void Hold(WeatherKey key) {
    key.time = manager->day;
    weather->weatherSystem.SetCurrent(key);
  }

  // Take returns what was posted since the last Take, and a loop that ends appears as "Stop " and
  // its name.
  test::PostedSounds posted;
};

TEST_F(WeatherNoise, PlaysTheLoopsThatTheWeatherAsksFor) {
  // Noon, so the night loop must be silent; 11.0 below is midnight.
  manager->day = 10.5f;
  Hold({.rainfall = 0.5f, .wind = 0.3f, .thunder = 1, .temperature = 1});
  RunFrames(2);
  std::vector<std::string> heard = posted.Take();
  EXPECT_THAT(heard, Contains("Amb/Gale"));
  EXPECT_THAT(heard, Not(Contains("Amb/Wind"))) << "the island's breeze is the ambience's alone";
  EXPECT_THAT(heard, Contains("Amb/Rain"));
  EXPECT_THAT(heard, Contains("Amb/Thunder"));
  EXPECT_THAT(heard, Not(Contains("Amb/Night")));

  manager->day = 11.0f;
  Hold({.snowCoverage = 0.3f, .temperature = 1});
  RunFrames(1);
  heard = posted.Take();
  EXPECT_THAT(heard, Contains("Stop Amb/Rain"));
  EXPECT_THAT(heard, Contains("Amb/Night")) << "lying snow at the threshold is not heard";

  Hold({.snowCoverage = 1, .temperature = -1});
  RunFrames(1);
  heard = posted.Take();
  EXPECT_THAT(heard, Contains("Amb/Snow"));
  EXPECT_THAT(heard, Contains("Stop Amb/Night")) << "snow silences the night";

  // The loop must stop within this call, since no frame runs before the check.
  root->GetComponentInChildren<WeatherAudio>()->SetEnabled(false);
  EXPECT_THAT(posted.Take(), Contains("Stop Amb/Snow"));
}

TEST_F(WeatherNoise, FlashesAndClapsAsLateAsTheFlashIsFar) {
  Random::Seed(2);
  const Ref<Thunder> thunder = root->GetComponentInChildren<Thunder>();
  // A fixed wait of half a second, so the two seconds watched below have room for several flashes.
  thunder->intervals = {0.5f, 0.5f};
  Hold({.cloudCoverage = 1, .rainfall = 1, .thunder = 1, .temperature = 1});
  float brightest = 0;
  int flashFrame = -1;
  for (int frame = 0; frame < 60 && flashFrame < 0; ++frame) {
    RunFrames(1);
    brightest = std::max(brightest, Global("_FlashColor").x);
    // Ends the loop on the first lit frame, so the delay of the clap is counted from the flash to
    // within a frame.
    if (brightest > 0) flashFrame = frame;
  }
  ASSERT_GE(flashFrame, 0) << "a flash within two seconds";
  // Puts the next flash far off, so the position and the clap checked below belong to this one.
  thunder->intervals = {100, 100};
  const Vec3 at = thunder->FlashPos();
  // Measured on the ground, without height: a flash falls in the ring between a fifth of the
  // radius and the whole of it.
  EXPECT_GE(Length(Vec2(at.x, at.z)), 0.2f * thunder->radius - 1e-3f);
  EXPECT_LE(Length(Vec2(at.x, at.z)), thunder->radius + 1e-3f);
  EXPECT_TRUE(test::Near(Vec3(Global("_FlashDir")), Normalized(at)));
  posted.Take();

  // The delay uses the full distance, height included. Listening stops 0.15 seconds before the
  // clap is due and then goes on to 0.15 after it, which leaves room for whole frames.
  const float delay = Length(at) * Thunder::kSecondsPerUnit;
  RunFor(delay - 0.15f);
  EXPECT_THAT(posted.Take(), Not(Contains("Sfx/Thunder")));
  RunFor(0.3f);
  EXPECT_THAT(posted.Take(), Contains("Sfx/Thunder"));
  EXPECT_FALSE(thunder->soundObjects.at(0)->IsActiveSelf()) << "the emitter goes back to the pool";

  thunder->SetEnabled(false);
  // A global keeps its last value, so switching the thunder off in mid-flash has to clear the
  // colour.
  EXPECT_EQ(Global("_FlashColor"), Vec4(0));
}

}  // namespace
}  // namespace skerwind
