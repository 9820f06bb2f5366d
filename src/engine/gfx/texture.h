#pragma once

#include "engine/core/asset.h"
#include "engine/gfx/gpu/gpu_texture.h"

namespace engine {

class RenderTexture;

/// Anything that a shader can sample: a `PixelTexture` or a `RenderTexture`. Texture coordinates
/// start at the bottom left.
class Texture : public Asset {
 public:
  REFLECT(Texture, Asset);

  int Width() const { return size.x; }
  int Height() const { return size.y; }
  Vec2Int Size() const { return size; }
  Vec2 TexelSize() const { return 1.0f / Vec2(size); }

  /// For the drawing code, while there is a device. Null while it holds no picture.
  virtual GpuTexture* OnDevice() const = 0;
  /// Two equal answers promise the same picture between them, for what keeps something drawn
  /// from it. A kind of texture that cannot tell gives a new number each time.
  virtual uint64_t PictureVersion() const;

  TextureFilter filter = TextureFilter::Bilinear;
  TextureWrap wrap = TextureWrap::Clamp;
  int mipLevels = 1;  ///< Counts the full-size level. Set it before the texture is first used.

  static constexpr int kAllMipLevels = 16;

 protected:
  /// Throws when a side is below 1.
  void SetSize(int width, int height);

 private:
  Vec2Int size{1, 1};
};

/// A texture whose pixels stay in memory, to be read and written. Changes reach the graphics
/// device when it is next drawn, so there is no upload to ask for. The pixels of a picture from a
/// file that nothing has read or changed are let go once they are on the device, and read from
/// the file again should anything ask for them; from then on they stay. Those of a texture made
/// by `CreateOnDevice` live on the device alone.
class PixelTexture : public Texture {
 public:
  REFLECT(PixelTexture, Texture);

  PixelTexture();
  ~PixelTexture() override;

  static Ref<PixelTexture> Create(int width, int height, Color32 fill = {}, std::string name = {});
  static Ref<PixelTexture> Create(Image image, std::string name = {});
  /// With a graphics device, a large picture that is pasted into and seldom read: its pixels are
  /// made and changed on the device alone (`Paste`, `PasteFrom`), and `GetPixel` asks the device.
  /// Any other reading or change brings them into memory, where they then stay. Without a device it
  /// is made as `Create` makes it, and lets its pixels go once a device holds them.
  static Ref<PixelTexture> CreateOnDevice(int width, int height, Color32 fill = {},
                                          std::string name = {});
  /// For one of `CreateOnDevice`: the room that its copy on the device takes when first made,
  /// where the measures agree. Room made with its fill colour (`TextureRoom::MakeAhead`) is not
  /// filled again.
  void GiveRoom(std::unique_ptr<TextureRoom> made) { room = std::move(made); }

  const Image& GetImage() const;
  /// Whether the pixels are in memory now.
  bool HoldsPixels() const { return unreadFile.empty() && !pixelsOnDevice; }
  /// Takes the image's size too.
  void SetImage(Image value);
  /// The PNG file is read when its pixels are first needed. With a graphics device it is read,
  /// and its smaller levels made (set `mipLevels` first), on a thread of its own from now on.
  void SetFile(const std::filesystem::path& png, int width, int height);
  /// Grows with every change of the pixels, for what keeps something made from them.
  uint64_t Changes() const { return changes; }

  /// Bottom row first.
  const std::vector<Color32>& Pixels() const { return GetImage().pixels; }
  /// Throws unless there is one for each texel.
  void SetPixels(std::span<const Color32> pixels);
  void Fill(Color32 color);
  /// Copies `source` with its bottom left corner at (x, y). What does not fit is left out.
  void Paste(const Image& source, int x, int y);
  /// Copies `area` of what the device drew into `source` the same way.
  void PasteFrom(const RenderTexture& source, PixelRect area, int x, int y);

  /// Places outside the texture follow `wrap`.
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 color);
  /// Blends the four texels round `uv`, whatever the filter.
  Color Sample(Vec2 uv) const;

  GpuTexture* OnDevice() const override;
  uint64_t PictureVersion() const override { return changes; }

 private:
  /// The image, with this area marked for upload.
  Image& Edit(PixelRect area);
  /// Reads the file or the device, if the pixels are not in memory, without asking to keep them.
  const Image& LoadPixels() const;
  /// The device's copy, made (in `blank`) if there is none yet.
  GpuTexture& Device() const;
  /// Copies `part` of `source` with its bottom left corner at (x, y).
  void PasteOnDevice(const Image& source, PixelRect part, int x, int y);

  struct Reading;

  mutable Image image{1, 1};
  mutable std::string unreadFile;
  /// The file being read ahead, for `unreadFile`.
  mutable std::unique_ptr<Reading> reading;
  /// The smaller levels that came with the file's pixels, until they are on the device.
  mutable std::vector<Image> mips;
  /// The file that the pixels in memory match, until they are changed.
  std::string sourceFile;
  /// Something has read the pixels, so they stay in memory.
  mutable bool keepPixels = false;
  /// Made by `CreateOnDevice`: the pixels are let go once they are on the device.
  bool onDeviceOnly = false;
  /// The device holds the pixels, and the image is a stand-in.
  mutable bool pixelsOnDevice = false;
  /// The colour of a texture whose pixels are on the device but that is not there yet.
  Color32 blank;
  mutable std::unique_ptr<GpuTexture> uploaded;
  /// The device's room for the picture of a file, made while the file is read, or given.
  mutable std::unique_ptr<TextureRoom> room;
  /// The areas changed since the last upload, each cut to the texture.
  mutable std::vector<PixelRect> changed;
  uint64_t changes = 0;
};

}  // namespace engine
