/*
 * Keeps textures and render targets on the device, and lets a helper thread make the storage of
 * large ones ahead of time. MakeAhead posts the job; later the GpuTexture constructor takes the
 * finished room if it fits, or makes its own without waiting, and GpuTarget then takes the depth
 * buffer too. Both threads share one Made record, whose mutex and given flag settle which side
 * deletes what. Pictures go into the full-size level through a spare unit, and Bind fills in
 * missing mip levels just before a texture is read.
 */
#include "engine/gfx/gpu/gpu_texture.h"

#include <GLES3/gl3.h>

#include <bit>
#include <mutex>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

/// Uploads go through a unit that no shader reads, so that they disturb no draw being set up.
constexpr int kSpareUnit = 31;

void BindToUnit(int unit, GLuint handle) {
  // The unit stays active, so the glTexParameteri and upload calls that follow reach this texture.
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, handle);
}

GLenum ShrinkingFilter(TextureFilter filter, bool hasMips) {
  if (filter == TextureFilter::Point) return hasMips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
  // Without mips, bilinear and the smoother filter come to the same thing. With them, bilinear
  // reads the nearest level and the other blends two.
  if (!hasMips) return GL_LINEAR;
  return filter == TextureFilter::Bilinear ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
}

int LevelsFor(int width, int height, int mipLevels) {
  // A full chain halves the longer side down to 1: 1024 by 16 allows 11 levels, and OpenGL refuses
  // more. A request of 0 gives 1. The sides must be positive, or the upper bound falls below the
  // lower.
  return std::clamp<int>(mipLevels, 1, std::bit_width(unsigned(std::max(width, height))));
}

/// A new texture's room, bound on the spare unit of the calling thread's context.
GLuint MakeRoom(int width, int height, TextureFormat format, int mipLevels) {
  GLuint handle = 0;
  glGenTextures(1, &handle);
  BindToUnit(kSpareUnit, handle);
  constexpr GLenum kFormats[] = {GL_RGBA8, GL_RGBA16F, GL_R8};
  // The size and number of levels are fixed from here on, and the texels are undefined until
  // something is written. The list above follows the order of TextureFormat.
  glTexStorage2D(GL_TEXTURE_2D, mipLevels, kFormats[static_cast<int>(format)], width, height);
  // The one stored channel is red. Shaders see white with that value as alpha, so they need no
  // case of their own for this format.
  if (format == TextureFormat::Alpha8) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  }
  return handle;
}

/// A depth buffer of 24 bits with 8 of stencil, bound.
GLuint MakeDepth(int width, int height) {
  GLuint depth = 0;
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  return depth;
}

/// Gives the full-size level of the texture bound on the spare unit one colour, a band of rows at
/// a time, so that no picture of the whole size is made for it.
void FillBound(int width, int height, Color32 color) {
  // About 65536 texels a band: a width of 1024 gives 64 rows, so a height of 100 goes up as 64
  // rows and then 36. A width beyond 65536 would give 0 rows and is raised to 1.
  const int band = std::clamp(65536 / width, 1, height);
  const Image rows(width, band, color);
  for (int y = 0; y < height; y += band) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, std::min(band, height - y), GL_RGBA,
                    GL_UNSIGNED_BYTE, rows.pixels.data());
  }
}

}  // namespace

// Held jointly by the TextureRoom and the helper's job, so that either may end first. The request
// is written before the job is posted and not changed after; the handles and flags change only
// under the mutex.
struct TextureRoom::Made {
  std::mutex mutex;
  int width, height;
  TextureFormat format;
  int mipLevels;
  bool withDepth;
  std::optional<Color32> fill;
  GLuint handle = 0;  ///< Once made.
  GLuint depth = 0;   ///< Once made, when asked for.
  /// Taken, or let go: the helper makes it no more, and lets go of what it made too late.
  bool given = false;
  /// `Take` gave the room.
  bool taken = false;
};

