/*
 * Draws hero pennants in two ways. BannerPolygon builds its own mesh: pairs of top and bottom
 * vertices run from the left edge along a polygon profile, and the texture advances with the
 * distance walked, so the cloth keeps its proportions round the curve. BannerGraphic instead
 * splits the flag between two raw images, one stretching a single column and one showing the rest.
 * In both, Setup picks the hero's picture and colour.
 */
#include "game/uikit/graphics/banner_polygon.h"

#include "engine/canvas/graphics/raw_image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/sprite.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/hero_definition_extensions.h"
#include "game/heroes/look/mono_hero.h"
#include "game/render/canvas/ui_polygon.h"

namespace skerwind {
namespace {

/// Texel columns past the flag's left border that the body never shows: the pole's seam.
constexpr float kSkippedColumns = 2;
/// Share of the flag's width that the plain pennant's tip leaves to the body.
constexpr float kTipStart = 0.02f;

/// The hero's flag drawn pale, with the borders that a pennant stretches it by.
Ref<Sprite> PennantOf(const HeroDefinition& hero) {
  return hero.monoHero ? hero.monoHero->pennant() : Ref<Sprite>();
}

Ref<Sprite> FlagOf(const HeroDefinition& hero) {
  return hero.monoHero ? hero.monoHero->flag() : Ref<Sprite>();
}

}  // namespace

DECLARE(BannerPolygon) { FIELDS(sprite, polygon, addEnd); }

DECLARE(BannerGraphic) { FIELDS(bannerStretch, bannerTip); }

// Hue stays as it is: a fully saturated, fully bright colour comes out at saturation 0.6 and value
// 0.9, or 0.3 and 0.55 when faded.
Color BannerPolygon::BannerColor(Color heroColor, bool faded) {
  const Vec3 hsv = heroColor.ToHsv();
  return Color::FromHsv(hsv.x, hsv.y * (faded ? 0.3f : 0.6f), hsv.z * (faded ? 0.55f : 0.9f));
}

void BannerPolygon::Setup(const HeroDefinition& heroDef, bool faded) {
  // The pennant's cloth is pale, so the muted colour is what it shows.
  sprite = PennantOf(heroDef);
  SetColor(BannerColor(heroDef.GetColor(), faded));
  SetAllDirty();
}

Ref<Texture> BannerPolygon::MainTexture() const { return sprite ? sprite->GetTexture() : nullptr; }

void BannerPolygon::FillMesh(VertexList& vertices) {
  // Cleared before the checks, so each early return leaves an empty mesh.
  vertices.Clear();
  if (!polygon || !sprite || !sprite->GetTexture()) return;
  const Rect& r = GetRect();

  // The flag's proportions: its middle band spans the rectangle, its borders reach beyond it.
  const Rect t = sprite->TextureRect();
  const Vec4 border = sprite->Border();  // Left, bottom, right, top.
  const Vec2 texel = sprite->GetTexture()->TexelSize();
  const Rect uvA = Rect::FromMinMax(Vec2(t.XMin() + border.x + kSkippedColumns, t.YMin()) * texel,
                                    t.Max() * texel);
  // With 100 texels of height, borders of 10 and a rectangle 160 high, the middle is 80, `above`
  // and `below` are 20 each and `total` is 200.
  const float middle = t.height - border.y - border.w;
  const float above = border.w / middle * r.height;
  const float below = border.y / middle * r.height;
  const float total = r.height + above + below;
  const Vec2 textureSize = Vec2(sprite->GetTexture()->Size());
  // Texture u per canvas unit walked, at the same texel density as the vertical direction: 100
  // texels over 200 units on a texture 250 wide give 0.5 / 250 = 0.002.
  const float k = (uvA.height / total) * (textureSize.y / textureSize.x);
  // Written as negations so that NaN fails too. Borders that fill the whole flag or a rectangle
  // without height end here.
  if (!(middle > 0) || !(k > 0) || !std::isfinite(k)) return;

  const Color col = GetColor();
  const Color32 body = col;
  // This pair and the first profile pair share the same u, so the body between them stretches one
  // texture column.
  vertices.AddVertex({.position = {r.XMin(), r.YMax() + above, 0},
                      .color = body,
                      .uv0 = {uvA.XMin(), uvA.YMax()}});
  vertices.AddVertex({.position = {r.XMin(), r.YMin() - below, 0},
                      .color = body,
                      .uv0 = {uvA.XMin(), uvA.YMin()}});

  profile.Clear();
  const Rect tipSquare = Rect::FromMinMax({r.XMax() - r.height, r.YMin()}, r.Max());
  polygon->PupulateRaw(profile, tipSquare);
  float u = uvA.XMin(), walked = 0;
  Vec3 previous{0};
  for (int j = 0; j < profile.VertexCount(); ++j) {
    Vec3 p = profile.vertices[j].position;
    // The profile is mirrored top to bottom and lifted by `above`: in a rectangle from 0 to 160
    // with `above` at 20, a profile point at 0 lands at 180, level with the body's top edge.
    p.y = 2 * r.Center().y - p.y + above;
    // Measured at the top edge and used for both vertices of the pair; 0 at the rectangle's top or
    // higher, 1 at its bottom.
    const float f = Clamp01((p.y - r.YMax()) / (r.YMin() - r.YMax()));
    const Color32 shade = Lerp(col, col * col, f);
    bool last = false;
    if (j > 0) {
      walked += Distance(previous, p);
      u = uvA.XMin() + k * walked;
      // The flag has run out: this pair is still added, pinned to the texture's end, and the rest
      // of the profile is dropped.
      if (u > uvA.XMax()) {
        u = uvA.XMax();
        last = true;
      }
    }
    vertices.AddVertex({.position = p, .color = shade, .uv0 = {u, uvA.YMax()}});
    vertices.AddVertex({.position = p - Vec3(0, total, 0), .color = shade, .uv0 = {u, uvA.YMin()}});
    previous = p;
    if (last) break;
  }
  profile.Clear();

  // More than two vertices means that the profile gave at least one point, so `previous` is a real
  // position.
  if (addEnd && vertices.VertexCount() > 2) {
    const Vec3 p = previous;
    // Turns the unused texture back into length: 0.1 of u left at k = 0.002 adds 50 units.
    const float x = p.x + (uvA.XMax() - u) / k;
    vertices.AddVertex({.position = {x, p.y, p.z}, .color = body, .uv0 = {uvA.XMax(), uvA.YMax()}});
    vertices.AddVertex(
        {.position = {x, p.y - total, p.z}, .color = body, .uv0 = {uvA.XMax(), uvA.YMin()}});
  }

  // Joins each pair to the next, from the tip back to the body, so quads nearer the body come
  // later in the draw order. A lone first pair gives -1 and no triangles.
  for (int i = vertices.VertexCount() / 2 - 2; i >= 0; --i) {
    vertices.AddTriangle(2 * i, 2 * i + 2, 2 * i + 3);
    vertices.AddTriangle(2 * i + 1, 2 * i, 2 * i + 3);
  }
}

void BannerGraphic::Setup(const HeroDefinition& heroDef) {
  bannerStretch->sceneObject->SetActive(true);
  const Ref<Sprite> flag = FlagOf(heroDef);
  // Without a flag, both images keep their earlier texture and colour.
  if (!flag) return;
  const Ref<Texture> texture = flag->GetTexture();
  const Rect uv = flag->UvRect();
  Rect tipUv = uv;
  tipUv.SetXMin(Lerp(uv.XMin(), uv.XMax(), kTipStart));
  // Zero width makes every pixel of the body sample the column where the tip begins.
  const Rect stretchUv(tipUv.XMin(), tipUv.YMin(), 0, tipUv.height);
  bannerStretch->SetTexture(texture);
  bannerStretch->SetUvRect(stretchUv);
  bannerTip->SetTexture(texture);
  bannerTip->SetUvRect(tipUv);

  const Ref<RectTransform> tipRect = bannerTip->GetRectTransform();
  const Vec2 textureSize = Vec2(texture->Size());
  // Texture coordinates times texture size are texels, so a tip of 98 by 50 texels at height 100
  // becomes 196 wide.
  const float width =
      tipRect->GetRect().height * (tipUv.width * textureSize.x) / (tipUv.height * textureSize.y);
  tipRect->SetSizeDelta({width, tipRect->SizeDelta().y});
  const Color color = HeroDefinitionExtensions::GetUIBannerColor(heroDef);
  bannerStretch->SetColor(color);
  bannerTip->SetColor(color);
}

}  // namespace skerwind
