/*
 * Drives the save queue through a write that fails, a completion callback that throws, and a save
 * queued behind a load and a header request. The tests queue requests, run frames with Settle and
 * then read the state of the returned callbacks.
 */
#include "engine/host/file_system.h"
#include "game/platform/storage/base_storage.h"
#include "game/profile/queue/save_game_utilities.h"
#include "profile_test.h"

namespace skerwind {
namespace {

using namespace testing;

SharedBytes BytesOf(std::string_view text) { return Share({text.begin(), text.end()}); }

class SaveQueue : public ProfileTest {};

TEST_F(SaveQueue, ACancelledSaveFailsItsCallbacksAndTheRequestsBehindItRun) {
  // Only the write step fails, as if the disk were full; 0 lets the other steps through, so the
  // load behind the save can still succeed.
  FileSystem::SetFaultInjector(
      [](FileSystem::Step step, auto&) { return step == FileSystem::Step::Write ? ENOSPC : 0; });
  const auto saved = SaveGameUtilities::Save("notes", BytesOf("new"));
  bool loaded = false;
  const auto load = SaveGameUtilities::Load("other", [&](FileCallback&) { loaded = true; });
  Settle();
  EXPECT_EQ(Question(), BaseStorage::LOCALRETRYSAVEMESSAGE);
  // Refusing the retry does not end the save yet: it leads to a second question, and only yes to
  // that one fails the callback.
  Answer(false);
  EXPECT_EQ(Question(), BaseStorage::LOCALCANCELSAVEMESSAGE);
  Answer(true);
  Settle();
  TakeErrors();

  EXPECT_EQ(saved->State(), CallbackState::Failed);
  EXPECT_EQ(load->State(), CallbackState::Complete);
  EXPECT_TRUE(loaded);

  // What was given up is still written by the next save.
  FileSystem::SetFaultInjector({});
  SaveGameUtilities::Save("more", BytesOf("x"));
  Settle();
  EXPECT_TRUE(OnDisk("notes") == Bytes({'n', 'e', 'w'}));
}

TEST_F(SaveQueue, ALoadWhoseCompletionThrowsLeavesTheStorageReadyForTheNextSave) {
  PutOnDisk("first", {'1'});
  PutOnDisk("second", {'2'});
  bool secondCompleted = false;
  SaveGameUtilities::Load({{"first", [](FileCallback&) { throw std::runtime_error("bad slot"); }},
                           {"second", [&](FileCallback&) { secondCompleted = true; }}});
  Settle();
  // The exception does not reach the caller; its text turns up among the logged errors.
  EXPECT_THAT(TakeErrors(), Contains(HasSubstr("bad slot")));
  EXPECT_TRUE(secondCompleted);

  const auto saved = SaveGameUtilities::Save("third", BytesOf("3"));
  Settle();
  EXPECT_EQ(saved->State(), CallbackState::Complete);
  EXPECT_TRUE(OnDisk("third"));
}

TEST_F(SaveQueue, ASaveAskedForDuringTheProfileLoadDoesNotHoldTheHeadersBack) {
  PutOnDisk("campaign-3.meta", {'x'});
  SaveGameUtilities::Load("first", {});
  const auto headers = SaveGameUtilities::GetHeaders(5, {}, {});
  const auto saved = SaveGameUtilities::Save("notes", BytesOf("n"));
  // One Settle may return before both requests are through, so it is repeated until neither is
  // active.
  while (headers->State() == CallbackState::Active || saved->State() == CallbackState::Active) {
    Settle();
  }
  EXPECT_EQ(headers->State(), CallbackState::Complete);
  EXPECT_EQ(saved->State(), CallbackState::Complete);
}

}  // namespace
}  // namespace skerwind
