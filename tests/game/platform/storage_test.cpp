/*
 * Drives the storage through the manager and makes single steps of the disk or the games service
 * fail, to show that no failure loses a save or passes for a missing file. Save() only fills the
 * table; SendSavedData() and LoadSavedData() start a pass on the worker, and a later frame
 * announces the result or opens a question. LocalStorage works on the disk, and SavedGames
 * inherits its helpers but signs in first, so the same calls reach the service. A fault set on the
 * file system stays until it is replaced, so tests clear it before a retry that should succeed.
 */
#include "game/platform/storage/storage.h"

#include <future>

#include "engine/host/file_system.h"
#include "game/platform/messages/platform_system_messenger.h"
#include "game/platform/storage/base_storage.h"
#include "game/platform/storage/system_save_load_addon.h"
#include "game/platform/storage/system_stats.h"
#include "platform_test.h"

namespace skerwind {
namespace {

using namespace testing;
using FileSystem::Step;

// A no to a retry question leads to the matching second question, and a no there leads back to the
// first. Giving up on a load asks once more, whether to go on without saving.
const std::string& kRetrySaving = BaseStorage::LOCALRETRYSAVEMESSAGE;
const std::string& kCancelSaving = BaseStorage::LOCALCANCELSAVEMESSAGE;
const std::string& kRetryLoading = BaseStorage::LOCALRETRYLOADMESSAGE;
const std::string& kWithoutLoading = BaseStorage::LOCALCONTINUEWITHOUTLOADINGMESSAGE;
const std::string& kWithoutSaving = BaseStorage::LOCALCONTINUEWITHOUTSAVINGMESSAGE;

class LocalStorage : public PlatformTest {
 protected:
  void SetUp() override { StartPlatform(); }

  /// Leaves the files on the disk, and nothing in the table or among the events.
  void Store(const std::map<std::string, std::string>& files) {
    for (const auto& [file, text] : files) Save(file, text);
    Send();
    // Forgetting has to follow the pass, because the table holds on to bytes that are not yet
    // written.
    for (const auto& [file, text] : files) Manager().ForgetFile(file);
    TakeEvents();
  }

  void Send() {
    Manager().SendSavedData();
    Settle();
  }

  void Load(const FileNames& files) {
    Manager().LoadSavedData(files);
    Settle();
  }

  static void FailEvery(Step failing) {
    // Every such step fails until another injector is set, retries included.
    FileSystem::SetFaultInjector([=](Step step, auto&) { return step == failing ? ENOSPC : 0; });
  }

  /// Fails only the step with this number. The result then holds that step.
  static std::shared_ptr<std::optional<Step>> FailStep(int number) {
    const auto failed = std::make_shared<std::optional<Step>>();
    // The count sits behind a shared pointer, so copies of the injector go on counting together.
    FileSystem::SetFaultInjector([failed, left = std::make_shared<int>(number)](Step step, auto&) {
      // With number 2 the steps see 2, 1 and 0, so the third fails. After that the count is
      // negative and later steps succeed.
      if ((*left)-- != 0) return 0;
      *failed = step;
      return EIO;
    });
    return failed;
  }

  /// Waits for the worker without running the frame in which its pass would complete.
  static void AwaitWorker() {
    while (Manager().Storage()->IsBusy()) std::this_thread::yield();
  }

