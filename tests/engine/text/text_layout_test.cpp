/*
 * Checks how text is broken into lines, fitted to a size, given glyphs and decoded. The layout
 * tests measure in the default font itself: the width of one string serves as the box for another,
 * so no case depends on a font's actual numbers. The glyph tests shape text in every loaded font
 * and look for glyph index 0, which stands for a missing character.
 */
#include "engine/text/text_layout.h"

#include <fmt/format.h>

#include <fstream>
#include <map>
#include <sstream>

#include "engine/content/assets.h"
#include "engine/content/content.h"
#include "engine/text/font.h"
#include "engine/text/utf8.h"
#include "support/engine_test.h"

namespace engine {
namespace {

using TextLayoutTest = test::EngineTest;

// An infinite width leaves only newlines to break at, and even empty text yields one line, so
// index 0 is there to read. The width is the one at size 1, which callers multiply by a size.
float WidthOf(std::string_view text) {
  return Font::Default()->Shape(text).BreakLines(kInfinity)[0].width;
}

/// The lines of `text`, in a box as wide as `ruler`, parted by '|'.
std::string Wrapped(std::string_view text, std::string_view ruler) {
  const ShapedText shaped = Font::Default()->Shape(text);
  std::u32string characters = DecodeUtf8(text);
  std::u32string result;
  for (const TextLine& line : shaped.BreakLines(WidthOf(ruler))) {
    // A glyph names its character by its place among the code points, not the bytes, hence the
    // decoded copy of the text.
    for (int i = line.first; i < line.end; ++i) result += characters[shaped.Glyphs()[i].character];
    result += U'|';
  }
  return EncodeUtf8(result);
}

TEST_F(TextLayoutTest, BreaksAtSpacesAndNewlinesAndInsideWordsOnlyWhenItMust) {
  const struct {
    // A space that ends a line may hang over the edge: "oar and " fits a box as wide as "oar and".
    // A box of no width still takes one character a line. "日本語" would fit its box, but "。" may not
    // begin a line, so "語" moves down with it.
    const char *text, *ruler, *lines;
  } cases[] = {{"", "oar", "|"},
               {"oar and sail", "oar and sail", "oar and sail|"},
               {"oar and sail", "oar and", "oar and |sail|"},
               {"oar\n\nsail\n", "oar and sail", "oar||sail||"},
               {"ooooo", "oo", "oo|oo|o|"},
               {"oo", "", "o|o|"},
               {"日本語。島", "日本語", "日本|語。島|"},
               {"ハンマー", "ハンマ", "ハン|マー|"},
               {"守住，岛", "守住", "守|住，|岛|"},
               {"분대 선택", "분대 선", "분대 |선택|"}};
  for (const auto& c : cases) EXPECT_EQ(Wrapped(c.text, c.ruler), c.lines);
}

TEST_F(TextLayoutTest, EveryFontHasGlyphsForEveryLanguageName) {
  for (const Ref<Font>& font : Assets::All<Font>()) {
    const ShapedText text =
        font->Shape("Français Türkçe Русский 日本語 简体中文 繁體中文 한국어 £↑↓→←");
    for (const ShapedGlyph& glyph : text.Glyphs())
      EXPECT_NE(glyph.index, 0u) << font->Name() << glyph.character;
  }
}

// A character that no face of a font has would show as an empty box.
TEST_F(TextLayoutTest, EveryFontHasGlyphsForEveryCharacterOfEveryLanguagesTexts) {
  std::map<char32_t, std::string> firstUse;
  for (const auto& file : Content::Files("text", ".yaml")) {
    std::stringstream contents;
    contents << std::ifstream(file).rdbuf();
    for (char32_t c : DecodeUtf8(contents.str())) {
      // Control characters such as newlines need no glyph. emplace keeps the first entry, so a
      // character shared by several languages is reported under the folder read first.
      if (c >= U' ') firstUse.emplace(c, file.parent_path().filename().string());
    }
  }
  // Without this, finding no text files would leave nothing to check and the test would pass.
  ASSERT_TRUE(firstUse.contains(U'島') && firstUse.contains(U'섬') && firstUse.contains(U'ё'));
  std::u32string characters;
  for (const auto& [c, language] : firstUse) characters += c;
  for (const Ref<Font>& font : Assets::All<Font>()) {
    const ShapedText text = font->Shape(EncodeUtf8(characters));
    for (const ShapedGlyph& glyph : text.Glyphs()) {
      const char32_t c = characters[glyph.character];
      EXPECT_NE(glyph.index, 0u) << fmt::format("{} lacks U+{:04X}, first written in {}",
                                                font->Name(), uint32_t(c), firstUse[c]);
    }
  }
}

TEST_F(TextLayoutTest, BestFitTakesTheLargestSizeThatSplitsNoWord) {
  const ShapedText text = Font::Default()->Shape("Longship");
  // Half a size to spare: 20 fits and 21 does not. The next case is stopped by the upper bound of
  // 16, and in the last no size fits the height of 1, so the lower bound of 8 comes back.
  const float width = WidthOf("Longship") * 20.5f;
  EXPECT_EQ(BestFitSize(text, {}, {width, 500}, 8, 60), 20);
  EXPECT_EQ(BestFitSize(text, {}, {width, 500}, 8, 16), 16);
  EXPECT_EQ(BestFitSize(text, {}, {width, 1}, 8, 60), 8);
}

TEST(Utf8, BrokenBytesBecomeReplacementCharacters) {
  // A stray continuation byte gives one replacement; so does a sequence cut short, however many of
  // its bytes were there: E6 97 gives one, not two.
  EXPECT_EQ(DecodeUtf8("a\x80\xE6\x97z\xF0"), U"a\uFFFD\uFFFDz\uFFFD");
  EXPECT_EQ(EncodeUtf8(DecodeUtf8("aé日𝄞")), "aé日𝄞");
}

}  // namespace
}  // namespace engine
