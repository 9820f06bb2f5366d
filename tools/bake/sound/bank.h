#pragma once

#include <filesystem>

namespace bake {

/// Bakes every event of the bank `source` into `folder`: a wave file for each variation, and
/// `bank.yaml` for the game to load. Throws, with file and line, at the first mistake.
void BakeBank(const std::filesystem::path& instruments, const std::filesystem::path& source,
              const std::filesystem::path& folder);

}  // namespace bake
