#pragma once

#include "engine/canvas/graphics/graphic.h"
#include "game/prelude.h"

namespace engine {
class Sprite;
}

namespace skerwind {

/// A hero's or a raider's head, one quad over the element. The heads are drawn facing the other
/// way, so the picture is mirrored unless `flipX` is set. UV1 is the place in the quad, for the
/// rim that `canvas/headshot` draws; the tint is the renderer's colour, taken at material updates.
class HeadshotImage : public Graphic {
 public:
  REFLECT(HeadshotImage, Graphic);

  Ref<Sprite> sprite() const { return _sprite; }
  /// Every set rebuilds, so that setting the same head again also takes up a changed tint.
  void sprite(Ref<Sprite> value) {
    _sprite = value;
    SetAllDirty();
  }

  bool flipX = false;  ///< Draw the picture as stored.

 protected:
  void UpdateMaterial() override;
  void FillMesh(VertexList& vertices) override;
  Ref<Texture> MainTexture() const override;
  Ref<Material> DefaultMaterial() const override;

 private:
  Ref<Sprite> _sprite;
};

}  // namespace skerwind