  void ExpectOneError(const std::string& text) {
    // Taking the errors empties the list, so this means exactly one since the last take.
    EXPECT_THAT(TakeErrors(), ElementsAre(AllOf(HasSubstr("BaseSaveLoad"), HasSubstr(text))));
  }
};

TEST_F(LocalStorage, WritesReadsAndDeletesFiles) {
  Store({{"a/b", "one"}, {"c", "two"}, {"d", "three"}});
  EXPECT_EQ(OnDisk("a/b"), "one");
  // Without a completed load there is no list at all, which differs from an empty one.
  EXPECT_EQ(Manager().Loaded(), std::nullopt);

  // An empty text asks for the file's deletion. Deleting a file that never existed is no failure,
  // and is announced like the others.
  Save("c", "");
  Save("never stored", "");
  // The length 3 keeps "cut" of "cut here".
  Manager().Save("d", BytesOf("cut here"), 3, false, true);
  Send();
  EXPECT_EQ(OnDisk("c"), "none");
  EXPECT_EQ(OnDisk("d"), "cut");

  std::vector<std::string> read;
  const auto mainThread = std::this_thread::get_id();
  // Runs on the worker, before the load is announced, and already finds the file's text in the
  // table.
  PlatformEvents::OnOffMainThreadDataLoaded.Add(listener, [&](const std::string& file, auto&) {
    EXPECT_NE(std::this_thread::get_id(), mainThread);
    read.push_back(file + "=" + InTable(file));
  });
  // The repeated name is read and announced once. "c" was deleted, so it is announced as loaded
  // but never handed to the listener.
  Load({"a/b", "c", "d", "a/b"});
  EXPECT_THAT(read, ElementsAre("a/b=one", "d=cut"));
  // "never stored" is one file name with a space in it, so the first event names three files.
  EXPECT_THAT(TakeEvents(), ElementsAre("saved c never stored d", "loaded a/b c d"));
  EXPECT_THAT(Manager().Loaded(), Optional(UnorderedElementsAre("a/b", "d")));
}

TEST_F(LocalStorage, KeepsTextsAsUtf16) {
  Manager().Save("text", "aø😀", true);
  Send();
  // Each UTF-16 unit goes out low byte first, and the last character takes two units, D83D and
  // DE00. The explicit length 8 is needed because the text contains zeros.
  EXPECT_EQ(OnDisk("text"), std::string("a\0\xF8\0\x3D\xD8\x00\xDE", 8));
  std::string text;
  // The result counts UTF-16 units: one for each of the first two characters and two for the last.
  EXPECT_EQ(Manager().Load("text", text, true), 4);
  EXPECT_EQ(text, "aø😀");
}

TEST_F(LocalStorage, AsksAfterAnyFailingStepOfASaveAndLosesNothing) {
  std::set<Step> failedSteps;
  // Each round fails one step later than the round before, until a pass ends before its numbered
  // step comes up. So each step of the pass fails once, without the test knowing how many there
  // are.
  for (int number = 0;; ++number) {
    SCOPED_TRACE(number);
    Store({{"a", "old a"}, {"b", "old b"}, {"doomed", "old"}, {"other", "untouched"}});
    Save("a", "new a");
    Save("doomed", "");
    Save("b", "new b");
    const auto failed = FailStep(number);
    Send();
    // Cleared here so that the retry, and the Store() of the next round, meet no fault.
    FileSystem::SetFaultInjector({});
    if (!*failed) break;
    failedSteps.insert(**failed);

    ExpectOneError("Input/output error");
    EXPECT_THAT(TakeEvents(), IsEmpty());
    // A failure may come before or after a file's turn, so old and new are both right, but a part
    // of either is not. No temporary file may stay behind.
    EXPECT_THAT(OnDisk("a"), AnyOf("old a", "new a"));
    EXPECT_THAT(OnDisk("b"), AnyOf("old b", "new b"));
    EXPECT_EQ(OnDisk("a.tmp") + OnDisk("b.tmp"), "nonenone");

    Answer(kRetrySaving, true);
    // The retry announces every file of the save, including those that were already written before
    // the failure.
    EXPECT_THAT(TakeEvents(), ElementsAre("saved a doomed b"));
    EXPECT_THAT((std::array{OnDisk("a"), OnDisk("b"), OnDisk("doomed"), OnDisk("other")}),
                ElementsAre("new a", "new b", "none", "untouched"));
  }
  // A std::set is ordered by value, so the steps are listed in the enumeration's order, not in the
  // order they failed.
  EXPECT_THAT(failedSteps, ElementsAre(Step::CreateFolder, Step::Open, Step::Write, Step::Sync,
                                       Step::Close, Step::Rename, Step::Remove));
}

TEST_F(LocalStorage, AsksAfterAnyFailingStepOfALoadAndNeverCallsTheFileMissing) {
  std::set<Step> failedSteps;
  for (int number = 0;; ++number) {
    SCOPED_TRACE(number);
    Store({{"a", "one"}, {"b", "two"}});
    const auto failed = FailStep(number);
    Load({"a", "b"});
    if (!*failed) break;
    failedSteps.insert(**failed);

    ExpectOneError("Input/output error");
    EXPECT_THAT(TakeEvents(), IsEmpty());
    Answer(kRetryLoading, true);
    EXPECT_THAT(TakeEvents(), ElementsAre("loaded a b"));
    EXPECT_EQ(InTable("a") + InTable("b"), "onetwo");
  }
  // A load takes no other kind of step, so these two cover all its failures.
  EXPECT_THAT(failedSteps, ElementsAre(Step::Open, Step::Read));
}

TEST_F(LocalStorage, AsksWhenAFolderOfTheSavesIsAPlainFile) {
  Store({{"a", "one"}});
  // Here "a" is a file, so looking for "a/b" inside it is an error of its own kind and must not
  // count as a missing file.
  Load({"a/b"});
  ExpectOneError("Not a directory");
  EXPECT_EQ(Question(), kRetryLoading);
}

TEST_F(LocalStorage, FailsALoadFromWhichAnyErrorEscapes) {
  Store({{"a", "one"}});
  // Thrown on the worker thread, where it must become a failed load with the usual question
  // instead of ending the program.
  PlatformEvents::OnOffMainThreadDataLoaded.Add(listener, [] { throw std::bad_alloc(); });
  Load({"a"});
  ExpectOneError("Failed Update");
  EXPECT_EQ(Question(), kRetryLoading);
}

TEST_F(LocalStorage, KeepsACancelledSaveUntilItIsWritten) {
  Store({{"slot", "old"}});
  Save("slot", "new");
  Save("first", "never written");
  FailEvery(Step::Write);
  Send();
  // Goes round the two questions once before giving up. No retry is accepted, so the pass runs
  // once and logs a single error.
  Answer(kRetrySaving, false);
  Answer(kCancelSaving, false);
  Answer(kRetrySaving, false);
  Answer(kCancelSaving, true);
  ExpectOneError("No space left");
  EXPECT_THAT(TakeEvents(), ElementsAre("gave up"));
  EXPECT_EQ(OnDisk("slot"), "old");

  std::vector<std::string> read;
  PlatformEvents::OnOffMainThreadDataLoaded.Add(listener, [&](auto&, const SharedBytes& data) {
    read.emplace_back(data->begin(), data->end());
  });
  // Only writes fail, so this load could read the old "slot" from the disk. It must hand out the
  // newer unwritten bytes instead, and also "first", which the disk does not have.
  Load({"slot", "first"});
  Manager().ForgetFile("slot");
  EXPECT_THAT(read, ElementsAre("new", "never written"));

  FileSystem::SetFaultInjector({});
  // Nothing is saved again before this pass: it writes what the cancelled one left in the table,
  // even after ForgetFile().
  Send();
  EXPECT_EQ(OnDisk("slot"), "new");
}

TEST_F(LocalStorage, LetsThePlayerGoOnWithoutLoadingAndChooseWhetherToSave) {
  for (const bool withoutSaving : {false, true}) {
    Store({{"a", "old"}});
    FailEvery(Step::Open);
    Load({"a"});
    ExpectOneError("cannot open");
    FileSystem::SetFaultInjector({});
    Answer(kRetryLoading, false);
    Answer(kWithoutLoading, false);
    Answer(kRetryLoading, false);
    Answer(kWithoutLoading, true);
    // Yes keeps the old file on the disk, though later saves are still announced as done. No lets
    // the next save overwrite it.
    Answer(kWithoutSaving, withoutSaving);
    EXPECT_EQ(InTable("a"), "none");

    Save("a", "new");
    Send();
    EXPECT_THAT(TakeEvents(), ElementsAre("loaded a", "saved a"));
    EXPECT_EQ(OnDisk("a"), withoutSaving ? "old" : "new");
  }
}

TEST_F(LocalStorage, OverwritesNothingWhenThePlayerCannotBeAsked) {
  Store({{"a", "old"}});
  // Without a dialog the failed save is given up. The failed load goes on as if finished but turns
  // the storage off, so a game that could not read its file does not write over it.
  DestroyNow(Manager().Dialog());
  FailEvery(Step::Open);
  Save("b", "new");
  Send();
  Load({"a"});
  EXPECT_THAT(TakeErrors(), SizeIs(2));
  EXPECT_THAT(TakeEvents(), ElementsAre("gave up", "loaded a"));
  EXPECT_TRUE(Manager().StorageDisabled());
}

TEST_F(LocalStorage, HoldsASaveAndALoadAndRunsThemInTheOrderAsked) {
  for (const bool saveFirst : {true, false}) {
    Store({{"header", "h"}});
    Manager().LoadSavedData(FileNames{"user"});
    // The worker has finished but no frame has completed the pass, so the requests that follow are
    // held and not started.
    AwaitWorker();
    Save("settings", "s");
    if (saveFirst) Manager().SendSavedData();
    Manager().LoadSavedData(FileNames{"header"});
    Manager().SendSavedData();
    Settle();
    // When the save was asked for first, the second request finds nothing new to write and adds no
    // event.
    EXPECT_EQ(TakeEvents(), saveFirst
                                ? FileNames({"loaded user", "saved settings", "loaded header"})
                                : FileNames({"loaded user", "loaded header", "saved settings"}));
    EXPECT_EQ(InTable("header"), "h");
  }
}

TEST_F(LocalStorage, DoesNotReportBytesAsSavedThatCameTooLateForThePass) {
  Save("a", "first");
  Save("b", "only");
  Manager().SendSavedData();
  AwaitWorker();
  // Comes after the worker wrote "first" but before a frame completes the pass. Announcing "a" now
  // would claim that "second" is on the disk, so the first event names only "b".
  Save("a", "second");
  Send();
  EXPECT_THAT(TakeEvents(), ElementsAre("saved b", "saved a"));
  EXPECT_EQ(OnDisk("a"), "second");
}

TEST_F(LocalStorage, RefusesSafeAccessWhileTheWorkerRuns) {
  std::promise<void> release;
  // Holds the worker at its first step until the promise is set; later steps then pass at once.
  // The future is shared because the injector may be copied and called many times.
  FileSystem::SetFaultInjector([released = release.get_future().share()](auto, auto&) {
    released.wait();
    return 0;
  });
  Save("a", "one");
  Manager().SendSavedData();
  // A refused call returns at once and does not wait: Save() gives false, and Loaded() gives 0 as
  // for an unknown file. After the pass it gives 3, the bytes in "one".
  EXPECT_FALSE(Manager().Save("b", BytesOf("two"), 0, false, true));
  EXPECT_EQ(Manager().Loaded("a"), 0);
  release.set_value();
  Settle();
  EXPECT_EQ(Manager().Loaded("a"), 3);
}

TEST_F(LocalStorage, BecomesReadyAgainAfterAListenerThrows) {
  // Thrown during the announcement itself. The error is logged, and the storage must not stay busy
  // because of it.
  PlatformEvents::OnLoadLocalFilesCompleteEvent.Add(listener, [] { Fail("a bad listener"); });
  Load({"a"});
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("a bad listener")));
  EXPECT_TRUE(Manager().IsStorageReady());
}

