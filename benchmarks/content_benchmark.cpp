/*
 * Times two ways to get the same nodes from the same files. ContentFiles() holds the texts in
 * memory for both benchmarks, and CountBytes() gives both the same measure of throughput. The
 * parsing one works from the texts alone, while the reading one first fills a cache folder of its
 * own, then times the reads and removes the folder at the end.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>

#include "engine/content/content.h"
#include "engine/content/internal/parsed_cache.h"

// Parsing every content file against reading them back from the parsed-content cache, side by
// side: what each process saves at its start.
namespace engine {
namespace {

namespace fs = std::filesystem;

struct File {
  fs::path path;
  std::string text;
};

/// Every YAML file of content/ and of the baked folder, with its text.
const std::vector<File>& ContentFiles() {
  // The folders are walked at the first call only; later calls return the same list, which lives
  // as long as the program.
  static const std::vector<File> files = [] {
    std::vector<File> all;
    for (const fs::path& root : {Content::DefaultFolder(), Content::BakedFolder()}) {
      for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".yaml") continue;
        std::ifstream stream(entry.path(), std::ios::binary);
        all.push_back({entry.path(), {std::istreambuf_iterator<char>(stream), {}}});
      }
    }
    return all;
  }();
  return files;
}

// Called after the timed loop, when state.iterations() is the number of rounds done. Files of 2 MB
// in all over 10 rounds count as 20 MB.
void CountBytes(benchmark::State& state) {
  int64_t bytes = 0;
  for (const File& file : ContentFiles()) bytes += static_cast<int64_t>(file.text.size());
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["files"] = static_cast<double>(ContentFiles().size());
}

void ParseContent(benchmark::State& state) {
  for (auto _ : state) {
    for (const File& file : ContentFiles()) {
      benchmark::DoNotOptimize(Node::Parse(file.text, file.path.string()));
    }
  }
  CountBytes(state);
}
BENCHMARK(ParseContent)->Unit(benchmark::kMillisecond);

void ReadParsedContent(benchmark::State& state) {
  // The process id keeps two runs at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / fmt::format("bench-parsed-{}", getpid());
  ParsedCache::Use({Content::DefaultFolder(), Content::BakedFolder()}, folder);
  // Every entry is written before the timed loop, so that the loop meets only files that have one.
  for (const File& file : ContentFiles()) {
    ParsedCache::Write(file.path, file.text, Node::Parse(file.text, file.path.string()));
  }
  for (auto _ : state) {
    for (const File& file : ContentFiles()) {
      std::optional<std::vector<Node>> kept = ParsedCache::Read(file.path, file.text);
      if (!kept) state.SkipWithError("an entry was not read back");
      benchmark::DoNotOptimize(kept);
    }
  }
  CountBytes(state);
  ParsedCache::Use({}, {});
  fs::remove_all(folder);
}
BENCHMARK(ReadParsedContent)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
