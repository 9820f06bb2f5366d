/*
 * Tests the cache that keeps parsed YAML files on disk. Node::ParseFile fills and uses it,
 * ParsedCache::Read looks at an entry directly, and Node::Parse, which is given the text itself,
 * supplies the tree to compare with. The fixture points the cache at a temporary folder; the tests
 * then cover entries that read back alike, entries that must be turned down, and files that must
 * not be kept at all.
 */
#include "engine/content/internal/parsed_cache.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temporary_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Anchors, nulls, empty maps, several documents, quoting and folded text: what the parser makes
// of each must come back alike.
constexpr std::string_view kYaml = R"(name: Lamp
position: [1, 2.5, -3]
base: &base {gust: 3, fuel: Tar}
copy: *base
empty: {}
nothing:
text: "a \"quoted\" line"
folded: >
  two
  lines
---
- plain
- [nested, [deeper]]
- {key: value}
)";

// Walks both trees together. Line and file are compared too, since errors quote them; the document
// pointers themselves differ between two readings, so only the file behind them is compared.
void ExpectSame(const Node& kept, const Node& parsed) {
  SCOPED_TRACE(fmt::format("line {}", parsed.line));
  ASSERT_EQ(kept.kind, parsed.kind);
  EXPECT_EQ(kept.text, parsed.text);
  EXPECT_EQ(kept.line, parsed.line);
  ASSERT_TRUE(kept.document);
  EXPECT_EQ(kept.document->file, parsed.document->file);
  // The sizes must stop the comparison when they differ, or the loop would index past the shorter
  // list.
  ASSERT_EQ(kept.items.size(), parsed.items.size());
  for (size_t i = 0; i < kept.items.size(); ++i) ExpectSame(kept.items[i], parsed.items[i]);
  ASSERT_EQ(kept.entries.size(), parsed.entries.size());
  for (size_t i = 0; i < kept.entries.size(); ++i) {
    ExpectSame(kept.entries[i].key, parsed.entries[i].key);
    ExpectSame(kept.entries[i].value, parsed.entries[i].value);
  }
}

void ExpectSame(const std::vector<Node>& kept, const std::vector<Node>& parsed) {
  ASSERT_EQ(kept.size(), parsed.size());
  for (size_t i = 0; i < kept.size(); ++i) ExpectSame(kept[i], parsed[i]);
}

