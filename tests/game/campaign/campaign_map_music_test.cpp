#include "game/campaign/map/campaign_map_music.h"

#include <gmock/gmock.h>

#include <climits>

#include "engine/audio/sound_library.h"
#include "engine/audio/sound_manager.h"
#include "engine/audio/sound_output.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/profile/records/campaign_save.h"
#include "lab/campaigns.h"
#include "support/engine_test.h"
#include "support/posted_sounds.h"
#include "support/sound_measures.h"

namespace skerwind {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The map's music over a campaign built as a new game builds it.
class CampaignMapMusicTest : public test::EngineTest {
 protected:
  CampaignMapMusicTest() {
    maker.Make(5, Difficulty::Normal);
    campaign = CampaignManager::Instance()->GetCampaign();
    // A commander who can still fight this turn.
    campaign->heroesAvaliable->SetActive(true);
    music = Make<CampaignMapMusic>();
    music->sceneObject->SetActive(false);
    music->OnNewCampaign(*CampaignManager::Instance(), *campaign);
    sounds.Take();
  }
  ~CampaignMapMusicTest() override { LevelNode::allowLockedLevels = false; }

  float Sent(const char* event, const char* parameter) const {
    return sounds.manager->GetParameter(SoundLibrary::IdOf(event), parameter);
  }

  /// The deepest frontier depth of the levels that can be played now.
  int DeepestAvailable() const {
    int deepest = INT_MIN;
    for (const Ref<LevelNode>& level : campaign->levels)
      if (level->IsAvailable()) deepest = std::max(deepest, level->FrontierDepth());
    return deepest;
  }

  lab::CampaignMaker maker;
  test::PostedSounds sounds;
  Ref<Campaign> campaign;
  Ref<CampaignMapMusic> music;
};

TEST_F(CampaignMapMusicTest, EnteringTheMapStartsTheLayersAndTheThemeOfTheMoment) {
  music->sceneObject->SetActive(true);
  EXPECT_THAT(sounds.Take(), ElementsAre("Mus/CampaignmapLate", "Mus/MapEnemyClose", "Mus/Ahead",
                                         "Stop Mus/MenuOutOfMoves", "Stop Mus/LastWorldCampaign",
                                         "Mus/Campaignmap"));
  RunFrames(3);
  EXPECT_THAT(sounds.Take(), IsEmpty());

  // The end level open: its theme at once, and the neutral one stops.
  music->sceneObject->SetActive(false);
  sounds.Take();
  LevelNode::allowLockedLevels = true;
  music->sceneObject->SetActive(true);
  EXPECT_THAT(sounds.Take(), ElementsAre("Mus/CampaignmapLate", "Mus/MapEnemyClose", "Mus/Ahead",
                                         "Stop Mus/MenuOutOfMoves", "Mus/LastWorldCampaign",
                                         "Stop Mus/Campaignmap"));
}

TEST_F(CampaignMapMusicTest, TheParametersFollowHowFarAheadOfTheRaidersThePlayerIs) {
  // Targets from the lists by index, the last entry past their end.
  const struct {
    int ahead;
    float intensity, proximity, distance;
  } cases[] = {{0, 0.2f, 1, 0}, {1, 0.8f, 0.5f, 0}, {2, 1, 0, 0}, {3, 1, 0, 0.5f}, {7, 1, 0, 1}};
  const int deepest = DeepestAvailable();
  int least = INT_MAX;
  for (const Ref<LevelNode>& level : campaign->levels)
    if (level->IsAvailable()) least = std::min(least, int{level->LevelStateRecord()->stepsFromEnd});
  const float progress =
      1 - static_cast<float>(least) / campaign->StartLevel()->LevelStateRecord()->stepsFromEnd;
  music->sceneObject->SetActive(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ahead << " depths ahead");
    campaign->CampaignSave()->vikingFrontierPosition = deepest - c.ahead;
    RunFor(1);
    EXPECT_FLOAT_EQ(Sent("Mus/Campaignmap", "Intensity"), c.intensity);
    EXPECT_FLOAT_EQ(Sent("Mus/MapEnemyClose", "Proximity"), c.proximity);
    EXPECT_FLOAT_EQ(Sent("Mus/Ahead", "Distance"), c.distance);
    EXPECT_FLOAT_EQ(Sent("Mus/CampaignmapLate", "Progress"), progress);
    EXPECT_FLOAT_EQ(music->SentIntensity(), c.intensity);
  }
  // With no commander left this turn, the neutral theme gives way and falls silent.
  campaign->heroesAvaliable->SetActive(false);
  music->Update();
  EXPECT_THAT(sounds.Take(), testing::Contains("Mus/MenuOutOfMoves"));
  RunFor(1);
  EXPECT_FLOAT_EQ(Sent("Mus/Campaignmap", "Intensity"), 0);
}

TEST_F(CampaignMapMusicTest, AParameterCrossesItsRangeInHalfASecondAtAnyFrameRate) {
  campaign->CampaignSave()->vikingFrontierPosition = DeepestAvailable() - 7;
  for (const float frame : {1 / 60.0f, 1 / 10.0f}) {
    SCOPED_TRACE(frame);
    music->sceneObject->SetActive(true);
    // Sent values start from nothing, so the first frame sends 0 and the rise begins.
    const int frames = static_cast<int>(std::round(0.5f / frame));
    RunFrames(frames - 1, frame);
    EXPECT_LT(Sent("Mus/Ahead", "Distance"), 1);
    RunFrames(2, frame);
    EXPECT_FLOAT_EQ(Sent("Mus/Ahead", "Distance"), 1);
    music->sceneObject->SetActive(false);
    EXPECT_EQ(music->SentDistance(), -1);
  }
}

