#include "engine/content/internal/parsed_cache.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <mutex>
#include <thread>

#include "engine/core/memory.h"
#include "engine/math/hash.h"

// The build stamps this file with a hash of the reader's sources and of the YAML library's
// version, so that a reader that parses otherwise never takes another's entries.
#ifndef SKERWIND_READER_STAMP
#define SKERWIND_READER_STAMP 0
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

/// Changes with the layout of an entry.
constexpr char kMagic[8] = {'s', 'k', 'w', 'n', 'o', 'd', 'e', '3'};
constexpr std::uint64_t kReaderStamp = SKERWIND_READER_STAMP;
/// Deeper entries are parsed instead: the parser keeps its own bounds.
constexpr int kDeepest = 512;
/// The least bytes that a node takes: its kind, line and three counts.
constexpr size_t kSmallestNode = 5;
/// A body larger than this reads its documents on several threads: the largest baked file is
/// otherwise the whole wait for the content.
constexpr size_t kSplitBody = size_t{1} << 20;
constexpr unsigned kMostReadingThreads = 4;

struct Header {
  char magic[8];
  std::uint64_t stamp;
  std::uint64_t textHash;
  std::uint64_t textSize;
  std::uint64_t bodySize;
  std::uint64_t bodyHash;
};

struct Settings {
  std::vector<fs::path> roots;
  fs::path folder;
};

std::mutex& SettingsLock() {
  static std::mutex lock;
  return lock;
}

Settings& CurrentSettings() {
  static Settings settings;
  return settings;
}

Settings CopySettings() {
  const std::lock_guard hold(SettingsLock());
  return CurrentSettings();
}

/// Eight bytes at a time in four lanes, folded together at the end: a single chain waited on each
/// word's mixing, and the baked files are megabytes that every process reads before its content.
std::uint64_t HashBytes(std::string_view bytes) {
  constexpr size_t kLanes = 4;
  std::uint64_t lanes[kLanes];
  for (size_t lane = 0; lane < kLanes; ++lane) lanes[lane] = Hash(bytes.size() + lane);
  size_t at = 0;
  for (; at + 8 * kLanes <= bytes.size(); at += 8 * kLanes) {
    for (size_t lane = 0; lane < kLanes; ++lane) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + at + 8 * lane, 8);
      lanes[lane] = HashCombine(lanes[lane], word);
    }
  }
  std::uint64_t hash = lanes[0];
  for (size_t lane = 1; lane < kLanes; ++lane) hash = HashCombine(hash, lanes[lane]);
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + at, 8);
    hash = HashCombine(hash, word);
  }
  std::uint64_t rest = 0;
  std::memcpy(&rest, bytes.data() + at, bytes.size() - at);
  return HashCombine(hash, rest);
}

bool IsBelow(const fs::path& file, const fs::path& root) {
  const fs::path relative = file.lexically_normal().lexically_relative(root.lexically_normal());
  return !relative.empty() && *relative.begin() != "..";
}

fs::path EntryIn(const Settings& settings, const fs::path& file) {
  if (settings.folder.empty()) return {};
  for (const fs::path& root : settings.roots) {
    if (!IsBelow(file, root)) continue;
    return settings.folder /
           fmt::format("{:016x}.node", Hash(std::string_view(file.lexically_normal().string())));
  }
  return {};
}

class Writer {
 public:
  void Number(std::uint64_t value) {
    for (; value >= 0x80; value >>= 7) bytes.push_back(static_cast<char>(value | 0x80));
    bytes.push_back(static_cast<char>(value));
  }

  void Write(const Node& node) {
    bytes.push_back(static_cast<char>(node.kind));
    Number(static_cast<std::uint32_t>(node.line));
    Number(node.text.size());
    bytes += node.text;
    Number(node.items.size());
    for (const Node& item : node.items) Write(item);
    Number(node.entries.size());
    for (const Node::Entry& entry : node.entries) {
      Write(entry.key);
      Write(entry.value);
    }
  }

  /// A document, after its size in bytes, so that a reader can find each without reading those
  /// before it.
  void WriteDocument(const Node& document) {
    Writer inner;
    inner.Write(document);
    Number(inner.bytes.size());
    bytes += inner.bytes;
  }

  std::string bytes;
};

/// Reads what `Writer` wrote, trusting nothing: any fault ends the reading.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes(bytes) {}

  /// What the nodes read from now on belong to.
  void Belong(std::shared_ptr<const Node::Document> to) { document = std::move(to); }

  bool Number(std::uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (at == bytes.size()) return false;
      const auto byte = static_cast<unsigned char>(bytes[at++]);
      value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
      if (byte < 0x80) return true;
    }
    return false;
  }

  /// A count of things of at least `size` bytes each that the rest can hold.
  bool Count(size_t& count, size_t size) {
    std::uint64_t value = 0;
    if (!Number(value) || value > (bytes.size() - at) / size) return false;
    count = static_cast<size_t>(value);
    return true;
  }

  bool Read(Node& node, int depth) {
    if (depth > kDeepest || at == bytes.size()) return false;
    const auto kind = static_cast<unsigned char>(bytes[at++]);
    if (kind > static_cast<unsigned char>(Node::Kind::Map)) return false;
    node.kind = static_cast<Node::Kind>(kind);
    node.document = document;
    std::uint64_t line = 0;
    size_t size = 0;
    if (!Number(line) || line > std::numeric_limits<std::uint32_t>::max() || !Count(size, 1))
      return false;
    node.line = static_cast<int>(static_cast<std::uint32_t>(line));
    node.text.assign(bytes.substr(at, size));
    at += size;
    if (!Count(size, kSmallestNode)) return false;
    node.items.resize(size);
    for (Node& item : node.items) {
      if (!Read(item, depth + 1)) return false;
    }
    if (!Count(size, 2 * kSmallestNode)) return false;
    node.entries.resize(size);
    for (Node::Entry& entry : node.entries) {
      if (!Read(entry.key, depth + 1) || !Read(entry.value, depth + 1)) return false;
    }
    return true;
  }

  bool AtEnd() const { return at == bytes.size(); }

  /// Steps over the next `size` bytes, which it returns.
  bool Skip(size_t size, std::string_view& skipped) {
    if (size > bytes.size() - at) return false;
    skipped = bytes.substr(at, size);
    at += size;
    return true;
  }

 private:
  std::string_view bytes;
  size_t at = 0;
  std::shared_ptr<const Node::Document> document;
};

