/*
 * Runs the profile code against a temporary folder of the test's own. The constructor points the
 * file system there, SetUp brings up the profile, the menus and the platform in that order, and
 * the destructor clears the process-wide state again. A test then lets the storage work with
 * Settle or Reload and handles what comes up with Question and Answer, which both look at the
 * platform's dialog first and at the game's own overlay second.
 */
#include "profile_test.h"

#include "profile_assets.h"

#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/host/file_system.h"
#include "engine/serial/date_time.h"
#include "game/input/menus/ui_manager.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/platform/managers/core_platform_setup.h"
#include "game/platform/managers/offline_platform_manager.h"
#include "game/platform/messages/platform_system_messenger.h"
#include "game/profile/profile.h"
#include "game/uikit/menus/modal_overlay.h"

namespace skerwind {

ProfileTest::ProfileTest() { FileSystem::SetPersistentFolder(folder.Path()); }

ProfileTest::~ProfileTest() {
  // All of this state is static and would otherwise carry over into the next test of the same
  // process.
  World::Reset();
  ModalOverlayPool::pool = {};
  FileSystem::SetFaultInjector({});
  FileSystem::SetPersistentFolder({});
  DateTime::PinNow({});
}

void ProfileTest::SetUp() {
  AddContent("data", std::string(kProfileAssets));
  Profile::GameInit();
  // The platform's questions are shown as the game's own dialogs.
  const Ref<SceneObject> menus = Instantiate(Assets::Template("MenuSystem"));
  menus->GetComponentInChildren<ModalOverlayPool>(Inactive::Include)->OnGameAwake();
  ASSERT_TRUE(CorePlatformSetup::Setup());
  RunFrames();
  ASSERT_TRUE(BasePlatformManager::Initialized());
}

void ProfileTest::Settle() {
  const BasePlatformManager& manager = *BasePlatformManager::Instance();
  // The body comes before the condition, so a request made just before the call gets a frame to
  // start in. An open question ends the loop as well, because the pass may then be waiting for an
  // answer that only the test can give.
  do {
    RunFrames();
    std::this_thread::yield();
  } while ((manager.IsLocalSaving() || manager.IsLocalLoading()) && Question().empty());
  RunFrames();
}

void ProfileTest::Reload() {
  Profile::ReloadProfile();
  while (Profile::Loading() && Question().empty()) Settle();
}

std::optional<Bytes> ProfileTest::OnDisk(const std::string& file) const {
  return FileSystem::Read(folder.Path() / "Saves" / file);
}

void ProfileTest::PutOnDisk(const std::string& file, const Bytes& bytes) const {
  FileSystem::Replace(folder.Path() / "Saves" / file, bytes);
}

namespace {

PlatformSystemMessenger& Dialog() {
  return *dynamic_cast<OfflinePlatformManager&>(*BasePlatformManager::Instance()).Dialog();
}

}  // namespace

/// A question of the game's own, asked in a dialog rather than through the platform.
Ref<ModalOverlay> GameQuestion() {
  const Ref<UIManager> menus = UIManager::Instance();
  if (!menus || menus->MenuStack().empty()) return {};
  return menus->MenuStack().back().As<ModalOverlay>();
}

std::string ProfileTest::Question() {
  if (const auto& message = Dialog().ActiveMessage()) return message->messageBody;
  const Ref<ModalOverlay> asked = GameQuestion();
  return asked && asked->message ? asked->message->GetText() : "";
}

void ProfileTest::Answer(bool yes) {
  if (!Dialog().ActiveMessage()) {
    if (const Ref<ModalOverlay> asked = GameQuestion()) {
      const std::vector<Ref<ButtonWidget>> buttons =
          asked->widgetParent->GetComponentsInChildren<ButtonWidget>();
      // Yes clicks the first button and no the last. With a single button both indices are 0, so
      // either answer dismisses the overlay.
      if (!buttons.empty()) buttons.at(yes ? 0 : buttons.size() - 1)->OnButtonClickedHandler();
    }
  }
  Dialog().ActivateOption(yes ? 0 : 1);
  Settle();
}

}  // namespace skerwind
