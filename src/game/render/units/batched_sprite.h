#pragma once

#include "engine/gfx/shading/property_set.h"

#include <array>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "game/prelude.h"

namespace engine {
class Mesh;
class MeshRenderer;
class Sprite;
class SpriteRenderer;
class Texture;
}  // namespace engine

namespace skerwind {

/// Draws the sprite renderer on its object through a four-vertex quad of its own, whose corners
/// the unit shaders spread: all four vertices sit at the origin, the second uv set holds each
/// corner's offset (already scaled to the world), the normal the quad's right and the tangent its
/// up with the picture's height in w. The quad covers only the sprite's ink (`Sprite::InkRect`),
/// since the rest of its rectangle draws nothing but costs a software device as much; the third uv
/// set holds the same corner of the whole rectangle. The sprite renderer stays as the holder of
/// sprite, colour and material, switched off. Unit shadows, unit pictures and spears are drawn so.
class BatchedSprite : public Component {
 public:
  REFLECT(BatchedSprite, Component);

  /// Makes the quad; harmless when it exists, and callable on an inactive object.
  void StartUp();

  Color GetColor();
  /// Written to the vertices only when it differs.
  void SetColor(Color value);
  Ref<Sprite> GetSprite();
  /// Refits the quad when the sprite differs.
  void SetSprite(Ref<Sprite> value);
  /// After the object's scale changed; nothing before start-up.
  void UpdateScale();
  Ref<SpriteRenderer> Renderer();
  /// As `Renderer`, its handle tested once.
  SpriteRenderer* FoundRenderer();
  Ref<Mesh> QuadMesh() const { return mesh; }

  /// Hands `block`'s values to the quad's pass, keeping the sprite's texture.
  void CommitBlock();
  /// Sets one of `block`'s values and hands that one on to the quad's passes, which is what
  /// `CommitBlock` would give them once the whole block has been handed on; until then it
  /// commits the whole block. For the fades that write one value to every sprite of a squad.
  void SetBlockVector(PropertyId id, Vec4 value);
  void SetBlockFloat(PropertyId id, float value) { SetBlockVector(id, Vec4(value, 0, 0, 0)); }
  void SetBlockColor(PropertyId id, Color value) { SetBlockVector(id, value.ToVec4()); }

  /// Shader values of this sprite alone, such as its selection colour.
  const PropertySet& Block() const { return block; }
  /// The same to change, which the next commit hands on whole.
  PropertySet& EditBlock() {
    blockHandedOn = false;
    return block;
  }

  float tangentW = 0;  ///< Added to the height in the tangent's w.

  void OnCreate() override;
  void OnDestroy() override;

 protected:
  virtual void SetMeshToSprite(const Ref<Sprite>& sprite);
  void UploadColor();
  /// Sets a texture on every pass of the quad.
  void SetPassTexture(const PropertyId& name, const Ref<Texture>& texture);

  Ref<MeshRenderer> pass;
  Ref<MeshRenderer> mirrorPass;  ///< The reflection in the sea, when the material asks for one.

 private:
  struct Corners {
    std::array<Vec2, 4> ink, whole;
  };
  /// Writes the quad's corners and height unless the quad holds these already.
  void FitCorners(const Corners& corners, float height);

  PropertySet block;
  /// The passes hold `block`'s values, each with its own textures set since.
  bool blockHandedOn = false;
  /// Whether the quad holds `fittedCorners` and `fittedHeight`. A unit's frames mostly share
  /// their sheet and size, and the passes and the quad's channels lie apart from the unit: a new
  /// frame then writes only its uvs.
  bool cornersFitted = false;
  Ref<SpriteRenderer> renderer;
  Ref<Mesh> mesh;
  Ref<Sprite> fitted;
  Ref<Texture> passSheet;  ///< The frame sheet that the passes hold as "_MainTex".
  Corners fittedCorners{};
  float fittedHeight = 0;
};

/// A batched sprite whose object changes size or colour while it is shown with nobody to refit it:
/// after every frame's updates it refits the quad to the object's scale and takes the renderer's
/// colour.
class UpdatingBatchedSprite : public BatchedSprite {
 public:
  REFLECT(UpdatingBatchedSprite, BatchedSprite);

  void LateUpdate() override;

  bool updateScale = true;
  bool updateColor = true;
};

}  // namespace skerwind
