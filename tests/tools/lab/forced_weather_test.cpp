/*
 * Forces snow, rain and clear weather in turn on a spawned environment whose monthly probabilities
 * are all 1, and checks that the forced sky holds late into the day. Both the current weather key
 * and the amounts of the rain and snow particles must agree with it.
 */
#include "lab/forced_weather.h"
#include "engine/math/random.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/world/environment/environment_manager.h"
#include "game/world/environment/world_weather.h"
#include "game/world/wind/wind_particle_system.h"
#include "support/engine_test.h"

namespace lab {
namespace {

using namespace skerwind;

class ForcedSky : public test::EngineTest {
 protected:
  // The campaign is set before the environment is spawned and its level begun. The search includes
  // inactive objects, so the weather is found even if it is switched off.
  ForcedSky() {
    Profile::campaign = std::make_shared<CampaignSave>();
    root = Spawn("{name: Env, extends: Environment}");
    manager = root->GetComponent<EnvironmentManager>();
    weather = root->GetComponentInChildren<WorldWeather>(engine::Inactive::Include);
    manager->BeginLevel();
  }
  // The campaign is static and would otherwise outlive this test.
  ~ForcedSky() override { Profile::campaign = nullptr; }

  engine::Ref<engine::SceneObject> root;
  engine::Ref<EnvironmentManager> manager;
  engine::Ref<WorldWeather> weather;
};

// A picture waits a few seconds for its sky to reach the shaders and the particles; on a day
// whose own keys all rain, the forced sky must still be the one it shows.
TEST_F(ForcedSky, HoldsForTheDayWhateverTheMonthWouldDraw) {
  engine::Random::Seed(4);
  weather->cloudsProbability = MonthlyProbability(engine::Vec4(1));
  weather->precipitationProbability = MonthlyProbability(engine::Vec4(1));
  weather->temperature = MonthlyProbability(engine::Vec4(1));
  manager->overridePause = true;
  // The days stand still, and the test moves the day by hand below.
  manager->daysPerSecond = 0;
  for (const ForcedWeather sky : {ForcedWeather::Snow, ForcedWeather::Rain, ForcedWeather::Clear}) {
    SCOPED_TRACE(static_cast<int>(sky));
    const float today = manager->day;
    ForceWeather(*weather, today, sky);
    RunFor(4);
    // The next sky is forced from this later time, so the three passes start 0.9 of a day apart.
    manager->day = today + 0.9f;
    RunFrames(2);
    const WeatherKey now = weather->Current();
    EXPECT_EQ(now.snowfall, sky == ForcedWeather::Snow ? 1 : 0);
    EXPECT_EQ(now.rainfall, sky == ForcedWeather::Rain ? 1 : 0);
    // Rain comes right after snow, so this also shows that no snow cover is left from the pass
    // before.
    EXPECT_EQ(now.snowCoverage, sky == ForcedWeather::Snow ? 1 : 0);
    EXPECT_EQ(weather->rainParticles->amount, now.rainfall) << "no rain falls through the snow";
    EXPECT_EQ(weather->snowParticles->amount, now.snowfall);
  }
}

}  // namespace
}  // namespace lab
