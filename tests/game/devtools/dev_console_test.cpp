/*
 * Types lines into the console and compares the exact text that comes back, for calls, values, Tab
 * completion and the open state. The commands are bound once for the suite, while the console is
 * reset before each fixture test, so the bindings have to outlast a reset. They work on two
 * variables of this file, which show whether a line really reached its function. The last test
 * needs no fixture, since it checks only text comparison.
 */
#include "game/devtools/console/dev_console.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/devtools/console/console_bind.h"
#include "game/devtools/console_status.h"

namespace skerwind {
namespace {

using namespace testing;

int sums = 0;
bool flag = false;

int Sum(int a, int b) {
  ++sums;
  return a + b;
}

class DevConsoleTest : public Test {
 protected:
  static void SetUpTestSuite() {
    ConsoleBind::Function("Test.Sum", &Sum);
    ConsoleBind::Value<bool>("Test.Flag", [] { return flag; }, [](bool value) { flag = value; });
    // The unary plus turns the lambda into a plain function pointer, the same kind of argument
    // that &Sum is.
    ConsoleBind::Function("Test.Echo", +[](std::string text) { return text; });
  }
  void SetUp() override {
    DevConsole::Reset();
    sums = 0;
    flag = false;
  }
};

TEST_F(DevConsoleTest, RunsALineOrSaysWhyNotAndThenRunsNothing) {
  const struct {
    const char* line;
    const char* printed;
    int sums;
  } cases[] = {
      {"Test.Sum 2 3", "5", 1},
      {"  test.SUM   -4 3 ", "-1", 1},
      {"Test.Sum 2", "'Test.Sum' takes other arguments: Test.Sum <int> <int>", 0},
      {"Test.Sum two 3", "'two' is no int (Test.Sum <int> <int>)", 0},
      {"Test.Sum 2 3.5", "'3.5' is no int (Test.Sum <int> <int>)", 0},
      {"Nope 1", "Unknown command 'Nope'", 0},
      {"Test.Echo \"two words\"", "two words", 0},
      {"", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // SetUp clears the count once a test, not once a row. Without this, the call made by the first
    // row would still be counted in the third, which expects 0.
    sums = 0;
    EXPECT_EQ(DevConsole::Run(c.line), c.printed);
    // The printed text alone can't show that a refused line called nothing; the count does.
    EXPECT_EQ(sums, c.sums);
  }
}

TEST_F(DevConsoleTest, AValuePrintsWithNoArgumentAndIsSetWithOne) {
  EXPECT_EQ(DevConsole::Run("Test.Flag"), "False");
  // Setting a value prints nothing, and the empty result adds no line to the output either: below,
  // "> Test.Flag TRUE" is followed directly by the next typed line.
  EXPECT_EQ(DevConsole::Run("Test.Flag TRUE"), "");
  EXPECT_TRUE(flag);
  EXPECT_EQ(DevConsole::Run("Test.Flag"), "True");
  EXPECT_EQ(DevConsole::Run("Test.Flag maybe"), "'maybe' is no bool (Test.Flag <bool>)");
  // The refused "maybe" leaves the value as TRUE had set it.
  EXPECT_TRUE(flag);
  // The console shows each typed line and what it printed.
  EXPECT_THAT(DevConsole::Output(),
              ElementsAre("> Test.Flag", "False", "> Test.Flag TRUE", "> Test.Flag", "True",
                          "> Test.Flag maybe", "'maybe' is no bool (Test.Flag <bool>)"));
}

TEST_F(DevConsoleTest, TabCompletesCommandsAndArgumentsFromTheirSuggestions) {
  const struct {
    const char* typed;
    const char* completed;
  } cases[] = {
      {"test.fl", "Test.Flag "},
      {"Test.Flag f", "Test.Flag false "},
      {"Test.Flag ", "Test.Flag "},  // "true" and "false" share no start
      {"Test.Sum 1", "Test.Sum 1"},  // numbers offer nothing
      {"Zzz", "Zzz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // A single match is written in the command's own case with a space after it, so "test.fl"
    // becomes "Test.Flag ". With no match, or no longer common start, the typed text comes back
    // unchanged.
    EXPECT_EQ(DevConsole::Complete(c.typed), c.completed);
  }
}

TEST_F(DevConsoleTest, IsOpenExactlyWhileOpen) {
  EXPECT_FALSE(ConsoleStatus::IsConsoleOpen());
  DevConsole::SetOpen(true);
  EXPECT_TRUE(ConsoleStatus::IsConsoleOpen());
  DevConsole::SetOpen(false);
  EXPECT_FALSE(ConsoleStatus::IsConsoleOpen());
}

TEST(ConsoleStatus, TestsPrefixesAndEqualityIgnoringCase) {
  EXPECT_TRUE(ConsoleStatus::StartsWith("Longship", "long"));
  EXPECT_TRUE(ConsoleStatus::StartsWith("Longship", ""));
  EXPECT_FALSE(ConsoleStatus::StartsWith("Long", "Longship"));
  EXPECT_TRUE(ConsoleStatus::Equals("Longship", "LONGSHIP"));
  EXPECT_FALSE(ConsoleStatus::Equals("Longship", "Longships"));
}

}  // namespace
}  // namespace skerwind
