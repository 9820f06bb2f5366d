/*
 * Checks how the list of screen sizes is built, kept up to date and applied. The helper sits on a
 * MultiSelectWidget, fills its values from Screen::display and acts on the index passed to
 * setAction. Screen::display is shared, so the fixture resets it after each test.
 */
#include "game/uikit/widgets/multi_select_widget.h"
#include "game/uikit/widgets/resolution_select_widget_helper.h"
#include "support/canvas_test.h"

namespace skerwind {
namespace {

using testing::ElementsAre;

struct ResolutionSelectTest : test::CanvasTest {
  ~ResolutionSelectTest() override { Screen::display = {}; }
};

TEST_F(ResolutionSelectTest, OffersEachLargeEnoughSizeOnceAndSetsTheScreen) {
  // The height of 699 is dropped and 700 is kept. The two entries of 1280 x 720 differ only in
  // their third number and become one.
  Screen::display.resolutions = {
      {1000, 699}, {1000, 700}, {1280, 720, 50}, {1280, 720, 60}, {1920, 1080}};
  const auto widget = Make<MultiSelectWidget>();
  widget->AddComponent<ResolutionSelectWidgetHelper>()->Setup("");
  EXPECT_THAT(widget->values, ElementsAre("1000 x 700", "1280 x 720", "1920 x 1080"));
  EXPECT_EQ(widget->GetValue(), 1);

  widget->setAction(2);
  // Index 3 is one past the last entry: it logs an error and leaves the size set by index 2.
  widget->setAction(3);
  EXPECT_EQ(Screen::Size(), Vec2Int(1920, 1080));
  EXPECT_THAT(TakeErrors(), ElementsAre("Failed to set resolution #3 ()"));
}

TEST_F(ResolutionSelectTest, AWindowSizedByHandIsOfferedInItsPlace) {
  Screen::display.resolutions = {{1280, 720}, {1920, 1080}};
  // While full screen, a size missing from the display's list is not offered.
  Screen::ReportSize({1600, 900}, true);
  const auto widget = Make<MultiSelectWidget>();
  widget->AddComponent<ResolutionSelectWidgetHelper>()->Setup("");
  EXPECT_THAT(widget->values, ElementsAre("1280 x 720", "1920 x 1080"));
  // Out of the full screen, at a size of the player's own.
  Screen::ReportSize({1300, 900}, false);
  // The new entry goes in by width, between 1280 and 1920, and becomes the selected one without
  // another Setup.
  EXPECT_EQ(widget->GetValue(), 1);
  EXPECT_THAT(widget->values, ElementsAre("1280 x 720", "1300 x 900", "1920 x 1080"));
  EXPECT_THAT(TakeErrors(), ElementsAre());
}

}  // namespace
}  // namespace skerwind
