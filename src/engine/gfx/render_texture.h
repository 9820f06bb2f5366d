#pragma once

#include "engine/gfx/texture.h"
#include "engine/math/rect.h"

namespace engine {

enum class DepthBuffer { None, WithStencil };

/// A texture that cameras, command buffers and blits draw into. It starts out transparent black,
/// and stays so while there is no graphics device.
class RenderTexture : public Texture {
 public:
  REFLECT(RenderTexture, Texture);

  /// Half floats fall back to bytes on a device that cannot draw into them.
  static Ref<RenderTexture> Create(int width, int height, DepthBuffer depth = DepthBuffer::None,
                                   TextureFormat format = TextureFormat::Rgba8);

  DepthBuffer Depth() const { return depth; }
  TextureFormat Format() const { return format; }

  /// Waits for the device. `area` is in texels and is cut to whole ones; what lies outside the
  /// texture reads as transparent black.
  Image Read(const Rect& area) const;
  Image Read() const { return Read(Rect(kZero2, Size())); }
  /// Reads `area` into `into` with its lower-left corner at (x, y), without a picture between:
  /// false, with nothing read, unless the area lies inside both.
  bool ReadInto(PixelRect area, Image& into, int x, int y) const;

  /// Room on the device for the picture of a texture of these measures, made meanwhile where the
  /// device can (`TextureRoom`), for one that is known long before it is first drawn into.
  static std::unique_ptr<TextureRoom> MakeRoomAhead(Vec2Int size, DepthBuffer depth,
                                                    TextureFormat format = TextureFormat::Rgba8);
  /// The room that the picture takes when it is first drawn into, where the measures agree.
  void GiveRoom(std::unique_ptr<TextureRoom> made) { room = std::move(made); }

  /// A texture of the pool of temporary ones: a free one of that size and kind, else a new one. It
  /// may hold an earlier user's picture. Give it back with `ReleaseTemporary`.
  static Ref<RenderTexture> GetTemporary(int width, int height,
                                         DepthBuffer depth = DepthBuffer::None,
                                         TextureFormat format = TextureFormat::Rgba8);
  /// Returns it to the pool; harmless twice, or for one that the pool did not give.
  static void ReleaseTemporary(Ref<RenderTexture> texture);
  /// How many wait in the pool, for tests.
  static int FreeTemporaryCount();

  /// Frees the device's memory. It is taken again, blank, when next drawn into.
  void Release() {
    target.reset();
    ++drawings;
  }

  GpuTexture* OnDevice() const override { return target ? &target->texture : nullptr; }
  /// Moves on whenever it is drawn into or let go.
  uint64_t PictureVersion() const override { return drawings; }
  /// For the drawing code, while there is a device.
  GpuTarget& Target();

 private:
  DepthBuffer depth = DepthBuffer::None;
  TextureFormat format = TextureFormat::Rgba8;
  std::unique_ptr<GpuTarget> target;
  std::unique_ptr<TextureRoom> room;
  /// Counts the times it was bound to be drawn into, or let go.
  uint64_t drawings = 0;
};

}  // namespace engine
