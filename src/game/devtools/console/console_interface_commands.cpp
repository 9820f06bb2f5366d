/*
 * Registers the console commands for menus, the island interface, the loading screen, the save
 * icon and the on-screen debugging tools. Free and static functions are bound with Function, and
 * functions that need an object with Member. Lambdas stand in where an argument is fixed or left
 * out. AddInterfaceCommands is the way in and ends by adding the tool commands.
 */
#include "engine/core/ref.h"
#include "game/devtools/camera_screenshotter.h"
#include "game/devtools/console/console_bind.h"
#include "game/devtools/console/console_command_sets.h"
#include "game/devtools/debug_display.h"
#include "game/gameflow/loading/loading_screen.h"
#include "game/hud/island/island_ui_manager.h"
#include "game/hud/island/island_viewfinder.h"
#include "game/menus/credits/credits_ui.h"
#include "game/platform/device/mobile_screen_detector.h"
#include "game/platform/glue/save_icon_display.h"
#include "game/uikit/scrollgrid/scroll_grid_switcher.h"

namespace skerwind {

using namespace engine;

namespace {

// console_commands.cpp has a function of the same name. Both sit in unnamed namespaces, so they do
// not clash when linked.
void AddToolCommands() {
  using ConsoleBind::Function;
  using ConsoleBind::Value;
  using Shots = CameraScreenshotter::Console;
  // The value type is spelled out, and it decides which converter reads the typed word: for bool
  // that is "true", "false", 1 or 0.
  Value<bool>("DebugDisplay.Enabled", &DebugDisplay::Enabled, &DebugDisplay::SetEnabled);
  Value<bool>("DebugDisplay.ShowSafeArea", &DebugDisplay::ShowSafeArea,
              &DebugDisplay::SetShowSafeArea);
  Function("DebugDisplay.ResetPlayerPrefs", &DebugDisplay::ResetPlayerPrefs);
  Function("IPhoneScreenGuide.SetVisible", &IPhoneScreenGuide::SetVisible);
  Function("CameraScreenshotter.Screenshot", &Shots::Screenshot);
  Value<int>("CameraScreenshotter.width", &Shots::Width, &Shots::SetWidth);
  Value<int>("CameraScreenshotter.height", &Shots::Height, &Shots::SetHeight);
  Value<float>("CameraScreenshotter.aaFactor", &Shots::AaFactor, &Shots::SetAaFactor);
  Value<bool>("CameraScreenshotter.showUi", &Shots::ShowUi, &Shots::SetShowUi);
}

}  // namespace

void ConsoleCommandSets::AddInterfaceCommands() {
  using ConsoleBind::Function;
  using ConsoleBind::Member;
  // CreditsUI.Roll below takes this enum, and without the entry its argument could not be typed.
  DevConsole::AddArgumentType(typeid(CreditsUI::TextAlign), "alignment",
                              std::make_shared<EnumArgument<CreditsUI::TextAlign>>());
  Function("UI.Show", &IslandUIManager::Show);
  Member("IslandViewfinder.Refresh", &IslandViewfinder::Refresh);
  ConsoleBind::Variable("LoadingScreen.dbgInfiniteLoad", &LoadingScreen::dbgInfiniteLoad);
  ConsoleBind::MemberField("LoadingScreen.hintUpdateTime", &LoadingScreen::hintUpdateTime);
  ConsoleBind::Variable("CreditsUI.scrollSpeed", &CreditsUI::scrollSpeed);
  // The colour is fixed to white, which leaves the alignment as the one argument.
  Function("CreditsUI.Roll",
           std::function<void(CreditsUI::TextAlign)>(
               [](CreditsUI::TextAlign align) { CreditsUI::Roll(align, kWhite); }));
  Function("CreditsUI.Cancel", &CreditsUI::Cancel);
  Member("ScrollGridSwitcher.DoSwitch", &ScrollGridSwitcher::DoSwitch);
  Member("SaveIconDisplay.ShowSaveIcon", &SaveIconDisplay::ShowSaveIcon);
  // Two lambdas give the call with and without `instant` a form each. They differ by one argument,
  // which is what Run goes by.
  Member("SaveIconDisplay.HideSaveIcon",
         std::function<void(SaveIconDisplay&)>([](SaveIconDisplay& icon) { icon.HideSaveIcon(); }));
  Member("SaveIconDisplay.HideSaveIcon",
         std::function<void(SaveIconDisplay&, bool)>(
             [](SaveIconDisplay& icon, bool instant) { icon.HideSaveIcon(instant); }));
  Member("SaveIconDisplay.ShowAndHideAfter", &SaveIconDisplay::ShowAndHideAfter);
  Function("MobileScreenDetector.SafeZone", &MobileScreenDetector::SafeZone);
  AddToolCommands();
}

}  // namespace skerwind
