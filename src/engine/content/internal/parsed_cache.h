#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/content/node.h"

namespace engine {

/// Keeps the documents of content files as they were parsed, in a compact binary form, so that
/// the next process reads them without parsing YAML again. An entry holds a hash of the text it
/// was parsed from and a stamp of the reader that parsed it: one that is stale, damaged or
/// written by another version of the reader is ignored, and the file is parsed and kept anew.
/// Only files that parsed without a fault are kept, so every fault is found again each time.
namespace ParsedCache {

/// Keeps the files below `roots` in `folder`; no roots keeps none. Where the folder cannot be
/// written, files are parsed each time.
void Use(std::vector<std::filesystem::path> roots, std::filesystem::path folder);

/// The documents of `file`, whose text is `yaml`, as kept; nothing when they are not kept as
/// parsed from this very text by this reader.
std::optional<std::vector<Node>> Read(const std::filesystem::path& file, std::string_view yaml);

/// Keeps the documents that `file`'s text `yaml` parsed into, when the file is below a root.
void Write(const std::filesystem::path& file, std::string_view yaml,
           const std::vector<Node>& documents);

/// Grows the calling thread's heap for the nodes of about `bytes` of entries or text, which it is
/// about to read (`Memory::MakeRoom`).
void MakeRoomToRead(size_t bytes);

/// Where `file`'s entry lies, kept or not; empty for a file that is not kept.
std::filesystem::path EntryOf(const std::filesystem::path& file);

}  // namespace ParsedCache

}  // namespace engine
