#include <fmt/format.h>

#include <cmath>

#include "engine/core/transform.h"
#include "engine/gfx/image.h"
#include "game/campaign/screen/campaign_map_game_over_header.h"
#include "game/prelude.h"
#include "support/drawing_test.h"

namespace skerwind {
namespace {

/// An island's name on the map as its node writes it, a tall I whose stem stands in the middle
/// of the screen, over a plain colour that stands for the link bands, raiders and banners that
/// lie under names.
class MapLettering : public ::test::DrawingTest {
 protected:
  MapLettering() { AddCamera(); }

  Color32 StemOver(const std::string& under, float alpha) {
    const Ref<SceneObject> canvas = Spawn(fmt::format(
        "{{components: {{Canvas: }}, children: [{{rect: Fill, components: {{Image: {{color: "
        "\"{}\"}}}}}}, {{rect: Fill, components: {{Text: {{text: I, font: Title, size: 60, "
        "color: [0.937, 0.902, 0.824, {}], material: MapName}}}}}}]}}",
        under, alpha));
    RunFrames();
    const Image seen = Graphics::CaptureScreen();
    Destroy(canvas);
    RunFrames();
    return seen.At(kScreenSide / 2, kScreenSide / 2);
  }
};

// The name's alpha is 0.5 while its island cannot be played and 0.7 when it can. Drawn as plain
// see-through lettering, a white link or a raider under it cut the name in pieces.
TEST_F(MapLettering, ANameIsWholeOverWhatLiesUnderItAndBrighterWhenItsIslandCanBePlayed) {
  const Color32 unavailable = StemOver("#FFFFFF", 0.5f);
  const Color32 available = StemOver("#FFFFFF", 0.7f);
  for (const float alpha : {0.5f, 0.7f}) {
    SCOPED_TRACE(alpha);
    const Color32 overWhite = StemOver("#FFFFFF", alpha), overInk = StemOver("#23262B", alpha);
    EXPECT_NEAR(overWhite.r, overInk.r, 2);
    EXPECT_NEAR(overWhite.g, overInk.g, 2);
    EXPECT_NEAR(overWhite.b, overInk.b, 2);
  }
  EXPECT_GT(available.r, unavailable.r + 30);
  EXPECT_GT(available.r, 220);
  // Below that, as a name fades out, what lies under it comes through.
  EXPECT_EQ(StemOver("#FF0000", 0), Color32(255, 0, 0, 255));
  EXPECT_GT(StemOver("#FF0000", 0.2f).r, 100);
}

/// The share of white light that a colour gives off, as the eye weighs it.
double Luminance(Color32 color) {
  const auto linear = [](std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(color.r) + 0.7152 * linear(color.g) + 0.0722 * linear(color.b);
}

class GameOverVeil : public ::test::DrawingTest {
 protected:
  GameOverVeil() { AddCamera(); }
};

// A lost campaign's statistics stand in light ink on the veil, with no panel of their own, so the
// islands, names and links under the veil must not compete with them: even over the palest thing
// that the map shows, its foam, the lettering stands out at least seven to one.
TEST_F(GameOverVeil, ALostCampaignsLetteringStandsOutOverThePalestMapUnderTheVeil) {
  const Ref<SceneObject> canvas = Spawn(
      "{components: {Canvas: }, children: [{rect: Fill, components: {Image: {color: "
      "\"#F1F4EE\"}}}, {name: Header, extends: CampaignMapGameOverHeader}]}");
  const Ref<CampaignMapGameOverHeader> header =
      canvas->transform->Find("Header")->GetComponent<CampaignMapGameOverHeader>();
  ASSERT_TRUE(header);
  header->Init({});
  header->SetActive(true);
  header->SetDimVisibility(true);
  RunFor(20);
  const Image seen = Graphics::CaptureScreen();
  const double veil = Luminance(seen.At(kScreenSide / 2, kScreenSide / 2));
  const double lettering = Luminance(Color32(0xE9, 0xDC, 0xC4));
  EXPECT_GE((lettering + 0.05) / (veil + 0.05), 7);
  // The map still shows through it.
  EXPECT_GT(seen.At(kScreenSide / 2, kScreenSide / 2).g, 25);
}

}  // namespace
}  // namespace skerwind
