/*
 * Checks how lists of modifiers become global shader values, how an override joins in, and how the
 * global game keyword and cached shader ids behave. Results are read back from the global shader
 * state, and values need a frame to get there, so NextValue runs one before it reads.
 */
#include "engine/gfx/shader_globals.h"
#include "game/render/shader_constants_override.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using Modifier = ShaderConstants::Modifier;

struct ShaderConstantsTest : ::test::EngineTest {
  static float NextValue() {
    RunFrames();
    return ShaderGlobals().GetFloat("_X");
  }

  Ref<ShaderConstants> constants = SceneObject::Create()->AddComponent<ShaderConstants>();
};

TEST_F(ShaderConstantsTest, ComposesModifiersInSortOrderAnewEachFrame) {
  // The fields after the name act as an addend, a factor, an alpha and a sort order. In the first
  // row 0.2 is added first, then a factor of 2 at half alpha gives 0.2 * 1.5 = 0.3; list order
  // would give 0.2. Alphas of 2 and -1 count as 1 and 0, and an empty list leaves the last value
  // standing.
  const struct {
    std::vector<Modifier> modifiers;
    float value;
  } cases[] = {{{{"_X", 0, 2, 0.5f, 1}, {"_X", 0.2f, 1, 1, 0}}, 0.3f},
               {{{"_X", 0.5f, 1, 2}, {"_X", 9, 1, -1}, {"_Y", 9}}, 0.5f},
               {{{"_X", 9}, {"_X", 0.7f, 0, 1, 1}}, 0.7f},
               {{}, 0.7f}};
  for (const auto& c : cases) {
    constants->modifiers.clear();
    for (const Modifier& m : c.modifiers) {
      constants->modifiers.push_back(std::make_shared<Modifier>(m));
    }
    EXPECT_FLOAT_EQ(NextValue(), c.value);
    // A second frame must start afresh: building on 0.3, the first row would reach (0.3 + 0.2) *
    // 1.5 = 0.75.
    EXPECT_FLOAT_EQ(NextValue(), c.value);
  }
}

TEST_F(ShaderConstantsTest, AnOverrideCountsByItsAlphaWhileEnabled) {
  constants->modifiers = {std::make_shared<Modifier>(Modifier{"_X", 1})};
  const auto override = SceneObject::Create()->AddComponent<ShaderConstantsOverride>();
  override->SetEnabled(false);
  override->modifiers = {std::make_shared<Modifier>(Modifier{"_X", 4})};
  override->alpha = 0.5f;
  override->SetEnabled(true);
  // The override adds its 4 at half alpha to the base: 1 + 0.5 * 4 = 3.
  EXPECT_EQ(NextValue(), 3);
  override->SetEnabled(false);
  EXPECT_EQ(NextValue(), 1);
}

TEST_F(ShaderConstantsTest, TheGameKeywordLastsFromSetUpToDestruction) {
  EXPECT_EQ(ShaderGlobals().GetFloat("_WaterLevel"), -0.105f);
  EXPECT_FALSE(GlobalKeywords().Has("_GAME_ON"));
  constants->OnGameAwake();
  EXPECT_TRUE(GlobalKeywords().Has("_GAME_ON"));
  DestroyNow(constants);
  EXPECT_FALSE(GlobalKeywords().Has("_GAME_ON"));
}

TEST(ShaderIdTest, RenamingForgetsTheIdItLookedUp) {
  ShaderId id = ShaderId::mainTexId;
  // This lookup comes before the renaming so that there is an old id to forget.
  EXPECT_EQ(id.Id(), kMainTexId);
  id.SetName("_Color");
  EXPECT_EQ(id.Id(), kColorId);
}

}  // namespace
}  // namespace skerwind