std::unique_ptr<TextureRoom> TextureRoom::MakeAhead(int width, int height, TextureFormat format,
                                                    int mipLevels, bool withDepth,
                                                    std::optional<Color32> fill) {
  // Smaller room the driver mostly cuts from pages that its heap has touched already, and the
  // faults spared would not pay for a texture that a battle never draws.
  constexpr int64_t kLeast = int64_t{4} << 20;
  constexpr int kBytesPerTexel[] = {4, 8, 1};
  // Counted in 64 bits, since the product can pass the range of int. An Rgba8 texture of 1024 by
  // 1024 is exactly the least size and is made; an Alpha8 one needs 2048 by 2048.
  if (int64_t{width} * height * kBytesPerTexel[static_cast<int>(format)] < kLeast ||
      std::max(width, height) > Gpu::MaxTextureSize())
    return nullptr;
  auto made = std::make_shared<Made>();
  made->width = width;
  made->height = height;
  made->format = format;
  // Clamped in the same way as in GpuTexture, or Take would find the counts different and refuse
  // the room.
  made->mipLevels = LevelsFor(width, height, mipLevels);
  made->withDepth = withDepth;
  // FillBound sends RGBA bytes, which OpenGL ES does not accept for the other two formats, so
  // their fill is dropped and TakenFill reports none.
  if (format == TextureFormat::Rgba8) made->fill = fill;
  const bool helped = Gpu::Help([made] {
    {
      const std::lock_guard hold(made->mutex);
      // The lock is let go again before the slow work, so that Take and the destructor need not
      // wait for it.
      if (made->given) return;
    }
    GLuint handle = MakeRoom(made->width, made->height, made->format, made->mipLevels);
    GLuint depth = made->withDepth ? MakeDepth(made->width, made->height) : 0;
    if (made->fill) FillBound(made->width, made->height, *made->fill);
    // A buffer still bound here would be kept by this context after the device's context deleted
    // it, and the driver lets go of neither as the contexts end.
    if (depth) glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // The device's context may draw from it as soon as it is taken.
    glFinish();
    const std::lock_guard hold(made->mutex);
    // The room may have been given up while it was being made. Nobody else knows these names yet,
    // so they are deleted here.
    if (made->given) {
      glDeleteTextures(1, &handle);
      glDeleteRenderbuffers(1, &depth);
      return;
    }
    made->handle = handle;
    made->depth = depth;
  });
  if (!helped) return nullptr;
  return std::unique_ptr<TextureRoom>(new TextureRoom(std::move(made)));
}

TextureRoom::~TextureRoom() {
  const std::lock_guard hold(made->mutex);
  // Tells a job that is waiting or at work that nobody wants its result. What it has already
  // handed in is deleted below.
  made->given = true;
  if (made->handle && Gpu::IsAttached()) glDeleteTextures(1, &made->handle);
  if (made->depth && Gpu::IsAttached()) glDeleteRenderbuffers(1, &made->depth);
  made->handle = made->depth = 0;
}

unsigned TextureRoom::Take(int width, int height, TextureFormat format, int mipLevels) {
  const std::lock_guard hold(made->mutex);
  // Set whether or not the room fits, so a room can be asked for only once. If the job has not
  // finished, the handle is still 0 and the caller makes its own texture.
  made->given = true;
  const GLuint handle = std::exchange(made->handle, 0);
  // The levels must be the clamped count. On a match the depth buffer stays behind for TakeDepth;
  // otherwise it is deleted along with the texture.
  if (handle && width == made->width && height == made->height && format == made->format &&
      mipLevels == made->mipLevels) {
    made->taken = true;
    return handle;
  }
  if (handle && Gpu::IsAttached()) glDeleteTextures(1, &handle);
  if (made->depth && Gpu::IsAttached()) glDeleteRenderbuffers(1, &made->depth);
  made->depth = 0;
  return 0;
}

unsigned TextureRoom::TakeDepth() {
  const std::lock_guard hold(made->mutex);
  // The caller owns the buffer from here. Gives 0 when no depth was asked for or Take refused the
  // room, so it must come after Take.
  return std::exchange(made->depth, 0);
}

