#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

/// Frames a second of every baked sound and of every recording.
inline constexpr int kSampleRate = 44100;

/// Sixteen-bit sound at kSampleRate.
struct Wave {
  int channels = 1;
  std::vector<std::int16_t> samples;  ///< Interleaved, left first.

  /// Reads a file that Save wrote. Throws if it is missing, cut short or of another format.
  static Wave Load(const std::filesystem::path& file);
  /// Writes a RIFF wave file. Throws if it cannot.
  void Save(const std::filesystem::path& file) const;

  float Seconds() const;
};

}  // namespace engine
