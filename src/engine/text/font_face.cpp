/*
 * Opens font files, shapes text with HarfBuzz and draws glyphs with FreeType. Both libraries load
 * the first face of the same file, so an index that `Shape` returns can be handed to `Render`.
 * `Open` keeps one face per path. `Shape` and `Render` are const, yet they reuse the face's
 * buffer, pixel size and glyph slot, so calls on one face must not overlap.
 */
#include "engine/text/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <map>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr float kUsualCapHeight = 0.7f;

// `T` is the struct behind a library's handle, not the pointer typedef, because `unique_ptr` adds
// the pointer itself.
template <class T, auto Release>
using Owned = std::unique_ptr<T, decltype([](T* handle) { Release(handle); })>;

}  // namespace

// Members are destroyed from the last to the first, so the face goes before its library.
// FT_Done_FreeType also frees the faces still open, and the other order would free this one twice.
struct FontFace::Handles {
  std::string path;
  Owned<FT_LibraryRec_, FT_Done_FreeType> library;
  Owned<FT_FaceRec_, FT_Done_Face> outlines;
  Owned<hb_font_t, hb_font_destroy> shaper;
  Owned<hb_buffer_t, hb_buffer_destroy> buffer{hb_buffer_create()};

  // A new HarfBuzz font is scaled to the face's units per em, so its lengths are font units: 512
  // of 2048 give 0.25.
  float Ems(int fontUnits) const { return float(fontUnits) / outlines->units_per_EM; }
};

FontFace& FontFace::Open(const std::string& path) {
  static std::map<std::string, FontFace> faces;
  // Map nodes do not move, so references handed out stay valid as more faces are opened.
  return faces.try_emplace(path, path).first->second;
}

FontFace::FontFace(const std::string& path) : handles(std::make_unique<Handles>()) {
  handles->path = path;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) Fail("Cannot start the font library");
  handles->library.reset(library);
  FT_Face outlines = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &outlines) != 0) Fail("Cannot read the font {}", path);
  handles->outlines.reset(outlines);

  // HarfBuzz counts references: the font keeps the face and the face keeps the blob, so both local
  // owners may let go here.
  const Owned<hb_blob_t, hb_blob_destroy> file(hb_blob_create_from_file(path.c_str()));
  const Owned<hb_face_t, hb_face_destroy> face(hb_face_create(file.get(), 0));
  handles->shaper.reset(hb_font_create(face.get()));
}

FontFace::~FontFace() = default;

const std::string& FontFace::Path() const { return handles->path; }

bool FontFace::Has(char32_t character) const {
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(handles->shaper.get(), character, &glyph);
}

float FontFace::CapHeight() const {
  hb_font_t* shaper = handles->shaper.get();
  hb_codepoint_t glyph = 0;
  hb_glyph_extents_t extents{};
  const bool found = hb_font_get_nominal_glyph(shaper, 'H', &glyph) &&
                     hb_font_get_glyph_extents(shaper, glyph, &extents);
  // `y_bearing` is the top of the 'H' above the baseline.
  return found ? handles->Ems(extents.y_bearing) : kUsualCapHeight;
}

std::vector<FaceGlyph> FontFace::Shape(std::u32string_view text, int first, int count) const {
  // Figures stand as tall as capitals, so that costs and counts sit level beside their icons.
  // Letters are never joined, so that they can be spaced out and a caret can stand between them.
  static const hb_feature_t kFeatures[] = {
      {HB_TAG('l', 'n', 'u', 'm'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
      {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END}};
  hb_buffer_t* buffer = handles->buffer.get();
  hb_buffer_clear_contents(buffer);
  // The whole text is passed, so HarfBuzz sees the neighbours of the run, and clusters count from
  // the start of `text`: with `first` 5, the first cluster is 5, not 0.
  hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), text.size(), first,
                      count);
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
  hb_buffer_set_language(buffer, hb_language_from_string("und", -1));
  // Fills in what is still unset, here the script. The language is set above so that the process's
  // locale has no say.
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(handles->shaper.get(), buffer, kFeatures, std::size(kFeatures));

  unsigned length = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &length);
  const hb_glyph_position_t* places = hb_buffer_get_glyph_positions(buffer, nullptr);
  std::vector<FaceGlyph> glyphs(length);
  for (unsigned i = 0; i < length; ++i) {
    glyphs[i] = {infos[i].codepoint, int(infos[i].cluster), handles->Ems(places[i].x_advance),
                 handles->Ems(places[i].x_offset), handles->Ems(places[i].y_offset)};
  }
  return glyphs;
}

GlyphCoverage FontFace::Render(uint32_t glyph, int pixelsPerEm) const {
  FT_Face face = handles->outlines.get();
  FT_Set_Pixel_Sizes(face, 0, pixelsPerEm);
  // Without hinting the outline keeps the proportions that the shaper's advances assume. A glyph
  // that cannot be loaded gives an empty coverage.
  if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
    return {};
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  const int width = bitmap.width;
  const int height = bitmap.rows;
  // `bitmap_top` is the height of the upper edge: 10 rows with a top of 8 reach down to -2.
  GlyphCoverage coverage{width, height, face->glyph->bitmap_left, face->glyph->bitmap_top - height};
  // FreeType's rows run from the top down here, so the last is copied first. `pitch` may exceed
  // the width, so each row is copied on its own.
  for (int row = height - 1; row >= 0; --row) {
    const uint8_t* start = bitmap.buffer + row * bitmap.pitch;
    coverage.pixels.insert(coverage.pixels.end(), start, start + width);
  }
  return coverage;
}

}  // namespace engine
