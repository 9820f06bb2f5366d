#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "game/prelude.h"

namespace engine {
class Sprite;
}

namespace skerwind {

/// The geometry of one sprite, cached: its outline box in units from the pivot (`v`) and its
/// texture rectangle in 0..1 (`uv`). Corners always come in one order: (min, min), (max, min),
/// (min, max), (max, max); any other index reads as the last one. A quad over corners b..b+3 is the
/// triangles (b, b+1, b+2) and (b+2, b+1, b+3).
struct SpriteBounds {
  SpriteBounds() = default;
  explicit SpriteBounds(const Sprite& sprite);

  static Rect GetUVRect(const Sprite& sprite);
  static Vec2 Corner(const Rect& rect, int k);

  Vec2 GetUvCorner(int k) const { return Corner(uv, k); }
  Vec2 GetUv2Corner(int k) const { return Corner(v, k); }
  std::array<Vec2, 4> GetUvCorners() const;
  std::array<Vec2, 4> GetUv2Corners() const;
  /// Writes the four corners into `array` from `offset` on.
  void SetUvCorner(std::vector<Vec2>& array, size_t offset) const;
  void SetUv2Corner(std::vector<Vec2>& array, size_t offset) const;

  Rect v;
  Rect uv;
  /// The part of `v` and of `uv` that a picture drawn only where its alpha reaches a half needs
  /// (`Sprite::SolidRect`), as the plants' quads cut to it are, and whether that is less than the
  /// whole.
  Rect inkV;
  Rect inkUv;
  bool cutsToInk = false;
  /// `Sprite::Taper` as shares of the width: how far the bottom's corners, then the top's, can
  /// move in from the left and from the right of `v` and `uv`; all zero when none can.
  Vec4 taper{0};
  int32_t hash = 0;
};

/// Bounds by sprite, computed once. Every pool also fills one cache that the whole program shares.
class SpriteBoundsPool {
 public:
  SpriteBounds GetSpriteBounds(Ref<Sprite> sprite);
  static SpriteBounds GetSpriteBoundsStatic(Ref<Sprite> sprite);

 private:
  static std::unordered_map<Ref<Sprite>, SpriteBounds>& StaticBoundDict();

  std::unordered_map<Ref<Sprite>, SpriteBounds> boundDict;
};

}  // namespace skerwind
