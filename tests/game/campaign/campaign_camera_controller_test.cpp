#include "game/campaign/map/campaign_camera_controller.h"

#include <gmock/gmock.h>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/gfx/camera.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/level_node.h"
#include "game/foundation/math/camera_extensions.h"
#include "game/profile/records/campaign_save.h"
#include "lab/campaigns.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

/// A map camera over no campaign, scrolling between 0 and 1000.
class CampaignCameraTest : public test::EngineTest {
 protected:
  CampaignCameraTest() {
    controller = Make<CampaignCameraController>();
    const Ref<SceneObject> root = SceneObject::Create("Camera Root", controller->transform);
    camera = SceneObject::Create("Camera", root->transform)->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 40;
    controller->cameraRoot = root->transform;
    controller->cameraRef = camera;
    controller->SetScrollTargets(0, 1000);
    controller->SnapTo(100);
    h = GetOrthoHalfWidth(*camera);
  }

  Ref<CampaignCameraController> controller;
  Ref<Camera> camera;
  float h = 0;
};

TEST_F(CampaignCameraTest, ASeekStartsOnlyForAPlaceOutsideTheMiddleOfTheView) {
  const struct {
    float first;  // In half view widths from the camera; NaN for no seek before.
    float second;
    bool force;
    bool seeks;
    float target;  // From the camera, in half view widths.
  } cases[] = {
      {NAN, 0.2f, false, false, 0},
      {NAN, 0.2f, true, true, 0.2f - 0.025f},
      {NAN, -0.5f, false, true, -0.5f + 0.025f},
      // Towards where a running seek heads, however near.
      {2, 0.1f, false, true, 0.1f - 0.025f},
      // Against it, the near place is left alone and the running seek goes on.
      {2, -0.1f, false, true, 2 - 0.025f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " then " << c.second << " force " << c.force);
    controller->SnapTo(100);
    if (!std::isnan(c.first)) controller->SeekTo(100 + c.first * h, false);
    controller->SeekTo(100 + c.second * h, c.force);
    EXPECT_EQ(controller->IsSeeking(), c.seeks);
    if (c.seeks) EXPECT_NEAR(controller->SeekTarget(), 100 + c.target * h, 1e-3f);
  }
}

TEST_F(CampaignCameraTest, ASeekIsHeldInsideTheLimitsAndEndsExactlyOnItsTarget) {
  controller->SeekTo(5000, false);
  EXPECT_EQ(controller->SeekTarget(), 1000);
  float last = controller->CurrentPosition();
  int frames = 0;
  while (controller->IsSeeking() && frames < 600) {
    RunFrames();
    ++frames;
    // Never faster than its speed limit over its least speed, and always on towards the target.
    EXPECT_LE(controller->CurrentPosition() - last,
              (controller->maxSeekSpeed + controller->minSeekSpeed) * kFrame + 1e-3f);
    EXPECT_GT(controller->CurrentPosition(), last);
    last = controller->CurrentPosition();
  }
  EXPECT_FALSE(controller->IsSeeking());
  EXPECT_EQ(controller->CurrentPosition(), 1000);
  EXPECT_GT(frames, 900 / ((controller->maxSeekSpeed + controller->minSeekSpeed) * kFrame) - 1);
}

TEST_F(CampaignCameraTest, AQuickReleaseFlingsAndTheFlingDiesAway) {
  const struct {
    float pixelsAFrame;
    float pause;  // Seconds between the last drag step and the release.
    float fling;  // Units a second at release, worked out below.
  } cases[] = {
      {2, 0.1f, 0},      // The speed of the drag, times 0.85.
      {400, 0.1f, 187},  // Limited to 220, times 0.85.
      {2, 0.2f, 0},      // Held still too long: no fling.
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pixelsAFrame << " px, pause " << c.pause);
    controller->SnapTo(500);
    controller->OnDragStart(PointerButton::Left);
    for (int i = 0; i < 10; ++i) {
      RunFrames();
      controller->OnDrag(PointerButton::Left, Vec2(-c.pixelsAFrame, 0));
    }
    const float unitsAFrame = c.pixelsAFrame * camera->orthographicSize * 2 / camera->PixelHeight();
    EXPECT_NEAR(controller->CurrentPosition(), 500 + 10 * unitsAFrame, 1e-2f);
    const float speed = unitsAFrame / kFrame;
    EXPECT_NEAR(controller->Velocity().x, speed, speed * 0.01f);
    RunFor(c.pause);
    const float before = controller->CurrentPosition();
    controller->OnDragEnd(PointerButton::Left);
    const float fling = c.pause > controller->dragReleaseThresholdTime ? 0
                        : c.fling > 0                                  ? c.fling
                                                                       : 0.85f * speed;
    EXPECT_NEAR(controller->Velocity().x, fling, 0.01f * fling + 1e-4f);
    RunFor(2);
    // It loses 15 % a fixed step, so it drifts a little over 0.14 s of its first speed.
    EXPECT_NEAR(controller->CurrentPosition() - before, fling * 0.02f * 0.85f / 0.15f,
                0.2f * fling * 0.02f / 0.15f + 1e-3f);
    EXPECT_LT(std::abs(controller->Velocity().x), 1e-3f);
  }
}

