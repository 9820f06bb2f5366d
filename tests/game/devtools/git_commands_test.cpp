/*
 * Runs the git queries against a real repository in a temporary folder, and the process runner
 * beneath them against small system programs. The fixture points GitCommands at its folder before
 * each test, and the tests build the history they need with the runner directly, so the expected
 * answers don't come from the code under test. The failing case swaps the program's name for one
 * that can't be started.
 */
#include "game/devtools/git_commands.h"

#include <gmock/gmock.h>

#include "engine/host/process_runner.h"
#include "support/engine_test.h"
#include "support/temporary_folder.h"

namespace skerwind {
namespace {

using namespace testing;
namespace Runner = engine::ProcessRunner;

class GitCommandsTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    GitCommands::SetWorkingDir(repository.Path());
  }
  void TearDown() override {
    // The folder and the program's name are static and outlive the fixture, so both are put back;
    // otherwise later tests would use a folder that is gone or a program that doesn't exist.
    GitCommands::SetWorkingDir({});
    GitCommands::program = "git";
    test::EngineTest::TearDown();
  }

  /// A commit of its own, dated by the committer as given.
  void Commit(const std::string& message, const std::string& date) {
    ::setenv("GIT_COMMITTER_DATE", date.c_str(), 1);
    ::setenv("GIT_AUTHOR_DATE", date.c_str(), 1);
    // The name and mail are passed with the command, so a commit works on a machine where git has
    // no user set up. Empty commits are allowed because the tests write no files.
    Git({"-c", "user.name=Tester", "-c", "user.email=tester@example.org", "commit", "-q",
         "--allow-empty", "-m", message});
    ::unsetenv("GIT_COMMITTER_DATE");
    ::unsetenv("GIT_AUTHOR_DATE");
  }
  std::string Git(const std::vector<std::string>& arguments) {
    return Runner::Run("git", arguments, repository.Path()).output;
  }

  test::TemporaryFolder repository;
};

TEST_F(GitCommandsTest, AnswersTheQueriesOfARepository) {
  // Naming the branch keeps the answer independent of the default set in the machine's git
  // configuration.
  Git({"init", "-q", "-b", "trunk"});
  Commit("first", "2026-01-02T03:04:05+00:00");
  Commit("second", "2026-03-04T05:06:07+00:00");
  const std::string hash = Git({"rev-parse", "--short", "HEAD"});
  ASSERT_THAT(hash, MatchesRegex("[0-9a-f]+\n"));
  // The runner keeps the newline that ends git's output while GitCommands drops it, so the last
  // character is cut before comparing.
  EXPECT_EQ(GitCommands::GetHeadRevisionShortHash(), hash.substr(0, hash.size() - 1));
  EXPECT_EQ(GitCommands::GetHeadRevisionDate(), "2026-03-04 05:06:07 +0000");
  EXPECT_EQ(GitCommands::GetCurrentBranchName(), "trunk");
  // Lines are joined by newlines, and the last one ends without.
  EXPECT_EQ(GitCommands::Run("log --format=%s"), "second\nfirst");
  EXPECT_THAT(TakeWarnings(), IsEmpty());
}

TEST_F(GitCommandsTest, WithoutGitEachQueryWarnsOnceAndGivesEmptyText) {
  GitCommands::program = "skerwind-no-such-program";
  EXPECT_EQ(GitCommands::GetHeadRevisionShortHash(), "");
  EXPECT_EQ(GitCommands::GetHeadRevisionDate(), "");
  EXPECT_EQ(GitCommands::GetCurrentBranchName(), "");
  const std::vector<std::string> warnings = TakeWarnings();
  // One warning for each of the three queries: a failure is neither reported twice nor remembered
  // to silence the next.
  ASSERT_THAT(warnings, SizeIs(3));
  for (const std::string& warning : warnings)
    EXPECT_THAT(warning, StartsWith("Attempting to call git command failed\n"));
}

TEST(ProcessRunner, PassesArgumentsAsTheyAreWithNoShell) {
  const test::TemporaryFolder folder;
  // A shell would end the command at the semicolon and replace $(false) by its output. Here echo
  // gets three arguments and joins them with spaces.
  EXPECT_EQ(Runner::Run("echo", {"a;", "$(false)", "b c"}, folder.Path()).output,
            "a; $(false) b c\n");
  // The temporary folder may be reached through a symbolic link, which pwd resolves, so the
  // expected path is resolved too.
  EXPECT_EQ(Runner::Run("pwd", {}, folder.Path()).output,
            std::filesystem::canonical(folder.Path()).string() + "\n");
  // A program that runs and fails reports its exit code; one that can't be started throws instead.
  EXPECT_EQ(Runner::Run("false", {}, folder.Path()).exitCode, 1);
  EXPECT_THROW(Runner::Run("skerwind-no-such-program", {}, folder.Path()), std::system_error);
}

}  // namespace
}  // namespace skerwind
