#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace engine {
class Renderer;
class Sprite;
}  // namespace engine

// Marks that authoring tools read. In the game they do nothing.
namespace skerwind {

/// Which of its object's pose is to be baked into the children.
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
