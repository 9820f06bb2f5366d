#include "profile_test.h"

#include "profile_assets.h"

#include "engine/host/file_system.h"
#include "engine/serial/date_time.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/platform/core/core_platform_setup.h"
#include "game/platform/core/offline_platform_manager.h"
#include "game/platform/events/platform_system_messenger.h"
#include "game/profile/profile.h"

namespace skerwind {

ProfileTest::ProfileTest() { FileSystem::SetPersistentFolder(folder.Path()); }

ProfileTest::~ProfileTest() {
  World::Reset();
  FileSystem::SetFaultInjector({});
  FileSystem::SetPersistentFolder({});
  DateTime::PinNow({});
}

void ProfileTest::SetUp() {
  AddContent("data", std::string(kProfileAssets));
  Profile::GameInit();
  ASSERT_TRUE(CorePlatformSetup::Setup());
  RunFrames();
  ASSERT_TRUE(BasePlatformManager::Initialized());
}

void ProfileTest::Settle() {
  const BasePlatformManager& manager = *BasePlatformManager::Instance();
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

std::string ProfileTest::Question() {
  const auto& message = Dialog().ActiveMessage();
  return message ? message->messageBody : "";
}

void ProfileTest::Answer(bool yes) {
  Dialog().ActivateOption(yes ? 0 : 1);
  Settle();
}

}  // namespace skerwind
