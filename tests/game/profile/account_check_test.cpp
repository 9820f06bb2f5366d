/*
 * Checks when a sign-in, a direct request or a new expansion file makes the profile load again.
 * While a save is held up by an unanswered question the reload has to wait; otherwise it starts by
 * itself. The tests hold a save by letting disk writes fail as if the disk were full, and release
 * it by removing the fault and answering. A reload shows in a new address of Profile::meta.
 */
#include "engine/host/file_system.h"
#include "engine/host/services/games_client.h"
#include "game/menus/title/main_menu.h"
#include "game/platform/android/android_obb_utils.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/profile/meta_save.h"
#include "game/profile/profile.h"
#include "profile_test.h"

namespace skerwind {
namespace {

using namespace testing;

class AccountCheck : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    Reload();
    menu = Spawn("extends: MainMenu")->GetComponent<MainMenu>();
  }

  /// Each reload of the profile starts a new slot list.
  int ReloadsWithin(float seconds) {
    int reloads = 0;
    // This pointer is only compared and never followed, since its list may be gone after a reload.
    const MetaSave* seen = Profile::meta.get();
    // Looks after each frame, then sees a reload that is still under way to its end. An open
    // question stops that wait, because no amount of waiting would answer it.
    for (float t = 0; t < seconds; t += kFrame) {
      RunFrames();
      if (Profile::meta.get() != seen) ++reloads, seen = Profile::meta.get();
    }
    while (Profile::Loading() && Question().empty()) Settle();
    return reloads;
  }

  void SignIn() {
    // The folder has to be in place before the sign-in that uses it.
    engine::GamesClient::Current().accountFolder = folder.Path() / "account";
    BasePlatformManager::Instance()->SignIn(false);
    RunFrames(2);
    ASSERT_TRUE(MainMenu::IsAuthenticated());
  }

  engine::Ref<MainMenu> menu;
};

TEST_F(AccountCheck, ASignInDuringAHeldSaveReloadsOnlyOnceTheSaveIsDone) {
  EXPECT_EQ(ReloadsWithin(0.5f), 0);
  FileSystem::SetFaultInjector(
      [](FileSystem::Step step, auto&) { return step == FileSystem::Step::Write ? ENOSPC : 0; });
  Profile::SaveUserSave();
  Settle();
  ASSERT_THAT(Question(), Not(IsEmpty()));

  SignIn();
  EXPECT_EQ(ReloadsWithin(1), 0);
  EXPECT_FALSE(menu->previouslyAuthenticated);

  // The fault goes before the answer, or the repeated write would fail again and ask anew.
  FileSystem::SetFaultInjector({});
  const MetaSave* before = Profile::meta.get();
  Answer(true);
  TakeErrors();
  // The save ended in the store where it began, and only then did the profile move.
  EXPECT_TRUE(OnDisk("user"));
  // The reload may already have happened while the answer was handled, so none or one is right
  // here; the changed address proves that it did take place.
  EXPECT_LE(ReloadsWithin(0.5f), 1);
  EXPECT_NE(Profile::meta.get(), before);
  EXPECT_TRUE(menu->previouslyAuthenticated);
  EXPECT_EQ(ReloadsWithin(0.5f), 0);
}

TEST_F(AccountCheck, AReloadAskedForWhileTheStorageWaitsForAnAnswerStartsAfterIt) {
  FileSystem::SetFaultInjector(
      [](FileSystem::Step step, auto&) { return step == FileSystem::Step::Write ? ENOSPC : 0; });
  Profile::SaveUserSave();
  Settle();
  ASSERT_THAT(Question(), Not(IsEmpty()));
  const MetaSave* before = Profile::meta.get();
  Profile::ReloadProfile();
  RunFor(0.5f);
  // The request is accepted at once, but the old slot list stays in use until the storage is free.
  EXPECT_TRUE(Profile::Loading());
  EXPECT_EQ(Profile::meta.get(), before);

  FileSystem::SetFaultInjector({});
  Answer(true);
  TakeErrors();
  while (Profile::Loading() && Question().empty()) Settle();
  EXPECT_NE(Profile::meta.get(), before);
  EXPECT_FALSE(Profile::Loading());
}

TEST_F(AccountCheck, ANewExpansionFileReloadsTheProfileExactlyOnce) {
  AndroidObbUtils::NewObbDownloaded = true;
  EXPECT_EQ(ReloadsWithin(1), 1);
  // The reload takes the flag back, without which it would start over again and again.
  EXPECT_FALSE(AndroidObbUtils::NewObbDownloaded);
  EXPECT_EQ(ReloadsWithin(0.5f), 0);
}

}  // namespace
}  // namespace skerwind
