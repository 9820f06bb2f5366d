#pragma once

#include <array>
#include <vector>

#include "engine/canvas/graphics/mesh_effect.h"
#include "engine/gfx/sprite.h"
#include "engine/math/color.h"
#include "game/prelude.h"
#include "game/render/sprites/sprite_bounds.h"

namespace engine {
class CanvasImage;
class RectTransform;
}  // namespace engine

namespace skerwind {

class HeroUpgradeDefinition;
class IHeroGraphics;
class SerializableHeroUpgrade;

/// A portrait or an icon: the image's sprite seen through a mask, ringed by outline borders, with a
/// drop shadow and an unmasked foreground (a hero's head over its background). It throws the
/// image's own quad away and writes a stack of quads whose channels tell `canvas/masked_sprite`
/// what to draw, so that a whole portrait is one draw and portraits of one atlas share it:
///   UV0  the picture (overrunning its rectangle), or x < 0: a flat border reaching -x - 1 beyond
///   the
///        mask's edge with outline width y (y = -1: the shadow), or x in 2..4: a border sprite;
///   UV1  the mask's coordinate, (-2, -2) where unmasked;
///   colour  (brightness / 2, saturation / 2, outline / 10, alpha), or a flat colour halved;
///   normal  the direction from the centre; tangent w the radial fill (1 is whole).
/// Masks are distance fields padded for the borders, all in the one texture that the material
/// binds. Building allocates nothing: every masked sprite shares one quad and one border list.
class MaskedSprite : public MeshEffect {
 public:
  REFLECT(MaskedSprite, MeshEffect);

  /// Brightness and saturation run 0..2, the outline 0..10 pixels; the scales multiply the
  /// component's own.
  struct ShaderSettings {
    REFLECT_FIELDS(ShaderSettings, saturation, brightness, outlineWidth, maskScale, spriteScale);

    ShaderSettings() = default;
    ShaderSettings(float brightness, float saturation, float outlineWidth)
        : saturation(saturation), brightness(brightness), outlineWidth(outlineWidth) {}
    static ShaderSettings One() { return {1, 1, 1}; }
    static ShaderSettings Zero() { return {0, 0, 0}; }

    /// `t` is clamped to 0..1.
    static ShaderSettings Lerp(const ShaderSettings& a, const ShaderSettings& b, float t);

    friend ShaderSettings operator*(ShaderSettings s, float f);
    friend ShaderSettings operator*(ShaderSettings a, const ShaderSettings& b);
    friend ShaderSettings operator+(ShaderSettings a, const ShaderSettings& b);
    friend bool operator==(const ShaderSettings&, const ShaderSettings&) = default;
    size_t Hash() const;

    float saturation = 1;
    float brightness = 1;
    float outlineWidth = 1;
    float maskScale = 1;
    float spriteScale = 1;
  };

  /// A ring round the mask's shape, in widths of the mask's distance field; or, with a sprite, a
  /// frame drawn over the whole quad (an upgrade's level).
  struct BorderSettings {
    REFLECT_FIELDS(BorderSettings, color, width, outlineWidth, maskedByRadial, sprite);

    BorderSettings() = default;
    BorderSettings(Color color, float width, float outlineWidth)
        : color(color), width(width), outlineWidth(outlineWidth) {}
    static BorderSettings One() { return {kWhite, 1, 1}; }
    static BorderSettings Zero() { return {kClear, 0, 0}; }

    /// `t` is clamped to 0..1; the flag and the sprite come from `a`.
    static BorderSettings Lerp(const BorderSettings& a, const BorderSettings& b, float t);

    // Each keeps the left side's flag and sprite.
    friend BorderSettings operator*(BorderSettings s, float f);
    friend BorderSettings operator*(BorderSettings a, const BorderSettings& b);
    friend BorderSettings operator+(BorderSettings a, const BorderSettings& b);
    friend BorderSettings operator-(BorderSettings a, const BorderSettings& b);
    /// Colours nearly equal; the sprite is not compared.
    friend bool operator==(const BorderSettings& a, const BorderSettings& b);
    size_t Hash() const;

