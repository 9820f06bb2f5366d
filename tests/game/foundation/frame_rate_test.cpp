/*
 * Feeds a frame rate label known frame lengths while the time scale is zero, so the readout has to
 * work from unscaled time.
 */
#include "game/foundation/debug/frame_rate.h"

#include "engine/canvas/text/text.h"
#include "engine/core/time.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

class FrameRateLabel : public test::EngineTest {};

TEST_F(FrameRateLabel, IsSteadyAndTrueWhileTheGameIsPaused) {
  const Ref<SceneObject> object = SceneObject::Create();
  const Ref<Text> label = object->AddComponent<Text>();
  object->AddComponent<FrameRate>()->text = label;
  Time::SetScale(0);
  RunFrames(1, 1 / 30.0f);
  EXPECT_EQ(label->GetText(), "30.00");
  // One slow frame at 5 per second pulls the reading from 30 to 15 and not to 5, because it is
  // smoothed.
  RunFrames(1, 1 / 5.0f);
  EXPECT_EQ(label->GetText(), "15.00");
}

}  // namespace
}  // namespace skerwind
