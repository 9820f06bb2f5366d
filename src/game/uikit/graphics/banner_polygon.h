#pragma once

#include "engine/canvas/graphics/graphic.h"
#include "engine/core/component.h"
#include "game/prelude.h"

namespace engine {
class RawImage;
class Sprite;
}  // namespace engine

namespace skerwind {

class HeroDefinition;
class UiPolygon;

/// A hero's long pennant: one stretched column of the flag for the body, a tip whose edge follows
/// a polygon profile placed in the square at the rectangle's right end, the flag's top and bottom
/// borders kept at their proportions above and below the rectangle, and a shade from the hero's
/// colour at the top to its square at the bottom. Without a profile or a flag it draws nothing.
class BannerPolygon : public Graphic {
 public:
  REFLECT(BannerPolygon, Graphic);

  /// The hero's flag in a muted hero colour; `faded` mutes it further.
  void Setup(const HeroDefinition& heroDef, bool faded);
  /// The colour that `Setup` gives a hero of that colour.
  static Color BannerColor(Color heroColor, bool faded);

  Ref<Sprite> sprite;
  Ref<UiPolygon> polygon;
  bool addEnd = true;  ///< Runs on past the profile to the end of the flag.

 protected:
  void FillMesh(VertexList& vertices) override;
  Ref<Texture> MainTexture() const override;

 private:
  static inline VertexList profile;  ///< Scratch of every fill, on the main thread.
};

/// The plain pennant: a body that stretches one column of the flag and a tip that shows the rest
/// at the flag's proportions.
class BannerGraphic : public Component {
 public:
  REFLECT(BannerGraphic, Component);

  void Setup(const HeroDefinition& heroDef);

  Ref<RawImage> bannerStretch;
  Ref<RawImage> bannerTip;
};

}  // namespace skerwind