    Color color;
    float width = 0;
    float outlineWidth = 0;
    bool maskedByRadial = false;
    Ref<Sprite> sprite;
  };

  /// Drawn only when the colour has some alpha. The offset is in the element's units.
  struct ShadowSettings {
    REFLECT_FIELDS(ShadowSettings, color, offset);

    ShadowSettings() = default;
    ShadowSettings(Color color, Vec2 offset) : color(color), offset(offset) {}

    Color color = kClear;
    Vec2 offset{2, -6};
  };

  /// A component beside the masked sprite that changes its look at every build.
  class IMaskedSpriteModifier {
   public:
    virtual void ModifyMaskedSprite(ShaderSettings& settings,
                                    std::vector<BorderSettings>& borders) = 0;

   protected:
    ~IMaskedSpriteModifier() = default;
  };

  /// Of the image's sprite, through its pivot: in texels, and in 0..1 of its texture.
  static Rect GetPixelRect(Ref<Sprite> sprite);
  static Rect GetUvRect(Ref<Sprite> sprite);

  Ref<CanvasImage> image();
  Ref<RectTransform> rt();

  Ref<Sprite> sprite();
  void sprite(Ref<Sprite> value);
  Ref<Sprite> mask() const { return _mask; }
  void mask(Ref<Sprite> value);
  Ref<Sprite> foreground() const { return _foreground; }
  void foreground(Ref<Sprite> value);
  /// How much of the picture the radial fill shows, clockwise from the top; 1 is all.
  float radial() const { return _radial; }
  void radial(float value);
  float brightness() const { return shaderSettings.brightness; }
  void brightness(float value);
  float saturation() const { return shaderSettings.saturation; }
  void saturation(float value);
  const std::vector<Ref<IMaskedSpriteModifier>>& modifiers();

  /// A hero's portrait: its background through the hero mask, its head on top.
  void Set(IHeroGraphics& heroGraphics);
  /// An upgrade's icon through its kind's mask; the sprite borders show its level.
  void Set(const HeroUpgradeDefinition& upgrade, int level);
  void Set(const SerializableHeroUpgrade& upgrade);
  void Clear();
  void SetDirty() { SetVerticesDirty(); }
  void NameAfterSprite();

  void ModifyMesh(VertexList& vertices) override;

  float spriteScale = 1;  ///< Of the picture, to the element's rectangle.
  float maskScale = 1;    ///< Of the mask and the whole stack, to the element's rectangle.
  ShaderSettings shaderSettings = ShaderSettings::One();
  std::vector<BorderSettings> borders;  ///< Innermost first.
  ShadowSettings shadowSettings;

 private:
  friend class MaskedSpriteTestAccess;

  /// Appends the four corners of `quad` as two triangles.
  static void AddQuad(VertexList& vertices);
  void AddShadow(VertexList& vertices, float total, float alpha);
  void AddBorders(VertexList& vertices, float total, Color shaderColor);
  void AddForeground(VertexList& vertices, const Rect& area, const Rect& spriteUV, float sS,
                     Color shaderColor);

  static inline SpriteBoundsPool pool;
  static inline std::vector<BorderSettings> borderList;
  static constexpr std::array<Vec2, 4> ps{Vec2{-1, 1}, Vec2{1, 1}, Vec2{1, -1}, Vec2{-1, -1}};
  static inline std::array<CanvasVertex, 4> quad;

  Ref<CanvasImage> _image;
  Ref<RectTransform> _rt;
  Ref<Sprite> _mask;
  Ref<Sprite> _foreground;
  float _radial = 1;
  std::vector<Ref<IMaskedSpriteModifier>> _modifiers;
  bool modifiersFound = false;
};

}  // namespace skerwind
