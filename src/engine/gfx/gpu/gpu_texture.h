#pragma once

#include "engine/gfx/gpu/gpu.h"
#include "engine/gfx/image.h"

#include <memory>
#include <optional>
#include <span>

namespace engine {

enum class TextureFilter { Point, Bilinear, Trilinear };
enum class TextureWrap { Repeat, Clamp, Mirror };
/// `Alpha8` holds one channel, which shaders read as the alpha of white.
enum class TextureFormat { Rgba8, RgbaHalf, Alpha8 };

/// Room for a texture, made on the device's helper (`Gpu::Help`) while its maker goes on: the
/// driver clears all of a texture's room as it makes it, which for a large one takes milliseconds
/// of page faults. A texture of the same measures takes it once it is made, and makes its own
/// until then. Room that no texture took is let go with this.
class TextureRoom {
 public:
  /// Null where the device has no helper or cannot hold a texture of that size, and for a full-size
  /// level of less than 4 MB. With `fill` (for `Rgba8`) the helper gives the full-size level that
  /// colour too.
  static std::unique_ptr<TextureRoom> MakeAhead(int width, int height, TextureFormat format,
                                                int mipLevels, bool withDepth = false,
                                                std::optional<Color32> fill = std::nullopt);
  TextureRoom(const TextureRoom&) = delete;
  TextureRoom& operator=(const TextureRoom&) = delete;
  ~TextureRoom();

  /// The room, if it is made and has these measures, or 0. Either way it is given: room that
  /// was not taken is let go, and the helper makes it no more.
  unsigned Take(int width, int height, TextureFormat format, int mipLevels);
  /// Once `Take` gave room: the depth and stencil buffer made beside it, or 0.
  unsigned TakeDepth();
  /// Once `Take` gave room made with a fill: its colour, which all of the full-size level holds.
  std::optional<Color32> TakenFill() const;

 private:
  struct Made;
  explicit TextureRoom(std::shared_ptr<Made> made) : made(std::move(made)) {}
  std::shared_ptr<Made> made;
};

/// Texture memory on the device. Needs an attached device, but may outlive it.
class GpuTexture {
 public:
  /// `mipLevels` counts the full-size level, and is cut to what the size allows. The texture takes
  /// `room` where it can.
  GpuTexture(int width, int height, TextureFormat format, int mipLevels,
             TextureRoom* room = nullptr);
  GpuTexture(const GpuTexture&) = delete;
  GpuTexture& operator=(const GpuTexture&) = delete;
  ~GpuTexture();

  /// Sends `area` of `picture` to the place whose lower-left corner is (x, y).
  void Upload(const Image& picture, PixelRect area, int x, int y);
  /// `image` has the texture's size; only `area` of it is sent.
  void Upload(const Image& image, PixelRect area) { Upload(image, area, area.x, area.y); }
  void Upload(const Image& image, int firstRow, int rowCount) {
    Upload(image, {0, firstRow, image.width, rowCount});
  }
  /// Gives the full-size level one colour.
  void Fill(Color32 color);
  /// The full-size level's `area`, which lies inside it, for `Rgba8`. Waits for the device.
  Image Read(PixelRect area) const;
  /// For `Alpha8`: `area` of a picture of one byte a texel, `rowLength` to a row.
  void Upload(std::span<const uint8_t> texels, int rowLength, PixelRect area);
  /// The smaller levels are made again when it is next bound.
  void MarkChanged() { madeLevels = 1; }
  /// Levels from 1 on, each half the one before (`Image::NextMip`), after the full-size level.
  /// Those that are not given are made from the last one when it is next bound.
  void UploadMips(std::span<const Image> levels);

  void Bind(int unit, TextureFilter filter, TextureWrap wrap);
  unsigned Handle() const { return handle; }

 private:
  unsigned handle = 0;
  int width, height;
  int mipLevels;
  /// The levels that hold their picture; the device makes the rest from the last of them.
  int madeLevels = 1;
  std::optional<std::pair<TextureFilter, TextureWrap>> sampling;
};

/// A texture that can be drawn into. It starts out transparent black.
class GpuTarget {
 public:
  /// The depth buffer has 24 bits, and 8 of stencil with it.
  GpuTarget(int width, int height, TextureFormat format, int mipLevels, bool withDepth,
            TextureRoom* room = nullptr);
  ~GpuTarget();

  /// Makes it the target of all drawing, limited to `viewport`.
  void Bind(PixelRect viewport);
  /// These work on the bound target, inside the scissor area.
  static void Clear(std::optional<Color> color, bool depthAndStencil);

  /// What lies outside the target reads as transparent black.
  Image Read(PixelRect area) const;
  /// Reads `area`, which lies inside the target, into `into` with its lower-left corner at (x, y),
  /// where there is room for it.
  void ReadInto(PixelRect area, Image& into, int x, int y) const;
  /// Stretches the picture over the window.
  void CopyToWindow(int windowWidth, int windowHeight) const;

  PixelRect Area() const { return {0, 0, width, height}; }

  GpuTexture texture;

 private:
  int width, height;
  TextureFormat format;
  unsigned framebuffer = 0;
  unsigned depthBuffer = 0;
};

}  // namespace engine
