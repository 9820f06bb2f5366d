/*
 * Sets up a platform over a temporary folder and gives the storage tests their helpers. The
 * constructor points the file system at the folder, wakes the dialogs and adds the listeners that
 * fill `events`, all before StartPlatform() runs. A test then asks for work through Manager(),
 * lets Settle() finish it, and compares the table, the disk and the account folder, which are read
 * separately so that each can be wrong alone.
 */
#include "platform_test.h"

#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/host/file_system.h"
#include "game/platform/managers/core_platform_setup.h"
#include "game/platform/messages/platform_system_messenger.h"
#include "game/uikit/menus/modal_overlay.h"

namespace skerwind {
namespace {

std::string TextOf(const std::filesystem::path& file) {
  const std::optional<Bytes> bytes = FileSystem::Read(file);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "none";
}

}  // namespace

SharedBytes BytesOf(std::string_view text) { return Share({text.begin(), text.end()}); }

PlatformTest::PlatformTest() {
  FileSystem::SetPersistentFolder(folder.Path());
  // The platform's questions are shown as the game's own dialogs.
  const Ref<SceneObject> menus = Instantiate(Assets::Template("MenuSystem"));
  menus->GetComponentInChildren<ModalOverlayPool>(Inactive::Include)->OnGameAwake();
  PlatformEvents::OnSaveLocalFilesCompleteEvent.Add(listener, [this](const FileNames& files) {
    events.push_back(fmt::format("saved {}", fmt::join(files, " ")));
  });
  PlatformEvents::OnLoadLocalFilesCompleteEvent.Add(listener, [this](const FileNames& files) {
    events.push_back(fmt::format("loaded {}", fmt::join(files, " ")));
  });
  PlatformEvents::OnSaveLoadFailEvent.Add(listener, [this] { events.push_back("gave up"); });
}

PlatformTest::~PlatformTest() {
  // The world goes first: a save still running ends during the reset and must find the folder
  // still set.
  World::Reset();
  ModalOverlayPool::pool = {};
  FileSystem::SetFaultInjector({});
  FileSystem::SetPersistentFolder({});
}

void PlatformTest::StartPlatform() {
  ASSERT_TRUE(CorePlatformSetup::Setup());
  RunFrames();
  ASSERT_TRUE(BasePlatformManager::Initialized());
  Manager().ChooseStorage();
}

void PlatformTest::StartSignedIn() {
  // Must precede StartPlatform(), whose frames already bring the first sign-in answer.
  GamesClient::Current().accountFolder = folder.Path() / "account";
  StartPlatform();
}

AndroidManager& PlatformTest::Manager() {
  return dynamic_cast<AndroidManager&>(*BasePlatformManager::Instance());
}

void PlatformTest::Settle() {
  do {
    RunFrames();
    std::this_thread::yield();
  } while (Manager().IsLocalSaving() || Manager().IsLocalLoading());
}

void PlatformTest::Save(const std::string& file, std::string_view text) {
  // Length 0 stores the whole text. The last argument makes the manager refuse while the worker
  // runs, so call this only when the worker is idle.
  EXPECT_TRUE(Manager().Save(file, BytesOf(text), 0, false, true));
}

std::string PlatformTest::InTable(const std::string& file) {
  SharedBytes data;
  Manager().Load(file, data, false, false);
  return data ? std::string(data->begin(), data->end()) : "none";
}

std::string PlatformTest::OnDisk(const std::string& file) const {
  return TextOf(folder.Path() / "Saves" / file);
}

std::string PlatformTest::InCloud(const std::string& file) const {
  return TextOf(folder.Path() / "account/SavedGames" / file);
}

std::string PlatformTest::Question() {
  const auto& message = Manager().Dialog()->ActiveMessage();
  return message ? message->messageBody : "";
}

void PlatformTest::Answer(const std::string& question, bool yes) {
  EXPECT_EQ(Question(), question);
  // Option 0 is yes and option 1 is no.
  Manager().Dialog()->ActivateOption(yes ? 0 : 1);
  Settle();
}

}  // namespace skerwind