TEST_F(CampaignMapMusicTest, AGameOverEndsTheMapMusicAndOnlyALossPlaysItsOwn) {
  for (const GameOverReason reason : {GameOverReason::Won, GameOverReason::AllDead}) {
    SCOPED_TRACE(static_cast<int>(reason));
    music->OnNewCampaign(*CampaignManager::Instance(), *campaign);
    music->sceneObject->SetActive(true);
    sounds.Take();
    music->OnGameOver(reason);
    std::vector<std::string> posted = sounds.Take();
    const bool plays = std::ranges::count(posted, "Mus/GameOver") == 1;
    EXPECT_EQ(plays, reason != GameOverReason::Won);
    std::erase(posted, "Mus/GameOver");
    EXPECT_THAT(posted, testing::Each(testing::StartsWith("Stop ")));
    EXPECT_EQ(posted.size(), 7u);
    // Nothing more until the next campaign, even on a new entry.
    RunFrames(3);
    music->sceneObject->SetActive(false);
    music->sceneObject->SetActive(true);
    posted = sounds.Take();
    EXPECT_THAT(posted, testing::Each(testing::StartsWith("Stop ")));
    music->sceneObject->SetActive(false);
  }
}

TEST_F(CampaignMapMusicTest, WithoutACampaignTheMusicIsSilentAndEntersOnceOneIsBound) {
  music->OnCampaignExit(*CampaignManager::Instance(), *campaign);
  music->sceneObject->SetActive(true);
  RunFrames(5);
  EXPECT_THAT(sounds.Take(), IsEmpty());
  EXPECT_THAT(TakeErrors(), IsEmpty());
  // The map comes on with the campaign state, before the campaign is told to it.
  music->OnNewCampaign(*CampaignManager::Instance(), *campaign);
  RunFrames();
  EXPECT_THAT(sounds.Take(), testing::IsSupersetOf({"Mus/CampaignmapLate", "Mus/Campaignmap"}));
}

TEST_F(CampaignMapMusicTest, TheLoopbackDeviceHearsTheThemesSwitchWithTheCampaign) {
  // What reaches the speakers, through the mixing library's loopback device.
  const SoundRecording recording;
  campaign->CampaignSave()->vikingFrontierPosition = DeepestAvailable() - 1;
  const auto playing = [&](const char* event) {
    return sounds.manager->IsPlaying(SoundLibrary::IdOf(event));
  };
  const std::vector<std::string> themes = {"Mus/Campaignmap", "Mus/MenuOutOfMoves",
                                           "Mus/LastWorldCampaign", "Mus/GameOver"};
  const std::vector<std::string> layers = {"Mus/CampaignmapLate", "Mus/MapEnemyClose", "Mus/Ahead"};
  // The moments of the score, each held long enough for the last theme to fade.
  const struct {
    const char* moment;
    std::function<void()> bring;
    const char* theme;  ///< The one theme that plays; none once the campaign is won.
    bool layersPlay;
  } moments[] = {
      {"neutral", [&] { music->sceneObject->SetActive(true); }, "Mus/Campaignmap", true},
      {"out of moves", [&] { campaign->heroesAvaliable->SetActive(false); }, "Mus/MenuOutOfMoves",
       true},
      {"final level", [&] { LevelNode::allowLockedLevels = true; }, "Mus/LastWorldCampaign", true},
      {"game over", [&] { music->OnGameOver(GameOverReason::VikingFrontier); }, "Mus/GameOver",
       false},
      {"won",
       [&] {
         music->OnNewCampaign(*CampaignManager::Instance(), *campaign);
         music->OnGameOver(GameOverReason::Won);
       },
       nullptr, false},
  };
  constexpr float kHeld = 4;
  float heard = 0;
  for (const auto& m : moments) {
    SCOPED_TRACE(m.moment);
    m.bring();
    RunFor(kHeld);
    heard += kHeld;
    for (const std::string& theme : themes)
      EXPECT_EQ(playing(theme.c_str()), m.theme && theme == m.theme) << theme;
    for (const std::string& layer : layers)
      EXPECT_EQ(playing(layer.c_str()), m.layersPlay) << layer;
    // The last second of the moment: music while a theme plays, and silence after a victory.
    const float level = test::Excerpt(recording.Heard(), heard - 1, heard).Level();
    if (m.theme) {
      EXPECT_GT(level, -45);
    } else {
      EXPECT_LT(level, -70);
    }
  }
}

TEST(CampaignMapMusicValues, AListIsReadWithinItsEndsAndAnEmptyOneGivesNothing) {
  const std::vector<float> levels{0.2f, 0.8f, 1};
  EXPECT_EQ(CampaignMapMusic::GetSafeValue(levels, -1), 0.2f);
  EXPECT_EQ(CampaignMapMusic::GetSafeValue(levels, 1), 0.8f);
  EXPECT_EQ(CampaignMapMusic::GetSafeValue(levels, 7), 1);
  EXPECT_EQ(CampaignMapMusic::GetSafeValue({}, 2), 0);
}

}  // namespace
}  // namespace skerwind
