#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace engine {
class Renderer;
class Sprite;
}  // namespace engine

// Components that content may carry, and that do nothing in the game.
namespace skerwind {

/// A note of which parts of its object's pose an author means to reset.
class ApplyAndRemove : public Component {
 public:
  REFLECT(ApplyAndRemove, Component);

  bool resetPosition = true;
  bool resetScale = true;
  bool resetRotation = true;
};

class TreeSearch : public Component {
 public:
  REFLECT(TreeSearch, Component);

  void Search() {}
};

/// Names the surface that a video belongs on.
class SwitchVideoPlayback : public Component {
 public:
  REFLECT(SwitchVideoPlayback, Component);

  Ref<Renderer> videoRenderer;
};

class TextOnTexture : public Component {
 public:
  REFLECT(TextOnTexture, Component);

  /// Always empty: the game letters no stand-in pictures, so callers go without.
  static Ref<Sprite> GetSprite(int width, int height, Vec2 pivot, std::string_view text,
                               Color background, Color textColor) {
    return {};
  }
};

}  // namespace skerwind
