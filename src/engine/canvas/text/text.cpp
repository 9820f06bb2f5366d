/*
 * Turns a string into textured quads, one for each placed glyph. The string is shaped once and
 * kept until a field changes; measuring, best fit and the mesh all work from that shaped text and
 * a style. Quads take their uvs from the shared glyph atlas, so an enabled label listens for the
 * atlas being cleared and marks its vertices dirty.
 */
#include "engine/canvas/text/text.h"

#include "engine/canvas/text/glyph_atlas.h"
#include "engine/core/type_of.h"
#include "engine/gfx/material.h"
#include "engine/gfx/texture.h"
#include "engine/text/font.h"

namespace engine {

DECLARE(Text) {
  FIELDS(text, font, size, align, wrap, truncate, lineSpacing, tracking, bestFit, minSize, maxSize);
  OPERATIONS(SetText);
}

void Text::SetText(std::string value) {
  if (value == text) return;
  text = std::move(value);
  OnFieldsChanged();
}

Ref<Font> Text::GetFont() const { return font ? font : Font::Default(); }

void Text::SetFont(Ref<Font> value) {
  if (std::exchange(font, value) != value) OnFieldsChanged();
}

int Text::FittedSize() const {
  return bestFit
             ? BestFitSize(Shaped(), Style(size), GetRect().Size(), std::max(minSize, 1), MaxSize())
             : size;
}

LayoutSize Text::MeasureLayout(int axis) const {
  // The height depends on wrapping at the present width, so the width has to be settled first.
  const float width = axis == kHorizontal ? kInfinity : GetRect().width;
  return {0, MeasureText(Shaped(), Style(size), width)[axis]};
}

void Text::OnEnable() {
  Graphic::OnEnable();
  // Once the atlas starts over, uvs already in the mesh may point at other glyphs.
  GlyphAtlas::Get().onCleared.Add(this, &Text::SetVerticesDirty);
}

void Text::OnDisable() {
  Graphic::OnDisable();
  GlyphAtlas::Get().onCleared.RemoveAllOf(this);
}

void Text::OnFieldsChanged() {
  shaped.reset();
  Graphic::OnFieldsChanged();
}

void Text::FillMesh(VertexList& vertices) {
  const TextStyle style = Style(FittedSize());
  for (const PlacedGlyph& placed : LayOutText(Shaped(), style, GetRect().Size())) {
    const AtlasGlyph glyph = GlyphAtlas::Get().Find(*placed.face, placed.index);
    // Glyph areas are in ems: half an em at size 28 is 14 units.
    const Rect area(GetRect().Min() + placed.pen + glyph.area.Min() * style.size,
                    glyph.area.Size() * style.size);
    vertices.AddQuad(area, GetColor(), glyph.uv);
  }
  // For the copies that effects mark with an alpha of zero.
  for (CanvasVertex& vertex : vertices.vertices) vertex.uv3.x = GetColor().a;
}

Ref<Texture> Text::MainTexture() const { return GlyphAtlas::Get().GetTexture(); }

Ref<Material> Text::DefaultMaterial() const { return Material::Shared("canvas/text"); }

const ShapedText& Text::Shaped() const {
  // The size plays no part here, so a change of fitted size needs no new shaping.
  if (!shaped) shaped = GetFont()->Shape(text, tracking);
  return *shaped;
}

TextStyle Text::Style(int atSize) const {
  return {float(std::max(atSize, 1)), lineSpacing, AlignmentPoint(align), wrap, truncate};
}

template const Type& TypeOf<Ref<Text>>();

}  // namespace engine
