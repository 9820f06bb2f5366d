/*
 * Checks colour parsing, conversion and rounding, and the blending of gradients.
 */
#include "engine/math/gradient.h"
#include "support/near.h"

namespace engine {
namespace {

TEST(Color, SurvivesTextHsvAndLinearLight) {
  for (const char* text : {"#2F5D62FF", "#A5402D80", "#7E9B4EFF", "#A52D40FF", "#808080FF"}) {
    const Color color = ParseColor(text).value();
    const Vec3 hsv = color.ToHsv();
    // HSV has no alpha, so it is passed along separately. The last colour is a grey, which has no
    // hue of its own.
    EXPECT_EQ("#" + ToHexRgba(Color::FromHsv(hsv.x, hsv.y, hsv.z, color.a).Linear().Gamma()), text);
  }
  EXPECT_EQ(ParseColor("#00ff00"), kGreen);
  EXPECT_TRUE(Same(Color::FromHsv(2 / 3.0f, 1, 1), kBlue));
  // A sign is refused too, though common number parsers accept one.
  for (const char* bad : {"", "00FF00", "#00FF0", "#00FG00", "#-0FF00"})
    EXPECT_FALSE(ParseColor(bad)) << bad;
}

TEST(Color, BytesAreClampedAndRounded) {
  // 0.999 * 255 is about 254.7, which rounds to 255 where truncation would give 254; NaN becomes
  // 0.
  EXPECT_EQ(Color32(Color(0.999f, -1, 2, kNaN)), Color32(255, 0, 255, 0));
}

TEST(Gradient, BlendsColourAndAlphaOnTheirOwnKeys) {
  const Gradient gradient{{{0, kRed}, {0.5f, kBlue}}, {{0, 1}, {1, 0}}};
  // Halfway from red at 0 to blue at 0.5, but only a quarter along the alpha keys, hence 0.75.
  EXPECT_EQ(gradient.Evaluate(0.25f), Color(0.5f, 0, 0.5f, 0.75f));
  EXPECT_EQ(gradient.Evaluate(-1), kRed);
  EXPECT_EQ(gradient.Evaluate(2), kBlue.WithAlpha(0));
  EXPECT_EQ(Gradient().Evaluate(0), kWhite);
}

}  // namespace
}  // namespace engine
