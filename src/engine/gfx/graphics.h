#pragma once

#include "engine/gfx/draw_list.h"
#include "engine/gfx/material.h"
#include "engine/gfx/render_texture.h"

namespace engine {

/// Where drawing goes, and from where it is seen.
struct Viewpoint {
  Ref<RenderTexture> target;     ///< Empty for the screen.
  std::optional<Rect> viewport;  ///< In pixels; the whole target when there is none.
  Mat4 view = kIdentity;
  Mat4 projection = kIdentity;
  int display = 0;  ///< Without a target, the display drawn on (see `Displays`).
};

/// What a drawing reads, as words: two drawings with equal words give the same pixels, where
/// they start from the same ones.
using DrawReads = std::vector<uint64_t>;

struct DrawCounts {
  int drawCalls = 0;
  int items = 0;
  int vertices = 0;
};

/// Drawing that happens at once. All of it does nothing while there is no graphics device.
namespace Graphics {

/// Clears depth and stencil, and the colour if one is given.
void Clear(const Viewpoint& viewpoint, std::optional<Color> color);

/// Draws items of a `DrawList` in the order given, with `replacement` for their shader if any.
void Draw(const Viewpoint& viewpoint, std::span<const DrawItem* const> items,
          const Shader* replacement = nullptr);
void Draw(const Viewpoint& viewpoint, const DrawItem& item);
/// Adds what `Draw` of the item would read to `reads`, drawing nothing: the viewport, the programs
/// and every value they are given, the textures by their `PictureVersion`, the mesh by its own.
/// Without a device they match no others.
void AddReads(const Viewpoint& viewpoint, const DrawItem& item, DrawReads& reads);
/// A word that no reads hold yet, for what cannot tell whether it changed.
uint64_t UnknownRead();

/// Covers `destination` (empty: the screen, or `display`), or `area` of it, with a quad that has
/// `source` as "_MainTex" and positions and uvs from 0 to 1. Without a material it copies.
void Blit(Ref<Texture> source, Ref<RenderTexture> destination, Ref<Material> material = {},
          std::optional<Rect> area = {}, int display = 0);

/// Renders the enabled cameras and then the overlays into the screen's buffer; a camera that
/// targets another display draws into that display's buffer while the display is active.
void DrawFrame();
/// Draws the scene as it stands and returns the opaque picture.
Image CaptureScreen();
/// The same into `picture`, which keeps its room while the screen's size stays: a picture of the
/// screen is 3.7 MB at 1280x720, and the allocator hands such room back once it is freed, so a
/// new one each frame costs more than a millisecond of fresh pages.
void CaptureScreen(Image& picture);
/// The picture last drawn for an active display other than 0, opaque.
Image CaptureDisplay(int display);
/// For the window: copies the screen's buffer, or that of `display`, into the current window.
void Present(Vec2Int windowSize, int display = 0);

/// Samples per pixel of the screen's buffer when it is multisampled; 0, since it never is. The
/// settings' anti-aliasing draws at twice the size instead.
inline constexpr int kAntiAliasingSamples = 0;

/// While this is off, a frame is drawn only when it is captured.
inline bool drawsEveryFrame = false;

/// Since the last frame began to be drawn.
DrawCounts& Counts();

}  // namespace Graphics
}  // namespace engine
