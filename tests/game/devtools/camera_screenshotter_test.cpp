#include "game/devtools/camera_screenshotter.h"

#include <gtest/gtest.h>

#include "engine/gfx/render_texture.h"
#include "engine/gfx/texture.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/world/camera/level_camera.h"
#include "lab/campaign_start.h"
#include "lab/game_session.h"

namespace skerwind {
namespace {

using namespace engine;

TEST(CameraScreenshotter, DrawsAtTwiceThePowerOfTwoAndReadsTheShotFromTheMiddle) {
  // Worked by hand: 3000 x 2000 rounds up to 4096 x 2048 and is drawn into 8192 x 4096, the
  // camera at (8192 / 2 - 3000, 4096 / 2 - 2000) over 6000 x 4000; the halved picture is read
  // from ((4096 - 3000) / 2, (2048 - 2000) / 2).
  const struct {
    int width, height;
    Vec2Int powerOfTwo, renderSize;
    Rect cameraArea, readArea;
  } cases[] = {
      {3000, 2000, {4096, 2048}, {8192, 4096}, {1096, 48, 6000, 4000}, {548, 24, 3000, 2000}},
      {4096, 4096, {4096, 4096}, {8192, 8192}, {0, 0, 8192, 8192}, {0, 0, 4096, 4096}},
      {2048, 2048, {2048, 2048}, {4096, 4096}, {0, 0, 4096, 4096}, {0, 0, 2048, 2048}},
      {1, 3, {1, 4}, {2, 8}, {0, 1, 2, 6}, {0, 0, 1, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const CameraScreenshotter::Plan plan = CameraScreenshotter::PlanFor(c.width, c.height);
    EXPECT_EQ(plan.powerOfTwo, c.powerOfTwo);
    EXPECT_EQ(plan.renderSize, c.renderSize);
    EXPECT_EQ(plan.cameraArea, c.cameraArea);
    EXPECT_EQ(plan.readArea, c.readArea);
  }
}

TEST(CameraScreenshotter, RefusesShotsWithoutPicturesOrBeyondTheDevice) {
  const struct {
    int width, height, largestTexture;
    bool refused;
  } cases[] = {
      {4096, 4096, 16384, false}, {8192, 100, 16384, false},  // drawn at 16384
      {8193, 100, 16384, true},                               // would need 32768
      {4096, 4096, 8192, false},  {4097, 10, 8192, true},     //
      {0, 10, 16384, true},       {10, -5, 16384, true},      //
      {1 << 30, 1, 0, true},      {5000, 5000, 0, false},     // no device knows no limit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " on " << c.largestTexture);
    EXPECT_EQ(CameraScreenshotter::RefusalOf(c.width, c.height, c.largestTexture).has_value(),
              c.refused);
  }
}

TEST(CameraScreenshotter, InADeveloperLevelKeepsItsTargetsWhileTheSizeStays) {
  lab::GameSession session({}, lab::GameSession::Drawing::On);
  lab::StartCampaign(session, {.seed = 7, .arguments = {"--dev"}});
  session.Until("the level", [] {
    const Ref<IslandGameplayManager> manager = IslandGameplayManager::Instance();
    return manager && manager->island();
  });
  using Shots = CameraScreenshotter::Console;
  const Ref<CameraScreenshotter> shooter = CameraScreenshotter::Instance();
  ASSERT_TRUE(shooter && shooter->isDebug);
  Shots::SetAaFactor(0.5f);
  EXPECT_EQ(Shots::AaFactor(), 1);  // so "_AAFactor" is 0 while drawing

  const struct {
    int width, height, index;
    std::string target;
  } shots[] = {
      {64, 32, 1, "RenderTex 0"},  {64, 32, 1, "RenderTex 0"},   // the same pair again
      {60, 30, 1, "RenderTex 0"},                                // the same powers of two
      {100, 32, 2, "RenderTex 1"}, {100, 32, 2, "RenderTex 1"},  //
  };
  for (const auto& shot : shots) {
    SCOPED_TRACE(testing::Message() << shot.width << " x " << shot.height);
    Shots::SetWidth(shot.width);
    Shots::SetHeight(shot.height);
    shooter->Screenshot();
    ASSERT_TRUE(shooter->ScreenshotTexture());
    EXPECT_EQ(shooter->ScreenshotTexture()->Size(), Vec2Int(shot.width, shot.height));
    EXPECT_EQ(shooter->RenderTexIndex(), shot.index);
    EXPECT_EQ(shooter->RenderTex()->Name(), shot.target);
  }

  // A reference camera's own size is the one judged: it stands in for a refused one.
  Shots::SetWidth(0);
  shooter->referenceCamera = LevelCamera::Instance()->CameraRef();
  shooter->Screenshot();
  EXPECT_EQ(Shots::Width(), shooter->referenceCamera->PixelWidth());
  EXPECT_EQ(shooter->ScreenshotTexture()->Size().x, Shots::Width());

  // A stored size that would pass, but a reference camera whose own is refused, after an earlier
  // shot: the console neither takes it nor saves the old picture as a new one.
  Shots::SetWidth(64);
  Shots::SetHeight(32);
  const Rect viewport = shooter->referenceCamera->viewport;
  shooter->referenceCamera->viewport = {0, 0, 0, 1};
  const std::string answer = Shots::Screenshot();
  shooter->referenceCamera->viewport = viewport;
  EXPECT_NE(answer.find("nothing was taken"), std::string::npos) << answer;
  EXPECT_EQ(answer.find("Saved"), std::string::npos) << answer;
  EXPECT_EQ(session.Finish(), 0);
}

}  // namespace
}  // namespace skerwind