TEST_F(LocalStorage, FinishesQueuedSavesAtQuit) {
  PlatformEvents::OnSaveLocalCompleteEvent.Add(listener, [this] {
    // Without this guard each finished save would queue another.
    if (events.size() > 1) return;
    Save("queued", "two");
    Manager().SendSavedData();
  });
  Save("running", "one");
  Manager().SendSavedData();
  World::onQuit();
  EXPECT_EQ(BasePlatformManager::Instance(), nullptr);
  World::Reset();
  EXPECT_EQ(OnDisk("running") + OnDisk("queued"), "onetwo");
}

TEST_F(LocalStorage, GivesUpAtQuitWithoutAQuestion) {
  // Fetched before the quit, since Manager() has no instance to return afterwards.
  const auto messenger = Manager().Dialog();
  FailEvery(Step::Write);
  Save("a", "one");
  Manager().SendSavedData();
  World::onQuit();
  ExpectOneError("No space left");
  EXPECT_FALSE(messenger->ShowingMessage());
}

TEST_F(LocalStorage, HoldsAQuitUntilTheSaveHasEndedAndThePlayerHasAnswered) {
  FailEvery(Step::Write);
  Save("a", "one");
  Manager().SendSavedData();
  // A quit during a save is held, not dropped: once the retry has succeeded it goes through
  // without being asked for again.
  World::RequestQuit();
  EXPECT_TRUE(World::IsQuitHeld());
  EXPECT_FALSE(World::IsQuitRequested());
  // The frames go on, and the failure is put to the player before the game closes.
  Settle();
  ExpectOneError("No space left");
  EXPECT_EQ(Question(), kRetrySaving);
  EXPECT_FALSE(World::IsQuitRequested());
  FileSystem::SetFaultInjector({});
  Answer(kRetrySaving, true);
  EXPECT_EQ(OnDisk("a"), "one");
  EXPECT_TRUE(World::IsQuitRequested());
}

