#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace engine {
class Sprite;
}

namespace skerwind {

/// Another set of sprites for a sequence whose names end in a four-digit index.
class SpriteBank : public Component {
 public:
  REFLECT(SpriteBank, Component);

  /// `oldSprite` itself when its index is past the set. Throws when its name has no index.
  Ref<Sprite> GetReplacement(Ref<Sprite> oldSprite);

  std::vector<Ref<Sprite>> allSprites;

 private:
  std::unordered_map<Ref<Sprite>, Ref<Sprite>> replacements;
};

/// Gives a decoration a random size and sprite when it is created.
class SpriteRandomizer : public Component {
 public:
  REFLECT(SpriteRandomizer, Component);

  void OnCreate() override;

  std::vector<Ref<Sprite>> sprites;
  float minScale = 0.9f;
  float maxScale = 1.1f;
};

}  // namespace skerwind