std::string ReadAll(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The members are initialised in the order they are declared, so `folder` must stay above the
// paths built from it. All of them are ready when the constructor's body runs.
class ParsedContent : public testing::Test {
 protected:
  ParsedContent() {
    fs::create_directories(file.parent_path());
    ParsedCache::Use({content}, cache);
    WriteAll(file, kYaml);
  }
  // The cache's settings are shared by the whole process, so they are cleared here, before the
  // members go and the folder with them.
  ~ParsedContent() override { ParsedCache::Use({}, {}); }

  const test::TemporaryFolder folder;
  const fs::path content = folder.Path() / "content";
  const fs::path cache = folder.Path() / "cache";
  const fs::path file = content / "templates" / "lamp.yaml";
};

TEST_F(ParsedContent, AKeptFileReadsBackAsItParsed) {
  const std::vector<Node> parsed = Node::Parse(std::string(kYaml), file.string());
  ASSERT_EQ(parsed.size(), 2u);
  // This first call parses the file and leaves the entry that the lines below read.
  ExpectSame(Node::ParseFile(file), parsed);
  ASSERT_TRUE(fs::exists(ParsedCache::EntryOf(file)));

  const std::optional<std::vector<Node>> kept = ParsedCache::Read(file, kYaml);
  ASSERT_TRUE(kept);
  ExpectSame(*kept, parsed);
  // Each document its own, as parsed.
  EXPECT_NE((*kept)[0].document, (*kept)[1].document);
  EXPECT_EQ((*kept)[0].document, (*kept)[0].entries[0].value.document);
  ExpectSame(Node::ParseFile(file), parsed);
}

TEST_F(ParsedContent, ALargeFileReadsBackAsItParsed) {
  // Large enough that its documents are read side by side, each of its own size.
  std::string yaml;
  for (int document = 0; document < 300; ++document) {
    yaml += fmt::format("---\nname: Part{}\npositions: [", document);
    // The count goes up and down between documents: the first has 100 positions, the 72nd 597 and
    // the 73rd 104, each with one more at the end.
    for (int i = 0; i < 100 + document * 7 % 500; ++i) yaml += fmt::format("[{}, -0.{}, 2],", i, i);
    yaml += "[0, 0, 0]]\n";
  }
  WriteAll(file, yaml);
  const std::vector<Node> parsed = Node::Parse(yaml, file.string());
  ASSERT_EQ(parsed.size(), 300u);
  ExpectSame(Node::ParseFile(file), parsed);
  // Over 1 MiB, so that a smaller entry can't quietly make this test the same as the one above.
  ASSERT_GT(fs::file_size(ParsedCache::EntryOf(file)), size_t{1} << 20);

  const std::optional<std::vector<Node>> kept = ParsedCache::Read(file, yaml);
  ASSERT_TRUE(kept);
  ExpectSame(*kept, parsed);
  EXPECT_NE(kept->front().document, kept->back().document);
}

TEST_F(ParsedContent, AStaleDamagedOrForeignEntryIsParsedAgainAndRewritten) {
  const std::string changed = std::string(kYaml) + "- one more\n";
  // `spoil` changes the kept entry and `text` is what the file holds afterwards. In the first row
  // the entry is whole and only the file differs. The spoilt byte leaves the length alone, so it
  // can be noticed only by checking the contents.
  const struct {
    const char* what;
    std::string (*spoil)(std::string entry);
    std::string_view text;
  } cases[] = {
      {"the file changed", [](std::string entry) { return entry; }, changed},
      {"an empty entry", [](std::string) { return std::string(); }, kYaml},
      {"a cut entry", [](std::string entry) { return entry.substr(0, entry.size() / 2); }, kYaml},
      {"a longer entry", [](std::string entry) { return entry + '\0'; }, kYaml},
      {"another layout", [](std::string entry) { return (entry[7] ^= 1, entry); }, kYaml},
      {"another reader", [](std::string entry) { return (entry[9] ^= 1, entry); }, kYaml},
      {"a spoilt byte", [](std::string entry) { return (entry[entry.size() - 9] ^= 4, entry); },
       kYaml},
      {"no entry at all", [](std::string) { return std::string("not an entry"); }, kYaml},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(file, kYaml);
    // Makes a good entry first, so that each row spoils a real one.
    Node::ParseFile(file);
    const fs::path entry = ParsedCache::EntryOf(file);
    WriteAll(entry, c.spoil(ReadAll(entry)));
    WriteAll(file, c.text);

    // Has to come before ParseFile, which writes a good entry again.
    EXPECT_FALSE(ParsedCache::Read(file, c.text));
    const std::vector<Node> parsed = Node::Parse(std::string(c.text), file.string());
    ExpectSame(Node::ParseFile(file), parsed);
    const std::optional<std::vector<Node>> kept = ParsedCache::Read(file, c.text);
    ASSERT_TRUE(kept);
    ExpectSame(*kept, parsed);
  }
}

TEST_F(ParsedContent, AFaultyFileIsNeverKeptAndFailsEachTime) {
  WriteAll(file, "name: A\nname: B\n");
  // The second time would show a cache that had kept the faulty file or its failure.
  for (int time = 0; time < 2; ++time) {
    EXPECT_THROW(
        {
          try {
            Node::ParseFile(file);
          } catch (const ContentError& error) {
            EXPECT_EQ(std::string(error.what()), file.string() + ":2: 'name' is written twice");
            // Thrown on so that EXPECT_THROW can check the type after the message was compared.
            throw;
          }
        },
        ContentError);
  }
  EXPECT_FALSE(fs::exists(ParsedCache::EntryOf(file)));
}

TEST_F(ParsedContent, OnlyFilesBelowTheRootsAreKept) {
  const fs::path outside = folder.Path() / "lamp.yaml";
  WriteAll(outside, kYaml);
  ExpectSame(Node::ParseFile(outside), Node::Parse(std::string(kYaml), outside.string()));
  EXPECT_TRUE(ParsedCache::EntryOf(outside).empty());
  // The path begins with the root but leads out of it, so comparing the beginning of the text
  // isn't enough.
  EXPECT_TRUE(ParsedCache::EntryOf(content / ".." / "lamp.yaml").empty());
  // Not even the cache folder is made until something is kept.
  EXPECT_FALSE(fs::exists(cache));
}

TEST_F(ParsedContent, AnUnwritableFolderOnlyMeansParsingEachTime) {
  // With a file in the folder's place no entry can be written; parsing must still give the right
  // result without throwing.
  WriteAll(cache, "a file where the folder should be");
  ExpectSame(Node::ParseFile(file), Node::Parse(std::string(kYaml), file.string()));
  EXPECT_FALSE(ParsedCache::Read(file, kYaml));
}

}  // namespace
}  // namespace engine
