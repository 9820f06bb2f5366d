#pragma once

#include "engine/core/bytes.h"
#include "engine/core/reflect.h"
#include "game/prelude.h"

namespace engine {
class PixelTexture;
}

namespace skerwind {

/// A texture that is saved as a PNG file. It owns the texture.
class SavedTexture {
 public:
  REFLECT(SavedTexture);

  /// A save that holds a larger picture is refused, so that it cannot eat the machine's memory.
  static constexpr int kLongestSide = 4096;

  SavedTexture() = default;
  SavedTexture(int width, int height);
  SavedTexture(const SavedTexture&) = delete;
  SavedTexture& operator=(const SavedTexture&) = delete;
  ~SavedTexture() { Unload(); }

  Ref<PixelTexture> Tex() const { return tex; }
  void Unload();

 private:
  static void CheckSize(int64_t width, int64_t height);
  void PreSave();
  void PostLoad();

  int width = 0;
  int height = 0;
  Bytes bytes;
  Ref<PixelTexture> tex;
  /// The texture and its count of changes when `bytes` were last encoded or read: a save that
  /// finds them the same keeps the bytes, which hold the same pixels.
  ObjectId encodedFrom;
  uint64_t encodedChanges = 0;
};

}  // namespace skerwind
