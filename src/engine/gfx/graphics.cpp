#include "engine/gfx/graphics.h"

#include <atomic>
#include <bit>

#include "engine/core/world.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/displays.h"
#include "engine/gfx/drawing/batcher.h"
#include "engine/gfx/screen.h"

namespace engine::Graphics {
namespace {

const RegisterSystem kDrawFrame(Phase::Draw, [] {
  if (drawsEveryFrame) DrawFrame();
});

/// The screen, and each other display, is drawn into a buffer of our own, so that it is the same
/// with and without a window.
GpuTarget& DisplayBuffer(int display) {
  static std::map<int, std::optional<GpuTarget>> buffers;
  std::optional<GpuTarget>& buffer = buffers[display];
  const Vec2Int size = Displays::Size(display);
  if (!buffer || buffer->Area() != PixelRect{0, 0, size.x, size.y}) {
    buffer.emplace(size.x, size.y, TextureFormat::Rgba8, 1, true);
  }
  return *buffer;
}

GpuTarget& ScreenBuffer() { return DisplayBuffer(0); }

/// The pixels of a target of size `whole` that drawing is limited to.
PixelRect AreaOf(const Viewpoint& viewpoint, PixelRect whole) {
  const auto& pixels = viewpoint.viewport;
  if (!pixels) return whole;
  return {RoundToInt(pixels->x), RoundToInt(pixels->y), std::max(RoundToInt(pixels->width), 0),
          std::max(RoundToInt(pixels->height), 0)};
}

/// Returns the pixels that drawing is now limited to.
PixelRect Bind(const Viewpoint& viewpoint) {
  GpuTarget& target =
      viewpoint.target ? viewpoint.target->Target() : DisplayBuffer(viewpoint.display);
  const PixelRect area = AreaOf(viewpoint, target.Area());
  target.Bind(area);
  return area;
}

void DrawOverlays() {
  // Kept from frame to frame, so that a steady overlay allocates nothing.
  static DrawList list;
  static std::vector<const DrawItem*> order;
  list.Clear();
  for (const auto& [rank, collect] : RegisterOverlay::All()) collect(list);
  Viewpoint screen{.projection = Ortho(0, Screen::Width(), 0, Screen::Height(), -1, 1)};
  screen.projection[2][2] = 0;
  Clear(screen, std::nullopt);
  list.InOrderAdded(order);
  Draw(screen, order);
}

/// Whatever alpha the frame left behind, a picture of the screen shows it opaque: a word a pixel,
/// which the compiler does many at a time, where setting the alpha byte alone went one by one.
void MakeOpaque(Image& picture) {
  const auto opaque = std::bit_cast<uint32_t>(Color32(0, 0, 0, 255));
  for (Color32& pixel : picture.pixels) {
    pixel = std::bit_cast<Color32>(std::bit_cast<uint32_t>(pixel) | opaque);
  }
}

}  // namespace

void Clear(const Viewpoint& viewpoint, std::optional<Color> color) {
  if (!Gpu::IsAttached()) return;
  Bind(viewpoint);
  GpuTarget::Clear(color, true);
}

void Draw(const Viewpoint& viewpoint, std::span<const DrawItem* const> items,
          const Shader* replacement) {
  if (!Gpu::IsAttached() || items.empty()) return;
  Batcher(viewpoint, Bind(viewpoint), replacement).Draw(items);
}

void Draw(const Viewpoint& viewpoint, const DrawItem& item) {
  DrawList list;
  list.Add(item);
  Draw(viewpoint, list.InOrderAdded());
}

uint64_t UnknownRead() {
  static std::atomic<uint64_t> next = 1;
  return next++;
}

void AddReads(const Viewpoint& viewpoint, const DrawItem& item, DrawReads& reads) {
  // Without a device nothing is drawn, and no program can be asked what it reads.
  if (!Gpu::IsAttached()) return reads.push_back(UnknownRead());
  const Vec2Int size =
      viewpoint.target ? viewpoint.target->Size() : Displays::Size(viewpoint.display);
  Batcher::AddReads(viewpoint, AreaOf(viewpoint, {0, 0, size.x, size.y}), item, reads);
}

void Blit(Ref<Texture> source, Ref<RenderTexture> destination, Ref<Material> material,
          std::optional<Rect> area, int display) {
  if (!Gpu::IsAttached()) return;
  static const Geometry quad{.positions = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},
                             .uvs = {{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}},
                             .indices = {0, 1, 2, 2, 3, 0}};
  Draw({.target = destination,
        .viewport = area,
        .projection = Ortho(0, 1, 0, 1, -1, 1),
        .display = display},
       DrawItem{.geometry = &quad,
                .material = (material ? material : Material::Shared("copy")).Get(),
                .texture = source.Get(),
                .flat = true});
}

void DrawFrame() {
  if (!Gpu::IsAttached()) return;
  Counts() = {};
  Clear({}, kBlack);
  for (int display = 1; display < Displays::Count(); ++display) {
    if (Displays::IsActive(display)) Clear({.display = display}, kBlack);
  }
  for (const Ref<Camera>& camera : Camera::All()) {
    if (!camera || !camera->IsActiveAndEnabled()) continue;
    // A display that is not open has nothing to show the camera on.
    if (!camera->targetTexture && !Displays::IsActive(camera->targetDisplay)) continue;
    camera->Render();
  }
  Guarded("drawing the overlay", DrawOverlays);
}

Image CaptureScreen() {
  Image picture;
  CaptureScreen(picture);
  return picture;
}

void CaptureScreen(Image& picture) {
  if (!Gpu::IsAttached()) {
    picture = Image(Screen::Width(), Screen::Height(), kBlack);
    return;
  }
  DrawFrame();
  const PixelRect area = ScreenBuffer().Area();
  // A picture moved from keeps its size but not its pixels.
  if (picture.width != area.width || picture.height != area.height ||
      picture.pixels.size() != size_t(area.width) * size_t(area.height)) {
    picture = Image(area.width, area.height);
  }
  ScreenBuffer().ReadInto(area, picture, 0, 0);
  MakeOpaque(picture);
}

Image CaptureDisplay(int display) {
  const Vec2Int size = Displays::Size(display);
  if (!Gpu::IsAttached() || !Displays::IsActive(display)) return Image(size.x, size.y, kBlack);
  Image picture = DisplayBuffer(display).Read(DisplayBuffer(display).Area());
  MakeOpaque(picture);
  return picture;
}

void Present(Vec2Int windowSize, int display) {
  DisplayBuffer(display).CopyToWindow(windowSize.x, windowSize.y);
}

DrawCounts& Counts() {
  static DrawCounts counts;
  return counts;
}

}  // namespace engine::Graphics
