/*
 * Tests how sounds are posted by name, id or reference, and how the result sounds. PostedSounds
 * notes which events arrive, while SoundRecording keeps what is heard, from which Excerpt measures
 * a stretch of seconds. The last test measures the baked clips themselves, without posting
 * anything.
 */
#include "game/foundation/audio/sound_wrapper.h"

#include "engine/audio/sound_library.h"
#include "engine/audio/sound_output.h"
#include "engine/input/input_event.h"
#include "game/foundation/audio/sound_event_array.h"
#include "game/foundation/audio/sound_id.h"
#include "support/engine_test.h"
#include "support/posted_sounds.h"
#include "support/sound_measures.h"

namespace skerwind {
namespace {

using test::Excerpt;
using testing::ElementsAre;
using SoundPosting = test::EngineTest;

// No PostedSounds exists here, so posting reports false instead of throwing. An id can still be
// initialized, but the empty reference cannot.
TEST_F(SoundPosting, IsAQuietFailureWithoutASoundManager) {
  EXPECT_FALSE(SoundWrapper::PostEvent("UI/Popup"));
  EXPECT_FALSE(SoundWrapper::PostEvent(SoundID::uiBack, SoundAction::Stop));
  EXPECT_FALSE(SoundWrapper::SetParameter("Mus/Menu", "ExitGame", 1));
  EXPECT_TRUE(SoundID::uiBack.ForceInit());
  EXPECT_FALSE(SoundEventReference::none.ForceInit());
}

TEST_F(SoundPosting, ReachesTheSameEventByNameIdAndReference) {
  test::PostedSounds posted;
  const Ref<SceneObject> house = SceneObject::Create("House");
  // The pattern is filled with the numbers 1 to 3, so index 2 is Coin03 and index 3 is out of
  // range.
  const SoundEventArray coins("UI/InGame/Coin{0:00}", 1, 3);
  EXPECT_TRUE(SoundWrapper::PostEvent("UI/InGame/Coin03"));
  EXPECT_TRUE(SoundWrapper::PostEvent(coins[2], house));
  EXPECT_TRUE(
      SoundWrapper::PostEvent(SoundEventReference("UI/InGame/Coin03"), SoundAction::Stop, house));
  EXPECT_FALSE(SoundWrapper::PostEvent(SoundEventReference::none));
  // Three entries for four posts: the empty reference leaves no trace.
  EXPECT_THAT(posted.Take(),
              ElementsAre("UI/InGame/Coin03", "UI/InGame/Coin03", "Stop UI/InGame/Coin03"));
  EXPECT_EQ(posted.lastEmitter, house);
  EXPECT_EQ(std::distance(coins.begin(), coins.end()), coins.Length());
  EXPECT_THROW(coins[3], std::out_of_range);
}

TEST_F(SoundPosting, ClicksForTheControllerUsedLast) {
  EXPECT_EQ(SoundID::UiButtonClick().Name(), "UI/ButtonClick");
  PostInput(KeyEvent{KeyCode::Space, true});
  // The frame lets the posted key be taken in before the name is asked for again.
  RunFrames();
  EXPECT_EQ(SoundID::UiButtonClick().Name(), "UI/ButtonClickGamepad");
}

TEST_F(SoundPosting, TheMenuMusicIsHeardBelowAClickAndFadesForTheExit) {
  test::PostedSounds posted;
  const SoundRecording recording;
  SoundWrapper::PostEvent("Mus/Menu");
  RunFor(3);
  SoundWrapper::PostEvent("Mus/Menu", SoundAction::SetParameter, {"ExitGame", 0});
  RunFor(1);
  SoundWrapper::PostEvent(SoundID::uiButtonClickMouse);
  RunFor(0.5f);
  // On the recording the music starts at 0 s, ExitGame is set at 3 s and the click comes at 4 s.
  // The excerpts leave gaps after the changes so that fades do not blur the levels.
  const float music = Excerpt(recording.Heard(), 1, 3).Level();
  EXPECT_NEAR(music, -26, 4);
  EXPECT_LT(Excerpt(recording.Heard(), 3.2f, 3.9f).Peak(), -75);
  EXPECT_GT(Excerpt(recording.Heard(), 4, 4.04f).Level(), music);
}

TEST_F(SoundPosting, NoBakedClipClipsOrBeginsOrEndsWithAClick) {
  // With an empty library the loop below would pass without checking a clip.
  ASSERT_FALSE(SoundLibrary::All().empty());
  for (const auto& event : SoundLibrary::All()) {
    for (const SoundEvent::Clip& clip : event->clips) {
      SCOPED_TRACE(clip.file);
      const Excerpt sound(Wave::Load(clip.file));
      EXPECT_THAT(sound.Peak(), testing::AllOf(testing::Lt(-1), testing::Gt(-35)));
      // A loop jumps from its last sample to its first, so that step may be no larger than the
      // largest one inside the clip. Other clips must begin and end at almost the same value.
      const float seam = std::abs(sound.samples.front() - sound.samples.back());
      EXPECT_LE(seam, event->loop ? sound.LargestJump() : 0.002f);
    }
  }
}

}  // namespace
}  // namespace skerwind
