/*
 * Kills a process at a random moment while it saves, and checks that the files it was writing can
 * still be read back whole. A forked child saves ever higher versions and sends each number
 * through a pipe once that version has settled. The parent kills it, keeps the last number
 * received, then starts a platform of its own to load the files and compare them. The platform is
 * started only after the fork, separately on each side, and the world is reset at the end of each
 * round.
 */
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/serial/serializer.h"
#include "platform_test.h"

namespace skerwind {
namespace {

struct Chronicle {
  REFLECT(Chronicle);

  int version = 0;
  std::vector<int> pages;  ///< Each holds the version; their number differs between versions.
};

DECLARE(Chronicle) {
  declare.StoredAs("Test.Chronicle");
  FIELDS(version, pages);
}

const FileNames kFiles = {"campaign-0", "campaign-0.checkpoint", "campaign-0.meta", "user"};

Chronicle ChronicleOf(int version) {
  // Version 6 gives 280,000 pages and version 7 only 100,000, so a newer file can be shorter than
  // the one it replaces, and a mixture of two versions shows in the length or in the values.
  return {version, std::vector<int>(100'000 + version % 7 * 30'000, version)};
}

/// Run with --gtest_repeat for more rounds; each run draws other moments.
class SuddenDeath : public PlatformTest {
 protected:
  static constexpr int kRounds = 5;
  static constexpr int kLatestKillMicroseconds = 30'000;

  void SaveVersion(int version) {
    Chronicle chronicle = ChronicleOf(version);
    const SharedBytes bytes = Share(Serialize(chronicle));
    for (const std::string& file : kFiles) Manager().Save(file, bytes, 0, false, true);
    Manager().SendSavedData();
    Settle();
  }

  /// Saves one version after another, and sends each number down the pipe once it is reported.
  [[noreturn]] void SaveForEver(int version, int pipe) {
    // If the test itself dies first, the kernel kills this child, which would otherwise go on
    // saving.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    StartPlatform();
    for (;; ++version) {
      SaveVersion(version);
      if (!Manager().IsStorageReady() || write(pipe, &version, sizeof version) < 0) _exit(1);
    }
  }

  /// The last version that a saving process reported as saved before it was killed.
  int KillASaver(int firstVersion, std::chrono::microseconds delay) {
    int ends[2];
    if (pipe(ends) != 0) Fail("no pipe");
    const pid_t saver = fork();
    if (saver < 0) Fail("no process");
    if (saver == 0) SaveForEver(firstVersion, ends[1]);
    // While the parent held its own copy of the writing end, the read loop after the kill would
    // never see the end of the pipe.
    close(ends[1]);

    int reported = -1;
    const auto readReport = [&] { return read(ends[0], &reported, sizeof reported) > 0; };
    // Waiting for the first report means that a full version of each file exists before the kill.
    EXPECT_TRUE(readReport());
    std::this_thread::sleep_for(delay);
    kill(saver, SIGKILL);
    int status = 0;
    waitpid(saver, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    while (readReport()) continue;
    close(ends[0]);
    return reported;
  }
};

TEST_F(SuddenDeath, LeavesEveryFileWholeAsTheOldOrTheNewVersion) {
  std::random_device chance;
  int reported = 0;
  for (int round = 0; round < kRounds; ++round) {
    // The killed saver may have got as far as reported + 1. After a report of 5 the files hold 5
    // or 6, so the next saver begins at 7, a number no file has yet.
    reported =
        KillASaver(reported + 2, std::chrono::microseconds(chance() % kLatestKillMicroseconds));

    StartPlatform();
    Manager().LoadSavedData(kFiles);
    Settle();
    for (const std::string& file : kFiles) {
      const auto chronicle = Deserialize<Chronicle>(*BytesOf(InTable(file)));
      // The files are saved one after another, so one may hold the new version while the next
      // still holds the old.
      EXPECT_THAT(chronicle->version, testing::AnyOf(reported, reported + 1)) << file;
      EXPECT_TRUE(chronicle->pages == ChronicleOf(chronicle->version).pages) << file;
    }
    World::Reset();
  }
}

}  // namespace
}  // namespace skerwind
