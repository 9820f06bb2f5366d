/*
 * Stores sound as a 44-byte header followed by the raw samples, both copied between file and
 * memory just as they lie. HeaderFor builds the only header that a channel count and data size can
 * have; Save writes it, and Load takes no file whose header differs from it.
 */
#include "engine/audio/wave.h"

#include <array>
#include <bit>
#include <fstream>
#include <stdexcept>

namespace engine {
namespace {

static_assert(std::endian::native == std::endian::little, "Wave files are read in place");

using Tag = std::array<char, 4>;
constexpr int kSampleBytes = sizeof(std::int16_t);

// The fields stand in file order and fall into place without padding. Reordering or resizing one
// changes the file format.
struct Header {
  Tag riff = {'R', 'I', 'F', 'F'};
  std::uint32_t riffBytes = 0;
  Tag wave = {'W', 'A', 'V', 'E'};
  Tag format = {'f', 'm', 't', ' '};
  std::uint32_t formatBytes = 16;
  std::uint16_t encoding = 1;
  std::uint16_t channels = 0;
  std::uint32_t rate = kSampleRate;
  std::uint32_t bytesPerSecond = 0;
  std::uint16_t frameBytes = 0;
  std::uint16_t sampleBits = 8 * kSampleBytes;
  Tag data = {'d', 'a', 't', 'a'};
  std::uint32_t dataBytes = 0;

  bool operator==(const Header&) const = default;
};

Header HeaderFor(int channels, std::size_t dataBytes) {
  Header header;
  // Counts the bytes after this field, so 1000 bytes of samples give 36 + 1000 = 1036.
  header.riffBytes = sizeof(Header) - sizeof(header.riff) - sizeof(header.riffBytes) + dataBytes;
  header.channels = channels;
  header.frameBytes = channels * kSampleBytes;
  header.bytesPerSecond = kSampleRate * header.frameBytes;
  header.dataBytes = dataBytes;
  return header;
}

}  // namespace

Wave Wave::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  Header header;
  in.read(reinterpret_cast<char*>(&header), sizeof(header));
  // The data size comes from the file's real length, so a file cut short does not match its own
  // header. `in` is tested first because file_size throws an error of its own when the file is
  // missing.
  const bool usable =
      in && (header.channels == 1 || header.channels == 2) &&
      header == HeaderFor(header.channels, std::filesystem::file_size(file) - sizeof(header));
  if (!usable) throw std::runtime_error("Cannot read the sound " + file.string());

  Wave wave{header.channels, std::vector<std::int16_t>(header.dataBytes / kSampleBytes)};
  in.read(reinterpret_cast<char*>(wave.samples.data()), wave.samples.size() * kSampleBytes);
  return wave;
}

void Wave::Save(const std::filesystem::path& file) const {
  const Header header = HeaderFor(channels, samples.size() * kSampleBytes);
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&header), sizeof(header));
  out.write(reinterpret_cast<const char*>(samples.data()), header.dataBytes);
  // The flush brings out write errors that would otherwise pass unnoticed when the stream is
  // destroyed.
  if (!out.flush()) throw std::runtime_error("Cannot write the sound " + file.string());
}

// Dividing by the channels first counts frames: 88200 stereo samples last one second.
float Wave::Seconds() const { return static_cast<float>(samples.size() / channels) / kSampleRate; }

}  // namespace engine