std::optional<Color32> TextureRoom::TakenFill() const {
  const std::lock_guard hold(made->mutex);
  // Nothing unless the room was really taken, because a texture made in its place has not been
  // filled.
  return made->taken ? made->fill : std::nullopt;
}

GpuTexture::GpuTexture(int width, int height, TextureFormat format, int mipLevels,
                       TextureRoom* room)
    : width(width), height(height), mipLevels(LevelsFor(width, height, mipLevels)) {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  if (std::max(width, height) > largest) {
    Fail("This graphics device cannot hold a texture of {} by {}", width, height);
  }
  // The parameter hides the member of the same name. A request of 20 levels at 1024 by 1024 must
  // be passed on as 11.
  handle = room ? room->Take(width, height, format, this->mipLevels) : 0;
  if (handle) {
    // OpenGL ES promises to show another context's changes only after a new bind. It also leaves
    // the texture bound as MakeRoom does.
    BindToUnit(kSpareUnit, handle);
  } else {
    handle = MakeRoom(width, height, format, this->mipLevels);
  }
}

GpuTexture::~GpuTexture() {
  if (Gpu::IsAttached()) glDeleteTextures(1, &handle);
}

void GpuTexture::Upload(const Image& picture, PixelRect area, int x, int y) {
  if (area.width < 1 || area.height < 1) return;
  BindToUnit(kSpareUnit, handle);
  // The rows of a narrower area are read with the picture's own stride.
  const bool narrower = area.width != picture.width;
  // In a picture 256 wide, an area at (32, 2) starts at texel 2 * 256 + 32 = 544, and each further
  // row lies 256 texels on, whatever the area's width.
  if (narrower) glPixelStorei(GL_UNPACK_ROW_LENGTH, picture.width);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE,
                  &picture.pixels[size_t(area.y) * picture.width + area.x]);
  // The setting belongs to the context, and uploads such as FillBound count on rows that are
  // tightly packed.
  if (narrower) glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  MarkChanged();
}

void GpuTexture::Fill(Color32 color) {
  BindToUnit(kSpareUnit, handle);
  FillBound(width, height, color);
  MarkChanged();
}

Image GpuTexture::Read(PixelRect area) const {
  Image image(area.width, area.height);
  GLuint framebuffer = 0;
  // OpenGL ES cannot read a texture directly, so it is attached to a framebuffer for the moment.
  // Deleting that one puts the read binding back to 0.
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, handle, 0);
  glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE,
               image.pixels.data());
  glDeleteFramebuffers(1, &framebuffer);
  return image;
}

void GpuTexture::Upload(std::span<const uint8_t> texels, int rowLength, PixelRect area) {
  if (area.width < 1 || area.height < 1) return;
  // The last row need only reach the end of the area. With rows of 10, an area of 4 by 3 at (2, 1)
  // needs 3 * 10 + 2 + 4 = 36 texels, not 40.
  if (size_t(area.y + area.height - 1) * rowLength + area.x + area.width > texels.size()) {
    Fail("{} texels cannot hold an area of {} by {} at ({}, {})", texels.size(), area.width,
         area.height, area.x, area.y);
  }
  BindToUnit(kSpareUnit, handle);
  // Rows of one byte a texel need not start on a word.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
  glTexSubImage2D(GL_TEXTURE_2D, 0, area.x, area.y, area.width, area.height, GL_RED,
                  GL_UNSIGNED_BYTE, &texels[size_t(area.y) * rowLength + area.x]);
  // Back to OpenGL's defaults, which the other uploads rely on.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  MarkChanged();
}

void GpuTexture::UploadMips(std::span<const Image> levels) {
  BindToUnit(kSpareUnit, handle);
  int level = 1;
  for (; level < mipLevels && level <= std::ssize(levels); ++level) {
    // The full-size level is not in the span, so its first image is level 1. Images beyond the
    // texture's last level are ignored.
    const Image& image = levels[level - 1];
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, image.width, image.height, GL_RGBA,
                    GL_UNSIGNED_BYTE, image.pixels.data());
  }
  // Counts the full-size level as well: two images for a texture of 5 levels give 3, and Bind
  // makes the remaining two.
  madeLevels = level;
}

