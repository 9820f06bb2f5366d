#include "game/devtools/source_revision.h"

#include <fmt/format.h>

#include "engine/content/assets.h"
#include "game/devtools/git_commands.h"

namespace skerwind {

using namespace engine;

DECLARE(SourceRevision) { FIELDS(hash, date, branch); }

namespace {

/// A YAML text in double quotes, whatever it holds.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    if (c == '\n') {
      quoted += "\\n";
      continue;
    }
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

SourceRevision::Texts SourceRevision::Query() {
  Texts revision;
  revision.hash = GitCommands::GetHeadRevisionShortHash();
  revision.date = GitCommands::GetHeadRevisionDate();
  revision.branch = GitCommands::GetCurrentBranchName();
  return revision;
}

SourceRevision::Texts SourceRevision::Baked() {
  const Ref<SourceRevision> baked = Assets::Find<SourceRevision>(kAssetName);
  return baked ? Texts{baked->hash, baked->date, baked->branch} : Texts{};
}

std::string SourceRevision::ToYaml(const Texts& texts) {
  return fmt::format(
      "# Made by the revision baker from git's answers: do not edit.\n"
      "name: {}\nclass: SourceRevision\nhash: {}\ndate: {}\nbranch: {}\n",
      kAssetName, Quoted(texts.hash), Quoted(texts.date), Quoted(texts.branch));
}

}  // namespace skerwind