TEST_F(LocalStorage, ClosesAtASecondQuitEvenWhileAQuestionIsOpen) {
  FailEvery(Step::Write);
  Save("a", "one");
  Send();
  ExpectOneError("No space left");
  World::RequestQuit();
  EXPECT_FALSE(World::IsQuitRequested());
  // The first request waits for the answer; the second closes the game with the question still
  // open.
  World::RequestQuit();
  EXPECT_TRUE(World::IsQuitRequested());
}

TEST_F(LocalStorage, LetsItsWorkerFinishAfterTheManagerIsGone) {
  Save("a", "one");
  Manager().SendSavedData();
  // The manager goes without a quit, so the write still ends, but no frame is left to announce it.
  World::Reset();
  EXPECT_EQ(OnDisk("a"), "one");
  EXPECT_THAT(TakeEvents(), IsEmpty());
}

TEST_F(LocalStorage, KeepsALocalCopyOfAllButTheCloudFiles) {
  SystemSaveLoadAddon addon;
  addon.GetFiles = [] { return FileNames{"user", "settings"}; };
  addon.GetData = [](const std::string& file) { return BytesOf(file); };
  addon.OnSaveComplete.Add([this] { events.push_back("copied"); });
  addon.SaveData();
  while (addon.IsBusy()) RunFrames();
  EXPECT_THAT(TakeEvents(), ElementsAre("copied"));
  // "user" belongs to the cloud, so the local copy leaves it out.
  EXPECT_EQ(OnDisk("user") + OnDisk("settings"), "nonesettings");
}

