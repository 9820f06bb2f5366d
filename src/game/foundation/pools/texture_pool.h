#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace engine {
class PixelTexture;
}

namespace skerwind {

/// A campaign's spare textures.
class TexturePool : public Component {
 public:
  REFLECT(TexturePool, Component);

  /// The newest spare of that size, else the oldest one resized, else a new one. It repeats and is
  /// filtered, and may still hold its old picture.
  Ref<PixelTexture> GetTexture(int width, int height);
  /// The same, filtered only if `linear`.
  Ref<PixelTexture> GetTexture(int width, int height, bool linear);
  /// Empties the caller's handle. Harmless when that is empty already.
  void ReturnTexture(Ref<PixelTexture>& texture);
  /// Destroys the spares.
  void ClearPool();

 private:
  std::vector<Ref<PixelTexture>> pool;
};

}  // namespace skerwind