void GpuTexture::Bind(int unit, TextureFilter filter, TextureWrap wrap) {
  BindToUnit(unit, handle);
  if (const int made = std::exchange(madeLevels, mipLevels); made < mipLevels) {
    // The device makes each level from the one before, so starting further down gives the same.
    if (made > 1) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, made - 1);
    // Makes the levels after the base one. With 3 already there the base is level 2, so levels 1
    // and 2 keep their uploaded pictures.
    glGenerateMipmap(GL_TEXTURE_2D);
    // Left further down, the base would hide the larger levels from shaders.
    if (made > 1) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  }
  // Filter and wrap belong to the texture and not to the unit, so the latest Bind decides for
  // every unit that holds it.
  if (sampling == std::pair(filter, wrap)) return;
  sampling = {filter, wrap};

  constexpr GLenum kWraps[] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT};
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, kWraps[static_cast<int>(wrap)]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, kWraps[static_cast<int>(wrap)]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, ShrinkingFilter(filter, mipLevels > 1));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                  filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR);
}

GpuTarget::GpuTarget(int width, int height, TextureFormat format, int mipLevels, bool withDepth,
                     TextureRoom* room)
    : texture(width, height, format, mipLevels, room),
      width(width),
      height(height),
      format(format) {
  glGenFramebuffers(1, &framebuffer);
  // The attachments below go to the framebuffer bound here, and its scissor box limits the closing
  // Clear.
  Bind(Area());
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.Handle(),
                         0);
  if (withDepth) {
    // The texture has been built by now, so its constructor has already called Take on the room.
    depthBuffer = room ? room->TakeDepth() : 0;
    if (!depthBuffer) depthBuffer = MakeDepth(width, height);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depthBuffer);
  }
  if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("This graphics device cannot draw into a texture of {} by {}", width, height);
  }
  // New storage holds undefined values until it is cleared.
  Clear(kClear, true);
}

GpuTarget::~GpuTarget() {
  if (!Gpu::IsAttached()) return;
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteRenderbuffers(1, &depthBuffer);
}

void GpuTarget::Bind(PixelRect viewport) {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  Gpu::SetViewport(viewport);
  Gpu::SetScissor(viewport);
  // Marked on binding, because the draws that follow do not go through the texture.
  texture.MarkChanged();
}

void GpuTarget::Clear(std::optional<Color> color, bool depthAndStencil) {
  // glClear obeys the colour, depth and stencil write masks, so the default state replaces what
  // the last draw left. It clears whatever is bound for drawing, within the scissor box.
  Gpu::SetState({}, false);
  if (color) glClearColor(color->r, color->g, color->b, color->a);
  glClear((color ? GL_COLOR_BUFFER_BIT : 0) |
          (depthAndStencil ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
}

Image GpuTarget::Read(PixelRect area) const {
  Image image(area.width, area.height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  // OpenGL ES gives a floating-point target's texels as floats, not as bytes, so they are
  // converted one by one.
  if (format == TextureFormat::RgbaHalf) {
    std::vector<Color> colors(image.pixels.size());
    glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_FLOAT, colors.data());
    image.pixels.assign(colors.begin(), colors.end());
  } else {
    glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
  }
  return image;
}

void GpuTarget::ReadInto(PixelRect area, Image& into, int x, int y) const {
  if (format == TextureFormat::RgbaHalf) {
    into.Paste(Read(area), x, y);
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  // Lets the device write straight into the larger image: at (100, 2) in one 1920 wide, the first
  // texel is 2 * 1920 + 100 = 3940. The area must fit there.
  glPixelStorei(GL_PACK_ROW_LENGTH, into.width);
  glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE,
               &into.pixels[size_t(y) * into.width + x]);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

void GpuTarget::CopyToWindow(int windowWidth, int windowHeight) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // A blit is cut off by the scissor box too, which may still be that of a smaller target. The
  // window stays bound for drawing afterwards.
  Gpu::SetScissor({0, 0, windowWidth, windowHeight});
  glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);
}

}  // namespace engine