TEST_F(LocalStorage, StoresStatisticsAsWholeNumbers) {
  const auto stats = Make<SystemStats>();
  stats->AddStat("kills", 2.75f);
  stats->SetStat("debt", -1);
  stats->SetStat("debt", -1);
  stats->SetStat("coins", 1e20f);
  stats->WriteStats();
  // Statistics that were never read are not written, since that could replace stored ones. They
  // stay dirty for a later write.
  EXPECT_EQ(InTable("Statistics"), "none");
  EXPECT_TRUE(stats->IsDirty());

  // Null stands for nothing stored, and from here on writing is allowed.
  stats->ReadStats(nullptr);
  stats->WriteStats();
  const auto restored = Make<SystemStats>();
  restored->AddStat("kills", 10);
  restored->ReadStats(BytesOf(InTable("Statistics")));
  // 2.75 was stored as 2, and reading adds it to the 10 already counted. A negative value is
  // stored as 0, and one too large as the highest 32-bit number.
  EXPECT_EQ(restored->GetStat("kills"), 12);
  EXPECT_EQ(restored->GetStat("debt"), 0);
  EXPECT_FLOAT_EQ(restored->GetStat("coins"), 4294967295.0f);
}

class SavedGames : public LocalStorage {
 protected:
  using Request = GamesClient::Request;

  void SetUp() override { StartSignedIn(); }