/// The nodes that an entry holds take about twelve times its bytes, and the reading's own pieces
/// some more: room that is not used costs no memory.
constexpr size_t kNodeBytesPerByte = 16;

std::optional<std::string> ReadWhole(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary | std::ios::ate);
  if (!stream) return std::nullopt;
  const std::streamoff size = stream.tellg();
  if (size < 0) return std::nullopt;
  std::string bytes(static_cast<size_t>(size), '\0');
  stream.seekg(0);
  if (!stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
  return bytes;
}

}  // namespace

void ParsedCache::MakeRoomToRead(size_t bytes) { Memory::MakeRoom(bytes * kNodeBytesPerByte); }

void ParsedCache::Use(std::vector<fs::path> roots, fs::path folder) {
  const std::lock_guard hold(SettingsLock());
  CurrentSettings() = {std::move(roots), std::move(folder)};
}

fs::path ParsedCache::EntryOf(const fs::path& file) { return EntryIn(CopySettings(), file); }

std::optional<std::vector<Node>> ParsedCache::Read(const fs::path& file, std::string_view yaml) {
  const fs::path entry = EntryOf(file);
  if (entry.empty()) return std::nullopt;
  const std::optional<std::string> bytes = ReadWhole(entry);
  Header header;
  if (!bytes || bytes->size() < sizeof header) return std::nullopt;
  std::memcpy(&header, bytes->data(), sizeof header);
  const std::string_view body = std::string_view(*bytes).substr(sizeof header);
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.stamp != kReaderStamp ||
      header.textSize != yaml.size() || header.bodySize != body.size() ||
      header.bodyHash != HashBytes(body) || header.textHash != HashBytes(yaml))
    return std::nullopt;

  // Where each document lies.
  Reader reader(body);
  size_t size = 0;
  if (!reader.Count(size, kSmallestNode + 1)) return std::nullopt;
  std::vector<std::string_view> parts(size);
  for (std::string_view& part : parts) {
    if (!reader.Count(size, 1) || !reader.Skip(size, part)) return std::nullopt;
  }
  if (!reader.AtEnd()) return std::nullopt;

  // Each document has a document of its own, as the parser gives it.
  std::vector<Node> documents(parts.size());
  std::atomic<size_t> next = 0;
  std::atomic<bool> whole = true;
  const auto readRest = [&] {
    // How many of the documents a thread takes is not known ahead: room for all of them.
    ParsedCache::MakeRoomToRead(body.size());
    for (size_t i = next++; i < parts.size() && whole; i = next++) {
      Reader part(parts[i]);
      part.Belong(std::make_shared<Node::Document>(Node::Document{file.string()}));
      if (!part.Read(documents[i], 0) || !part.AtEnd()) whole = false;
    }
  };
  const unsigned helpers =
      body.size() > kSplitBody && parts.size() > 1
          ? std::min({kMostReadingThreads, std::max(std::thread::hardware_concurrency(), 1u),
                      static_cast<unsigned>(parts.size())}) -
                1
          : 0;
  {
    std::vector<std::jthread> threads;
    for (unsigned i = 0; i < helpers; ++i) threads.emplace_back(readRest);
    readRest();
  }
  if (!whole) return std::nullopt;
  return documents;
}

void ParsedCache::Write(const fs::path& file, std::string_view yaml,
                        const std::vector<Node>& documents) {
  const fs::path entry = EntryOf(file);
  if (entry.empty()) return;
  Writer writer;
  writer.Number(documents.size());
  for (const Node& document : documents) writer.WriteDocument(document);

  Header header;
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.stamp = kReaderStamp;
  header.textHash = HashBytes(yaml);
  header.textSize = yaml.size();
  header.bodySize = writer.bytes.size();
  header.bodyHash = HashBytes(writer.bytes);

  // Written aside and renamed into place, so that a reader in another process sees a whole entry
  // or none.
  std::error_code ignored;
  fs::create_directories(entry.parent_path(), ignored);
  const fs::path aside =
      entry.string() + fmt::format(".{}.{:x}.part", getpid(),
                                   std::hash<std::thread::id>{}(std::this_thread::get_id()));
  {
    std::ofstream stream(aside, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(&header), sizeof header);
    stream.write(writer.bytes.data(), static_cast<std::streamsize>(writer.bytes.size()));
    if (!stream) {
      stream.close();
      fs::remove(aside, ignored);
      return;
    }
  }
  fs::rename(aside, entry, ignored);
  if (ignored) fs::remove(aside, ignored);
}

}  // namespace engine
