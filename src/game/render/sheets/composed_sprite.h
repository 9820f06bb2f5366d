#pragma once

#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/gfx/command_buffer.h"
#include "engine/gfx/material.h"
#include "engine/gfx/render_texture.h"
#include "engine/gfx/shader.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_renderer.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/prelude.h"

namespace skerwind {

class MonoHero;
class SpriteComposer;

/// Something that a composed sprite records when it is drawn. `matrix` goes on the left of the
/// part's own local-to-world matrix.
class ISpritePart {
 public:
  virtual ~ISpritePart() = default;
  virtual void Draw(CommandBuffer& buffer, const Mat4& matrix) = 0;
};

/// One mesh for each sprite, made when first asked for and kept.
class SpriteMeshDictionary {
 public:
  static Ref<Mesh> GetMesh(Ref<Sprite> sprite);

 private:
  static inline std::map<Object*, std::pair<Ref<Sprite>, Ref<Mesh>>> meshDict;
};

/// A picture composed of the parts below its object, drawn on request into its own rectangle of a
/// sprite sheet. The sprite over that rectangle is what the game shows: a banner, a unit, a
/// portrait.
class ComposedSprite : public Component {
 public:
  REFLECT(ComposedSprite, Component);

  /// In local pixels: (-pivot * size, size).
  Rect rect() const;
  /// Widens the rectangle to whole pixels and takes size and pivot from it. Does not redraw.
  void SetRect(const Rect& value);

  /// Draws first when there is none yet or it is dirty. Throws when the sheet is full.
  Ref<Sprite> sprite();
  Ref<Sprite> CurrentSprite() const { return currentSprite; }
  void SetDirty() { dirty = true; }
  bool IsDirty() const { return dirty; }
  /// Draws only a sprite that exists already.
  void MaybeRedraw();
  void Draw();

  const Rect& InnerRect() const { return innerRect; }
  const Rect& OuterRect() const { return outerRect; }
  Ref<SpriteComposer> Composer() const { return spriteComposer; }

  static void Initialize(int height, int width);
  /// Records every part under `t`, children first.
  static void RecursiveDraw(Ref<Transform> t, CommandBuffer& buffer, const Mat4& matrix);
  static Ref<RenderTexture> SharedRenderTexture() { return renderTexture; }

  void OnDestroy() override;

  Vec2 size{128, 128};
  Vec2 pivot{0.5f, 0.5f};
  Vec4 border{0};  ///< Left, bottom, right, top, in pixels.
  float pixelsPerUnit = 100;
  int padding = 2;
  int snapping = 1;
  std::vector<Ref<Shader>> blitShaders;  ///< Full-screen filters, in order.

 private:
  void FindComposer();
  void Allocate();
  static void Grow(Vec2Int needed);

  Ref<SpriteComposer> spriteComposer;
  Rect innerRect;
  Rect outerRect;
  bool dirty = false;
  Ref<Sprite> currentSprite;
  /// What the picture in the sheet was drawn from, while it is known.
  DrawReads drawnReads;

  static inline Ref<RenderTexture> renderTexture;
  static inline Ref<RenderTexture> blitTexture;
  static inline std::unique_ptr<CommandBuffer> buffer;
  static inline std::map<Object*, Ref<Material>> blitMaterials;
};

/// Makes the shared textures of composed sprites as the game is set up.
class ComposedSpriteInitializer : public Component, public IGameSetup {
 public:
  REFLECT(ComposedSpriteInitializer, Component);
  void OnGameAwake() override { ComposedSprite::Initialize(512, 512); }
};

/// Draws its object's sprite renderer into a composed sprite. Added where one is needed.
class SpriteRenderProxy : public Component, public ISpritePart {
 public:
  REFLECT(SpriteRenderProxy, Component);
  void Draw(CommandBuffer& buffer, const Mat4& matrix) override;

 private:
  Ref<SpriteRenderer> sr;
  static inline PropertySet block;
};

/// Draws another object's subtree again in `count + extraCount` equal slots across `width`, along
/// its local -x: the rows of soldiers on a banner.
class SpriteRenderReference : public Component, public ISpritePart {
 public:
  REFLECT(SpriteRenderReference, Component);
  void Draw(CommandBuffer& buffer, const Mat4& matrix) override;

  Ref<Transform> reference;
  int count = 0;
  float width = 1;
  float offset = 0.5f;
  int extraCount = 0;
};

/// The picture of a hero's soldier, drawn on a unit quad inside a composed sprite.
class AgentRecursiveSprite : public Component, public ISpritePart {
 public:
  REFLECT(AgentRecursiveSprite, Component);
  void Draw(CommandBuffer& buffer, const Mat4& matrix) override;

  Ref<Material> material;

 private:
  Ref<MonoHero> monoHero;
};

}  // namespace skerwind
