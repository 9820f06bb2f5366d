#pragma once

#include "engine/canvas/graphics/graphic.h"
#include "game/prelude.h"

namespace engine {
class Sprite;
}

namespace skerwind {

/// An ornament: a sprite's own outline stretched over the rectangle, whole or mirrored. Its
/// material gets (progress, fade) in `uv1`.
class UiFlairGraphic : public Graphic {
 public:
  REFLECT(UiFlairGraphic, Graphic);

  enum class Mode {
    None,
    Mirror,     ///< The sprite is the left half.
    Quadrants,  ///< The sprite is the top left quarter.
  };

  Ref<Sprite> GetSprite() const { return sprite; }
  void SetSprite(Ref<Sprite> value) { ChangeAll(sprite, value); }
  float Progress() const { return progress; }
  void SetProgress(float value) { ChangeVertices(progress, value); }
  float Fade() const { return fade; }
  void SetFade(float value) { ChangeVertices(fade, value); }
  Mode GetMode() const { return mode; }
  void SetMode(Mode value) { ChangeVertices(mode, value); }

  /// Plays it in, holds it and fades it out, in unscaled seconds. Progress and fade count the
  /// seconds of their phase and then jump to 1. The fade is not reset at the start.
  Routine<> PlayOnceEnumerator(float inTime, float waitTime, float outTime);

 protected:
  void FillMesh(VertexList& vertices) override;
  Ref<Texture> MainTexture() const override;
  Ref<Material> DefaultMaterial() const override;

 private:
  void MaybeSetupArrays();
  /// Adds one copy; a negative size mirrors it.
  void AddVerts(VertexList& vertices, const Rect& area) const;

  Ref<Sprite> sprite;
  float progress = 1;
  float fade = 0;
  Mode mode = Mode::None;

  VertexList unitMesh;  ///< The outline of `lastSprite`, within the unit square.
  Ref<Sprite> lastSprite;
};

}  // namespace skerwind
