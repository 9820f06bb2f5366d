/*
 * Checks the frame rates and seed line of a corner display, and the on/off choices that it and a
 * phone guide keep in the preferences. The rate and text tests call static functions with plain
 * values and need no scene. The DebugOverlays tests build objects, set them up through
 * OnGameAwake, and compare the switches with what the preferences hold.
 */
#include "game/devtools/debug_display.h"

#include <gtest/gtest.h>

#include "engine/canvas/text/text.h"
#include "engine/core/lifetime.h"
#include "engine/core/scene_object.h"
#include "engine/host/file_system.h"
#include "engine/host/preferences.h"
#include "support/engine_test.h"
#include "support/temporary_folder.h"

namespace skerwind {
namespace {

using namespace engine;

TEST(DebugDisplay, ShowsTheRawAndSmoothedRates) {
  // Worked by hand: smoothed = 0.05 dt + 0.95 previous, both rates rounded.
  const struct {
    // Both are frame times in seconds. Times are blended, not rates: a frame of 0.1 s after 1/60 s
    // gives 0.0208333 s, shown as 48, where blending 10 and 60 directly would give 57.5.
    float deltaTime, previous;
    int raw, smoothed;
  } cases[] = {
      {1 / 60.0f, 1 / 60.0f, 60, 60},    // steady 60: white
      {1 / 58.0f, 1 / 58.0f, 58, 58},    // steady 58: red
      {1 / 59.0f, 1 / 59.0f, 59, 59},    //
      {0.1f, 1 / 60.0f, 10, 48},         // 0.005 + 0.0158333 = 0.0208333 s
      {1 / 120.0f, 1 / 60.0f, 120, 62},  // 0.0004167 + 0.0158333 = 0.01625 s: 61.5
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deltaTime);
    const DebugDisplay::Rates rates = DebugDisplay::RatesOf(c.deltaTime, c.previous);
    EXPECT_EQ(rates.raw, c.raw);
    EXPECT_EQ(rates.smoothed, c.smoothed);
  }
}

TEST(DebugDisplay, WritesTheSeedTextWithThePicturesSettings) {
  const struct {
    // The seed appears as eight upper-case hexadecimal digits and again in decimal, so -1 fills
    // all 32 bits as 0xFFFFFFFF and 7 is padded with zeros.
    int seed, samples;
    float scale;
    bool lowEnd;
    const char* text;
  } cases[] = {
      {-1, 0, 1, false, "Campaign Seed: 0xFFFFFFFF (-1) MS0 SCALE1 DEV:HI"},  // no campaign yet
      {7, 0, 0.5f, true, "Campaign Seed: 0x00000007 (7) MS0 SCALE0.5 DEV:LO"},
      {305419896, 8, 0.75f, false, "Campaign Seed: 0x12345678 (305419896) MS8 SCALE0.75 DEV:HI"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DebugDisplay::SeedText(c.seed, c.samples, c.scale, c.lowEnd), c.text);
}

class DebugOverlays : public test::EngineTest {
 protected:
  // The folder member already exists when this body runs, and the destructor body clears the path
  // before that member goes away, so the file system does not keep the path of a folder whose
  // owner is gone.
  DebugOverlays() { FileSystem::SetPersistentFolder(folder.Path()); }
  ~DebugOverlays() override { FileSystem::SetPersistentFolder({}); }

  /// A display as the scene holds it, its texts and frame on, set up as a scene comes in.
  Ref<DebugDisplay> MakeDisplay() {
    const Ref<DebugDisplay> display = Make<DebugDisplay>();
    display->textRoot = SceneObject::Create("Corner Text", display->transform);
    display->safeArea = SceneObject::Create("Safe Area", display->transform);
    display->seedText = Make<Text>(display->textRoot->transform);
    // The tests expect the seed text to be filled in once this returns, so the objects are
    // assigned first.
    display->OnGameAwake();
    return display;
  }

  test::TemporaryFolder folder;
};

TEST_F(DebugOverlays, StartOffAndStayAsTheyWereLeftAcrossARestart) {
  Ref<DebugDisplay> display = MakeDisplay();
  EXPECT_FALSE(DebugDisplay::Enabled());
  EXPECT_FALSE(DebugDisplay::ShowSafeArea());
  EXPECT_EQ(display->seedText->GetText(), "Campaign Seed: 0xFFFFFFFF (-1) MS0 SCALE1 DEV:HI");

  DebugDisplay::SetEnabled(true);
  DebugDisplay::SetShowSafeArea(true);
  EXPECT_TRUE(DebugDisplay::Enabled());
  DestroyNow(display->sceneObject);

  // A run elsewhere, then this data folder again: the file is read afresh.
  test::TemporaryFolder other;
  // Reading 0 under the other folder and 1 after coming back shows that the choice is stored with
  // the data folder, not just held in memory.
  FileSystem::SetPersistentFolder(other.Path());
  EXPECT_EQ(Preferences::GetInt(DebugDisplay::kEnabledKey), 0);
  FileSystem::SetPersistentFolder(folder.Path());
  EXPECT_EQ(Preferences::GetInt(DebugDisplay::kEnabledKey), 1);

  display = MakeDisplay();
  EXPECT_TRUE(DebugDisplay::Enabled());
  EXPECT_TRUE(DebugDisplay::ShowSafeArea());
  DebugDisplay::Toggle();
  EXPECT_FALSE(DebugDisplay::Enabled());
  // Switched on again so that the reset below has a stored choice to remove.
  DebugDisplay::SetEnabled(true);
  DebugDisplay::ResetPlayerPrefs();
  EXPECT_FALSE(Preferences::HasKey(DebugDisplay::kEnabledKey));
  EXPECT_FALSE(Preferences::HasKey(DebugDisplay::kSafeAreaKey));
}

TEST_F(DebugOverlays, ThePhoneGuideShowsTheNotchOnTheSideItIsHeld) {
  const Ref<IPhoneScreenGuide> guide = Make<IPhoneScreenGuide>();
  guide->leftNotch = SceneObject::Create("Left", guide->transform);
  guide->rightNotch = SceneObject::Create("Right", guide->transform);
  guide->OnGameAwake();
  EXPECT_FALSE(guide->sceneObject->IsActiveSelf());  // off without a stored choice

  guide->OnChange({}, DeviceOrientation::LandscapeLeft);
  EXPECT_TRUE(guide->leftNotch->IsActiveSelf());
  EXPECT_FALSE(guide->rightNotch->IsActiveSelf());
  guide->OnChange({}, DeviceOrientation::LandscapeRight);
  EXPECT_FALSE(guide->leftNotch->IsActiveSelf());
  EXPECT_TRUE(guide->rightNotch->IsActiveSelf());
  guide->SwapNotch_Impl();
  EXPECT_TRUE(guide->leftNotch->IsActiveSelf());
  EXPECT_FALSE(guide->rightNotch->IsActiveSelf());

  // The static call reaches the guide even while its object is switched off, and stores the choice
  // as 1.
  IPhoneScreenGuide::SetVisible(true);
  EXPECT_TRUE(guide->sceneObject->IsActiveSelf());
  EXPECT_EQ(Preferences::GetInt(IPhoneScreenGuide::kVisibleKey), 1);
}

}  // namespace
}  // namespace skerwind