  static void FailOnce(Request failing, std::string file) {
    GamesClient::Current().faultInjector = [=, armed = true](Request request, auto name) mutable {
      // The name and request are tested first, so other requests do not use up the single fault,
      // and the retry succeeds without clearing it.
      return request == failing && name == file && std::exchange(armed, false);
    };
  }
};

TEST_F(SavedGames, ReportsASaveOnlyWhenTheServiceHasTakenIt) {
  for (const auto& [request, file] :
       {std::pair(Request::Open, "a"), std::pair(Request::Commit, "a"),
        std::pair(Request::Delete, "b")}) {
    Store({{"a", "old"}, {"b", "old"}});
    Save("a", "new");
    Save("b", "");
    FailOnce(request, file);
    Send();
    EXPECT_THAT(TakeEvents(), IsEmpty());
    Answer(kRetrySaving, true);
    EXPECT_THAT(TakeEvents(), ElementsAre("saved a b"));
    // While the service is in use the disk gets no copy.
    EXPECT_EQ(InCloud("a") + InCloud("b") + OnDisk("a"), "newnonenone");
  }
}

TEST_F(SavedGames, TellsAFailedReadFromAMissingFile) {
  for (const Request request : {Request::Open, Request::Read}) {
    Store({{"a", "one"}});
    FailOnce(request, "a");
    Load({"a", "missing"});
    EXPECT_THAT(TakeEvents(), IsEmpty());
    Answer(kRetryLoading, true);
    EXPECT_THAT(TakeEvents(), ElementsAre("loaded a missing"));
    EXPECT_EQ(InTable("a") + InTable("missing"), "onenone");
  }
}

TEST_F(SavedGames, ServeUntilTheProfileChoosesAgainWhateverTheSignInDoes) {
  Manager().SignOut();
  Save("slot", "cloud campaign");
  Send();
  // Choosing again while the failed save waits for its answer does not move it: after the sign-in
  // the retry still goes to the service, and the disk gets nothing.
  Manager().ChooseStorage();
  Manager().SignIn(false);
  RunFrames();
  Answer(kRetrySaving, true);
  EXPECT_EQ(InCloud("slot") + OnDisk("slot"), "cloud campaignnone");

  Manager().SignOut();
  // With nothing waiting, the choice made while signed out falls on the disk, and signing in
  // afterwards does not change it.
  Manager().ChooseStorage();
  Manager().SignIn(false);
  RunFrames();
  Store({{"slot", "local campaign"}});
  EXPECT_EQ(InCloud("slot") + OnDisk("slot"), "cloud campaignlocal campaign");
}

TEST_F(SavedGames, FinishAtQuit) {
  Save("a", "one");
  Manager().SendSavedData();
  World::onQuit();
  EXPECT_EQ(InCloud("a"), "one");
}

TEST_F(PlatformTest, StorageDataSettlesTheDirectoryAndConsoleSlots) {
  // An unknown name gives the data folder itself and no list of files.
  Storage::StorageSetup("Nowhere");
  EXPECT_EQ(Storage::StorageNoneDirectory(), folder.Path().string() + "/");
  EXPECT_EQ(Storage::StorageFiles(), nullptr);

  Storage::StorageSetup();
  EXPECT_EQ(Storage::StorageNoneDirectory(), folder.Path().string() + "/Saves/");
  EXPECT_EQ(Storage::StorageFiles(0), "settings");
  EXPECT_EQ(Storage::StorageFiles(Storage::StorageFilesTotal()), std::nullopt);

  ConsoleSaveSlot slot;
  // The title drops folder and extension, the directory name also loses the hyphen, and the file
  // name gets backslashes. A name outside a folder, as below, gets a fixed directory.
  EXPECT_TRUE(Storage::StoragePS4SetupSlot("slots/Campaign-1.meta", slot));
  EXPECT_EQ(std::tie(slot.title, slot.directoryName, slot.fileName),
            std::tuple("Campaign-1", "Campaign1", "slots\\Campaign-1.meta"));
  EXPECT_TRUE(Storage::StoragePS4SetupSlot("user", slot));
  EXPECT_EQ(slot.directoryName, "SaveData");
}

}  // namespace
}  // namespace skerwind
