#include "engine/gfx/image.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdio>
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

void AppendPng(png_structp png, png_bytep data, size_t length) {
  auto& bytes = *static_cast<Bytes*>(png_get_io_ptr(png));
  // No exception may cross libpng: a failed allocation is reported as its own fault.
  bool isFull = false;
  try {
    bytes.insert(bytes.end(), data, data + length);
  } catch (const std::bad_alloc&) {
    isFull = true;
  }
  if (isFull) png_error(png, "out of memory");
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp text) {
  auto& message = *static_cast<std::array<char, 256>*>(png_get_error_ptr(png));
  std::snprintf(message.data(), message.size(), "%s", text);
  png_longjmp(png, 1);
}

/// As the simplified reader and writer do, warnings stay quiet.
void IgnorePngWarning(png_structp, png_const_charp) {}
void FlushNothing(png_structp) {}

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
  // A level's end saves its pictures again. Unfiltered rows, packed lightly, as libpng's own
  // quick form: a sixth of the time of its defaults, for about a third more bytes.
  constexpr int kCompression = 3;
  Bytes bytes;
  std::array<char, 256> message{};
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, OnPngError, IgnorePngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, &info);
    Fail("Cannot encode a PNG: out of memory");
  }
  // libpng leaves through here on a fault; nothing between that needs undoing is made on the way.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    Fail("Cannot encode a PNG: {}", message[0] ? message.data() : "out of memory");
  }
  // Without a flush of our own libpng would hand the byte buffer to the C library's fflush.
  png_set_write_fn(png, &bytes, AppendPng, FlushNothing);
  png_set_IHDR(png, info, unsigned(width), unsigned(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, kCompression);
  png_write_info(png, info);
  // Our rows run from the bottom up, a PNG's from the top down.
  for (int row = height - 1; row >= 0; --row) {
    png_write_row(png, reinterpret_cast<png_const_bytep>(&pixels[size_t(row) * width]));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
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
