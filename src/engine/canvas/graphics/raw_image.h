#pragma once

#include "engine/canvas/graphics/graphic.h"

namespace engine {

/// Shows an area of any texture, such as one that a camera draws into.
class RawImage : public Graphic {
 public:
  REFLECT(RawImage, Graphic);

  Ref<Texture> GetTexture() const { return texture; }
  void SetTexture(Ref<Texture> value) { ChangeAll(texture, value); }
  Rect UvRect() const { return uvRect; }
  void SetUvRect(Rect value) { ChangeVertices(uvRect, value); }

 protected:
  void FillMesh(VertexList& vertices) override { vertices.AddQuad(GetRect(), GetColor(), uvRect); }
  Ref<Texture> MainTexture() const override { return texture; }

 private:
  Ref<Texture> texture;
  Rect uvRect{0, 0, 1, 1};
};

}  // namespace engine
