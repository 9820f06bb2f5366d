#include "engine/gfx/image.h"

#include <png.h>

#include <array>
#include <fstream>
#include <span>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr unsigned kLargestSide = 16384;

/// A negative stride makes libpng walk our rows from the last to the first.
int UpwardStride(int width) { return -width * int{sizeof(Color32)}; }

size_t IndexOf(const Image& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
    throw std::out_of_range(
        fmt::format("No pixel ({}, {}) in {} by {}", x, y, image.width, image.height));
  }
  return size_t(y) * image.width + x;
}

}  // namespace

Image::Image(int width, int height, Color32 fill) : width(width), height(height) {
  if (width < 0 || height < 0) Fail("An image cannot be {} by {}", width, height);
  pixels.assign(size_t(width) * height, fill);
}

Color32& Image::At(int x, int y) { return pixels[IndexOf(*this, x, y)]; }
Color32 Image::At(int x, int y) const { return pixels[IndexOf(*this, x, y)]; }

Image Image::Reduced(int factor) const {
  Image reduced(width / factor, height / factor);
  const int n = factor * factor;
  // A row of blocks at a time, read row by row of the source; sums of whole numbers come out the
  // same in any order.
  std::vector<std::array<int, 4>> sums(reduced.width);
  for (int y = 0; y < reduced.height; ++y) {
    std::ranges::fill(sums, std::array<int, 4>{});
    for (int dy = 0; dy < factor; ++dy) {
      const Color32* row = pixels.data() + size_t(y * factor + dy) * width;
      for (int x = 0; x < reduced.width; ++x) {
        std::array<int, 4>& sum = sums[x];
        for (const Color32& c : std::span(row + size_t(x) * factor, factor)) {
          sum[0] += c.r;
          sum[1] += c.g;
          sum[2] += c.b;
          sum[3] += c.a;
        }
      }
    }
    Color32* out = reduced.pixels.data() + size_t(y) * reduced.width;
    for (int x = 0; x < reduced.width; ++x) {
      const std::array<int, 4>& sum = sums[x];
      out[x] = Color32(static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n),
                       static_cast<uint8_t>(sum[2] / n), static_cast<uint8_t>(sum[3] / n));
    }
  }
  return reduced;
}

void Image::Paste(const Image& source, int x, int y) {
  const int left = std::max(x, 0), right = std::min(x + source.width, width);
  if (left >= right) return;
  for (int row = std::max(y, 0); row < std::min(y + source.height, height); ++row) {
    std::copy_n(&source.pixels[IndexOf(source, left - x, row - y)], right - left, &At(left, row));
  }
}

Bytes Image::EncodePng() const {
  png_image png{.version = PNG_IMAGE_VERSION,
                .width = unsigned(width),
                .height = unsigned(height),
                .format = PNG_FORMAT_RGBA};
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
  Bytes bytes(size);
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels.data(), UpwardStride(width),
                                 nullptr)) {
    Fail("Cannot encode a PNG: {}", png.message);
  }
  bytes.resize(size);
  bytes.shrink_to_fit();
  return bytes;
}

Image Image::DecodePng(ByteSpan bytes) {
  png_image png{.version = PNG_IMAGE_VERSION};
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    Fail("Not a PNG: {}", png.message);
  }
  const std::unique_ptr<png_image, decltype(&png_image_free)> release(&png, png_image_free);
  if (std::max(png.width, png.height) > kLargestSide) {
    Fail("A PNG of {} by {} is too large", png.width, png.height);
  }
  png.format = PNG_FORMAT_RGBA;
  Image image(png.width, png.height);
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), UpwardStride(image.width),
                             nullptr)) {
    Fail("Damaged PNG: {}", png.message);
  }
  return image;
}

void Image::SavePng(const std::filesystem::path& file) const {
  const Bytes bytes = EncodePng();
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream stream(file, std::ios::binary);
  stream.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
  if (!stream.flush()) Fail("Cannot write {}", file.string());
}

Image Image::LoadPng(const std::filesystem::path& file) {
  Bytes bytes(std::filesystem::file_size(file));
  std::ifstream stream(file, std::ios::binary);
  if (!stream.read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes))) {
    Fail("Cannot read {}", file.string());
  }
  // A picture that the game reads long after it was baked must say which file is damaged.
  try {
    return DecodePng(bytes);
  } catch (const std::exception& error) {
    Fail("{}: {}", file.string(), error.what());
  }
}

}  // namespace engine
