#pragma once

#include <string>

#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/layout/layout.h"
#include "engine/canvas/layout/placement.h"
#include "engine/text/text_layout.h"

namespace engine {

class Font;

/// A label. Each glyph is a quad that runs clockwise from its top left, and stays sharp at any
/// scale. Unlike other graphics, it takes no hits unless told to.
class Text : public Graphic, public ILayoutSource {
 public:
  REFLECT(Text, Graphic);

  Text() { takesHits = false; }

  const std::string& GetText() const { return text; }
  void SetText(std::string value);

  Ref<Font> GetFont() const;
  void SetFont(Ref<Font> value);
  int FontSize() const { return size; }
  void SetFontSize(int value) { ChangeAll(size, value); }
  void SetAlignment(Alignment value) { ChangeVertices(align, value); }
  void SetWrap(bool value) { ChangeAll(wrap, value); }

  /// With best fit it is drawn at the largest size between the two limits that fits its rectangle.
  bool HasBestFit() const { return bestFit; }
  void SetBestFit(bool value) { ChangeVertices(bestFit, value); }
  int MinSize() const { return minSize; }
  int MaxSize() const { return maxSize > 0 ? maxSize : size; }
  void SetMinSize(int value) { ChangeVertices(minSize, value); }
  void SetMaxSize(int value) { ChangeVertices(maxSize, value); }
  /// The size that it is drawn at.
  int FittedSize() const;

  /// Without wrapping.
  float PreferredWidth() const { return MeasureLayout(kHorizontal).preferred; }
  /// At its present width.
  float PreferredHeight() const { return MeasureLayout(kVertical).preferred; }
  LayoutSize MeasureLayout(int axis) const override;

  /// How far from the start of a one-line text a character begins, in canvas units.
  float OffsetOf(int character) const { return Shaped().OffsetOf(character) * FittedSize(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnFieldsChanged() override;

 protected:
  void FillMesh(VertexList& vertices) override;
  Ref<Texture> MainTexture() const override;
  Ref<Material> DefaultMaterial() const override;

 private:
  const ShapedText& Shaped() const;
  TextStyle Style(int atSize) const;

  std::string text;
  Ref<Font> font;
  int size = 28;
  Alignment align = Alignment::Center;
  bool wrap = true;
  bool truncate = false;
  float lineSpacing = 1;
  float tracking = 0;  ///< Extra room between letters, in ems.
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 0;  ///< With 0, `size`.

  mutable std::optional<ShapedText> shaped;
};

}  // namespace engine
