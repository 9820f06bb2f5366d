#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

using Bytes = std::vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;

/// Bytes that several holders, on any threads, read without copying. Null means "no data".
using SharedBytes = std::shared_ptr<const Bytes>;

inline SharedBytes Share(Bytes bytes) { return std::make_shared<const Bytes>(std::move(bytes)); }

}  // namespace engine
