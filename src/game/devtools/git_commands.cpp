/*
 * Runs the version-control program in the working folder and tidies what it prints. An exception
 * on the way is logged and becomes empty text, so callers need no handling of their own.
 */
#include "game/devtools/git_commands.h"

#include <sstream>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/host/process_runner.h"

namespace skerwind {

using namespace engine;

std::filesystem::path GitCommands::WorkingDir() {
  // Worked out at each query, so a change of folder holds from the next one on.
  return workingDir.empty() ? Content::DefaultFolder() / ".." : workingDir;
}

void GitCommands::SetWorkingDir(std::filesystem::path folder) { workingDir = std::move(folder); }

std::string GitCommands::Run(const std::string& args) {
  std::vector<std::string> words;
  // Splitting at white space knows no quotes: an argument that contains a space cannot be passed
  // as one word.
  std::istringstream split(args);
  for (std::string word; split >> word;) words.push_back(word);
  try {
    const ProcessRunner::Result result = ProcessRunner::Run(program, words, WorkingDir());
    std::string text;
    std::istringstream lines(result.output);
    // Every line gets a newline, the last one too, and the loop below strips all line ends from
    // the back: "abc\n\n" gives "abc".
    for (std::string line; std::getline(lines, line);) text += line + "\n";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  } catch (const std::exception& error) {
    Log::Warning("Attempting to call git command failed\n{}", error.what());
    return "";
  }
}

}  // namespace skerwind
