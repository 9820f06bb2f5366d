/*
 * Turns an SVG file into pictures ready for an atlas. libxml2 parses the file, the sprites are
 * marked with ids in that tree, and the changed tree goes to librsvg as text, which then draws the
 * sprites one by one. Positions start in the drawing's units with y down and end in texels with y
 * up, with the sprite's scale between them. Failures leave as exceptions that carry the file's
 * path.
 */
#include "drawing.h"

#include <fmt/format.h>
#include <librsvg/rsvg.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "distance_field.h"
#include "svg_element.h"

namespace art {
namespace {

constexpr double kDefaultUnitsPerWorldUnit = 100;
constexpr int kDefaultSnap = 4;
constexpr int kFieldOversampling = 4;
constexpr int kLargestSide = 4096;

/// A rectangle in the drawing's own units, y down.
using Area = RsvgRectangle;

void ThrowIfFailed(GError* error) {
  if (!error) return;
  const std::string message = error->message;
  g_error_free(error);
  throw std::runtime_error(message);
}

// Cairo stores colour multiplied by alpha; this divides it out and rounds to nearest: 64 under
// alpha 128 becomes (64 * 255 + 64) / 128 = 128. A clear texel has no colour left to recover and
// comes out as zeros, which BleedColour fills later.
Texel Unpremultiply(uint32_t argb) {
  const uint32_t alpha = argb >> 24;
  if (alpha == 0) return {};
  const auto channel = [&](int shift) {
    return uint8_t(std::min(255u, ((argb >> shift & 255) * 255 + alpha / 2) / alpha));
  };
  return {channel(16), channel(8), channel(0), uint8_t(alpha)};
}

/// Draws a document, or one element of it alone. An empty `id` means the whole.
class Rasteriser {
 public:
  // The handle is made from a text copy of the tree, so ids and sizes set on the tree later would
  // not reach it.
  Rasteriser(xmlDoc* document, Area viewBox) : viewBox(viewBox) {
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpMemory(document, &text, &size);
    GError* error = nullptr;
    handle.reset(rsvg_handle_new_from_data(text, size, &error));
    xmlFree(text);
    ThrowIfFailed(error);
  }

  Area InkBounds(const std::string& id) const {
    Area ink{};
    GError* error = nullptr;
    rsvg_handle_get_geometry_for_layer(handle.get(), id.c_str(), &viewBox, &ink, nullptr, &error);
    ThrowIfFailed(error);
    return ink;
  }

  Bitmap Draw(const std::string& id, Area area, int width, int height) const {
    std::vector<uint32_t> argb(width * height);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<uint8_t*>(argb.data()), CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_t* pen = cairo_create(surface);
    // Cairo applies the later call to a point first: with area.x 10 and a scale of 2, x = 30 lands
    // at (30 - 10) * 2 = 40.
    cairo_scale(pen, width / area.width, height / area.height);
    cairo_translate(pen, -area.x, -area.y);
    GError* error = nullptr;
    rsvg_handle_render_layer(handle.get(), pen, id.empty() ? nullptr : id.c_str(), &viewBox,
                             &error);
    // Destroying the surface finishes any drawing still pending, so `argb` is read only
    // afterwards; the error waits until both objects are released.
    cairo_destroy(pen);
    cairo_surface_destroy(surface);
    ThrowIfFailed(error);

    Bitmap bitmap(width, height);
    std::ranges::transform(argb, bitmap.texels.begin(), Unpremultiply);
    return bitmap;
  }

  const Area viewBox;