TEST_F(CampaignCameraTest, APressOnTheBackgroundStopsTheMapAndItsClickIsReported) {
  int clicks = 0;
  controller->onBackgroundClick.Add([&] { ++clicks; });
  controller->OnGameAwake();
  controller->SeekTo(900, true);
  auto& listener =
      const_cast<CampaignCameraController::ClickListener&>(controller->GetClickListener());
  listener.OnButtonDown(PointerButton::Left, {});
  EXPECT_FALSE(controller->IsSeeking());
  listener.OnButtonUp(PointerButton::Left, {});
  EXPECT_EQ(clicks, 1);
}

/// The limits over a campaign built as a new game builds it.
class CampaignCameraLimitsTest : public CampaignCameraTest {
 protected:
  CampaignCameraLimitsTest() {
    maker.Make(5, Difficulty::Normal);
    campaign = CampaignManager::Instance()->GetCampaign();
    controller->OnNewCampaign(*CampaignManager::Instance(), *campaign);
  }

  float X(const Ref<LevelNode>& level) const { return level->transform->Position().x; }

  lab::CampaignMaker maker;
  Ref<Campaign> campaign;
};

TEST_F(CampaignCameraLimitsTest, TheLimitsFollowTheVisibleLevelsTheFrontierAndTheWin) {
  float leftmost = kInfinity;
  float rightmost = -kInfinity;
  bool onFrontier = false;
  for (const Ref<LevelNode>& level : campaign->levels) {
    onFrontier |= level->FrontierDepth() == campaign->CampaignSave()->vikingFrontierPosition;
    if (!level->ShouldBeVisible()) continue;
    leftmost = std::min(leftmost, X(level));
    rightmost = std::max(rightmost, X(level));
  }
  // A new campaign: the raiders stand behind every level.
  ASSERT_FALSE(onFrontier);
  EXPECT_FLOAT_EQ(controller->ScrollTargetMin(), h + std::min(leftmost, 0.0f) - 60);
  EXPECT_FLOAT_EQ(controller->ScrollTargetMax(),
                  std::max(controller->ScrollTargetMin() + 25, rightmost + 20 - h));
  EXPECT_FLOAT_EQ(controller->CampaignScrollMin(), X(campaign->StartLevel()) - h);

  float left = 0;
  float right = 0;
  controller->onLimitsUpdated.Add([&](float l, float r) {
    left = l;
    right = r;
  });
  campaign->CampaignSave()->gameOverReason = GameOverReason::Won;
  controller->UpdateLimits();
  EXPECT_FLOAT_EQ(controller->ScrollTargetMax(), X(campaign->EndLevel()));
  EXPECT_FLOAT_EQ(left, controller->ScrollTargetMin() - h);
  EXPECT_FLOAT_EQ(right, X(campaign->EndLevel()) + h);
}

TEST_F(CampaignCameraLimitsTest, TheCameraIsHeldInsideTheLimitsOnlyWhileACampaignIsBound) {
  RunFrames();
  controller->SnapTo(-5000);
  EXPECT_FLOAT_EQ(controller->CurrentPosition(), controller->ScrollTargetMin());
  controller->OnCampaignExit(*CampaignManager::Instance(), *campaign);
  controller->SnapTo(-5000);
  EXPECT_FLOAT_EQ(controller->CurrentPosition(), -5000);
}

}  // namespace
}  // namespace skerwind
