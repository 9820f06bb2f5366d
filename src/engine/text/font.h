#pragma once

#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/text/shaped_text.h"

namespace engine {

/// A typeface with the faces that stand in for it where it lacks a character.
class Font : public Asset {
 public:
  REFLECT(Font, Asset);

  /// The font named "Body", which texts have unless they name another.
  static Ref<Font> Default();

  /// Opens the files. A fallback that is not installed is left out; the first file must be there.
  void OnCreate() override;

  /// `tracking` is extra room between letters, in ems.
  ShapedText Shape(std::string_view text, float tracking = 0) const {
    return {text, faces, tracking};
  }

  std::vector<std::string> files;  ///< Paths below the system's font folder, the favourite first.

  /// Told of each font's favourite face as the font opens it, where most of its text will be drawn
  /// from: the glyph atlas begins on its usual glyphs ahead.
  static inline void (*favouriteOpened)(const FontFace& face) = nullptr;

 private:
  std::vector<const FontFace*> faces;
};

}  // namespace engine
