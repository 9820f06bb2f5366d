#include <gtest/gtest.h>

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/input/menus/ui_common_back_button.h"
#include "game/menus/upgrades/super_upgrade_menu.h"
#include "game/uikit/widgets/button_widget.h"
#include "lab/game_session.h"
#include "lab/menu_walk.h"
#include "play/map_on_device.h"

namespace skerwind {
namespace {

// The hero's slots in the raised shop stand clear of the menus' back button in its corner, which
// a phone draws larger: a slot under it could be neither seen whole nor tapped.
TEST(ShopLayout, TheHerosSlotsStandClearOfTheBackButton) {
  for (const std::string device : {"desktop", "phone"}) {
    SCOPED_TRACE(device);
    MapOnDevice game(device);
    lab::RaiseTheShop(game.walk);
    Canvas::UpdateAll();
    const Ref<UICommonBackButton> back = FindFirst<UICommonBackButton>();
    ASSERT_TRUE(back && back->sceneObject->IsActiveInHierarchy());
    const Rect button = back->GetComponent<RectTransform>()->BoundsIn(nullptr);
    // Where the three kinds of slot stand, whether the hero has each yet or not.
    for (const std::string_view kind : {"Item", "Class", "Skill"}) {
      SCOPED_TRACE(kind);
      const Ref<Transform> slot =
          SuperUpgradeMenu::instance->transform->Find(fmt::format("Work/Slots/{}", kind));
      ASSERT_TRUE(slot);
      EXPECT_FALSE(slot.As<RectTransform>()->BoundsIn(nullptr).Overlaps(button));
    }
    EXPECT_EQ(game.session.Finish(), 0);
  }
}

}  // namespace
}  // namespace skerwind