 private:
  std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> handle{nullptr, g_object_unref};
};

Area AreaOf(const std::vector<double>& numbers) {
  return {numbers[0], numbers[1], numbers[2], numbers[3]};
}

/// What the sprite shows: its stated rectangle, the whole page, or its ink with room to fade out.
Area SpriteArea(const Rasteriser& rasteriser, SvgElement element, const std::string& id) {
  if (const auto rect = element.Numbers("rect", 4); !rect.empty()) return AreaOf(rect);
  if (id.empty()) return rasteriser.viewBox;
  const Area ink = rasteriser.InkBounds(id);
  const double scale = element.Number("scale", 1), margin = element.Number("spread", 0) * scale + 1;
  // Rounding outwards happens in texels, so the area is a whole number of them: ink from 10.3 to
  // 15.3 at scale 2 with no spread runs from floor(19.6) = 19 to ceil(31.6) = 32, which is 13
  // texels.
  const double left = std::floor(ink.x * scale - margin), top = std::floor(ink.y * scale - margin);
  const double right = std::ceil((ink.x + ink.width) * scale + margin);
  const double bottom = std::ceil((ink.y + ink.height) * scale + margin);
  return {left / scale, top / scale, (right - left) / scale, (bottom - top) / scale};
}

Picture DrawPicture(const Rasteriser& rasteriser, SvgElement element, const std::string& id,
                    const std::string& name) {
  const double scale = element.Number("scale", 1);
  const Area area = SpriteArea(rasteriser, element, id);
  const int width = std::lround(area.width * scale), height = std::lround(area.height * scale);
  if (std::min(width, height) < 1 || std::max(width, height) > kLargestSide) {
    throw std::runtime_error(fmt::format("{} would be {} by {} texels", name, width, height));
  }
  // Flips y: in an area 20 high from 0, at scale 2, y = 5 becomes (20 - 5) * 2 = 30.
  const auto toTexels = [&](double x, double y) {
    return Point{(x - area.x) * scale, (area.y + area.height - y) * scale};
  };

  // Pixels per unit grow with the scale, so a sprite drawn finer keeps its size in the world. The
  // snap is at least 1 because the atlas divides by it.
  Picture picture{.name = name,
                  .bitmap = rasteriser.Draw(id, area, width, height),
                  .pivot = {width / 2.0, height / 2.0},
                  .border = element.Numbers("border", 4),
                  .pixelsPerUnit = element.Number("ppu", kDefaultUnitsPerWorldUnit) * scale,
                  .spread = element.Number("spread", 0) * scale,
                  .snap = std::max(1, int(element.Number("snap", kDefaultSnap)))};
  // This must precede the distance field, which gives alpha to texels outside the ink: the flood
  // skips any texel with alpha and would then leave those black.
  picture.bitmap.BleedColour();
  if (picture.spread > 0) {
    const Bitmap shape =
        rasteriser.Draw(id, area, width * kFieldOversampling, height * kFieldOversampling);
    WriteDistanceField(shape, picture.spread, picture.bitmap);
  }

  if (const auto pivot = element.Numbers("pivot", 2); !pivot.empty()) {
    picture.pivot = toTexels(pivot[0], pivot[1]);
  }
  for (double& side : picture.border) side *= scale;
  if (element.Setting("outline") == "tight") {
    picture.outline = TightOutline(picture.bitmap);
  } else {
    const std::vector<double> points = element.Numbers("outline", 0);
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
      picture.outline.push_back(toTexels(points[i], points[i + 1]));
    }
  }
  return picture;
}

/// The elements that are sprites of their own, each given an id if it has none.
std::vector<SvgElement> MarkSprites(SvgElement root) {
  std::vector<SvgElement> sprites;
  for (SvgElement element : root.Subtree()) {
    // Checked before the filter below, so a wrong setting on an element that is no sprite fails as
    // well.
    element.RejectUnknownSettings();
    if (!element.Attribute("data-sprite")) continue;
    if (!element.Attribute("id")) element.SetAttribute("id", fmt::format("s-{}", sprites.size()));
    sprites.push_back(element);
  }
  return sprites;
}

}  // namespace

Drawing LoadDrawing(const std::filesystem::path& file, const std::string& name) try {
  const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
      xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET), xmlFreeDoc);
  if (!document) throw std::runtime_error("not well-formed XML");
  SvgElement root(xmlDocGetRootElement(document.get()));
  const std::vector<double> viewBox = ParseNumbers(root.Attribute("viewBox").value_or(""));
  if (viewBox.size() != 4) throw std::runtime_error("the svg element needs a viewBox");
  // The page gets the size of its viewBox, so that a unit of the drawing is a unit of the
  // rendering, whatever size the file states.
  root.SetAttribute("width", fmt::to_string(viewBox[2]));
  root.SetAttribute("height", fmt::to_string(viewBox[3]));

  const std::vector<SvgElement> sprites = MarkSprites(root);
  const Rasteriser rasteriser(document.get(), AreaOf(viewBox));
  Drawing drawing{.repeats = root.Setting("wrap") == "repeat",
                  .pointFiltered = root.Setting("filter") == "point"};
  // Wrapping and filtering are written once per texture, so a drawing that changes them cannot
  // share one.
  drawing.ownTexture = root.Setting("atlas") == "own" || drawing.repeats || drawing.pointFiltered;
  if (sprites.empty()) drawing.pictures.push_back(DrawPicture(rasteriser, root, "", name));
  for (SvgElement sprite : sprites) {
    drawing.pictures.push_back(DrawPicture(rasteriser, sprite, "#" + *sprite.Attribute("id"),
                                           name + "/" + *sprite.Attribute("data-sprite")));
  }
  return drawing;
} catch (const std::exception& error) {
  throw std::runtime_error(fmt::format("{}: {}", file.string(), error.what()));
}

}  // namespace art
