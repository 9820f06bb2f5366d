#include "engine/canvas/text/glyph_atlas.h"

#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>

#include "engine/core/world.h"
#include "engine/text/font.h"
#include "engine/text/glyph_field.h"

namespace engine {
namespace {

constexpr int kAtlasSize = 2048;
// canvas/text.shader counts on these two.
constexpr int kTexelsPerEm = 56;
constexpr int kSpread = 8;

const RegisterSystem kForgetAtlas(Phase::Reset, [] { GlyphAtlas::Get() = {}; });

/// What nearly every text of the game is written in.
constexpr std::u32string_view kPlainLatin =
    U" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
    U"abcdefghijklmnopqrstuvwxyz{|}~";

/// The fields of the plain Latin glyphs of each font's favourite face, worked out ahead on a
/// thread of their own, with a face of their own opened from the same file, from the font's
/// making on: the first menus' and loading screens' texts made theirs one after another on the
/// thread that draws. The atlas still places each glyph when it is first asked for, in the same
/// order, so what it holds is the same. A glyph not made yet is made where it is asked for, as
/// before. A process that `fork` made makes its own.
class FieldsAhead {
 public:
  static FieldsAhead& Get() {
    static FieldsAhead ahead;
    return ahead;
  }

  /// Begins on the face's plain Latin glyphs, unless it has.
  void Begin(const FontFace& face) {
    if (getpid() != owner) return;
    {
      const std::lock_guard hold(mutex);
      if (ending || !begun.insert(&face).second) return;
      waiting.push_back(&face);
      if (!thread.joinable()) thread = std::thread([this] { Run(); });
    }
    wake.notify_all();
  }

  std::optional<GlyphCoverage> Made(const FontFace& face, uint32_t index) {
    if (getpid() != owner) return {};
    const std::lock_guard hold(mutex);
    const auto found = made.find({&face, index});
    if (found == made.end()) return {};
    return found->second;
  }

  void Await() {
    if (getpid() != owner) return;
    std::unique_lock lock(mutex);
    wake.wait(lock, [this] { return ending || (waiting.empty() && !working); });
  }

  ~FieldsAhead() {
    {
      const std::lock_guard hold(mutex);
      ending = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
  }

 private:
  FieldsAhead() = default;

  void Run() {
    std::unique_lock lock(mutex);
    while (true) {
      wake.wait(lock, [this] { return ending || !waiting.empty(); });
      if (ending) return;
      const FontFace* face = waiting.front();
      waiting.pop_front();
      working = true;
      const std::string path = face->Path();
      lock.unlock();
      MakeAll(*face, path);
      lock.lock();
      working = false;
      wake.notify_all();
    }
  }

  void MakeAll(const FontFace& face, const std::string& path) {
    try {
      const FontFace own(path);
      for (const FaceGlyph& glyph : own.Shape(kPlainLatin, 0, int(kPlainLatin.size()))) {
        GlyphCoverage field = RenderDistanceField(own, glyph.index, kTexelsPerEm, kSpread);
        const std::lock_guard hold(mutex);
        if (ending) return;
        made.try_emplace({&face, glyph.index}, std::move(field));
      }
    } catch (...) {
      // Nothing more is made ahead for the face: its glyphs are made as they are asked for.
    }
  }

  const pid_t owner = getpid();
  std::mutex mutex;
  std::condition_variable wake;
  std::set<const FontFace*> begun;
  std::deque<const FontFace*> waiting;
  bool working = false;
  bool ending = false;
  std::map<std::pair<const FontFace*, uint32_t>, GlyphCoverage> made;
  std::thread thread;
};

void BeginAhead(const FontFace& face) { FieldsAhead::Get().Begin(face); }
[[maybe_unused]] const bool kFieldsAhead = (Font::favouriteOpened = &BeginAhead, true);

}  // namespace

DECLARE(GlyphTexture) { FIELDS(texels); }

Ref<GlyphTexture> GlyphTexture::Create(int width, int height, std::string name) {
  const Ref<GlyphTexture> texture = CreateAsset<GlyphTexture>(std::move(name));
  texture->SetSize(width, height);
  texture->texels.assign(size_t(width) * height, 0);
  texture->room = TextureRoom::MakeAhead(width, height, TextureFormat::Alpha8, texture->mipLevels);
  return texture;
}

void GlyphTexture::Paste(const GlyphCoverage& field, int x, int y) {
  if (field.pixels.size() != size_t(field.width) * field.height) {
    Fail("A glyph of {} by {} has {} texels", field.width, field.height, field.pixels.size());
  }
  const int left = std::max(x, 0), right = std::min(x + field.width, Width());
  const int bottom = std::max(y, 0), top = std::min(y + field.height, Height());
  if (left >= right || bottom >= top) return;
  for (int row = bottom; row < top; ++row) {
    const uint8_t* from = &field.pixels[size_t(row - y) * field.width + (left - x)];
    std::copy(from, from + (right - left), &texels[size_t(row) * Width() + left]);
  }
  PixelRect area{left, bottom, right - left, top - bottom};
  if (changed) {
    const int changedRight = std::max(changed->x + changed->width, right);
    const int changedTop = std::max(changed->y + changed->height, top);
    area.x = std::min(changed->x, left);
    area.y = std::min(changed->y, bottom);
    area.width = changedRight - area.x;
    area.height = changedTop - area.y;
  }
  changed = area;
}

GpuTexture* GlyphTexture::OnDevice() const {
  if (!uploaded) {
    uploaded = std::make_unique<GpuTexture>(Width(), Height(), TextureFormat::Alpha8, mipLevels,
                                            room.get());
    room.reset();
    changed = PixelRect{0, 0, Width(), Height()};
  }
  if (changed) uploaded->Upload(texels, Width(), *changed);
  changed.reset();
  return uploaded.get();
}

GlyphAtlas& GlyphAtlas::Get() {
  static GlyphAtlas atlas;
  return atlas;
}

Ref<GlyphTexture> GlyphAtlas::GetTexture() {
  if (!texture) texture = GlyphTexture::Create(kAtlasSize, kAtlasSize, "Glyphs");
  return texture;
}

AtlasGlyph GlyphAtlas::Find(const FontFace& face, uint32_t index) {
  const std::pair key(&face, index);
  if (const auto found = glyphs.find(key); found != glyphs.end()) return found->second;
  std::optional<GlyphCoverage> ahead = FieldsAhead::Get().Made(face, index);
  const GlyphCoverage field = ahead ? std::move(*ahead) : Field(face, index);
  const Vec2Int corner = Allot({field.width, field.height});
  GetTexture()->Paste(field, corner.x, corner.y);

  // Half a texel in, so that no neighbour is sampled.
  const Vec2 size(field.width - 1, field.height - 1);
  return glyphs[key] = {{(Vec2(field.left, field.bottom) + 0.5f) / float(kTexelsPerEm),
                         size / float(kTexelsPerEm)},
                        {(Vec2(corner) + 0.5f) / float(kAtlasSize), size / float(kAtlasSize)}};
}

GlyphCoverage GlyphAtlas::Field(const FontFace& face, uint32_t index) {
  return RenderDistanceField(face, index, kTexelsPerEm, kSpread);
}

std::optional<GlyphCoverage> GlyphAtlas::FieldMadeAhead(const FontFace& face, uint32_t index) {
  return FieldsAhead::Get().Made(face, index);
}

void GlyphAtlas::AwaitFieldsAhead() { FieldsAhead::Get().Await(); }

Vec2Int GlyphAtlas::Allot(Vec2Int size) {
  if (cursor.x + size.x > kAtlasSize) cursor = {0, cursor.y + std::exchange(shelfHeight, 0)};
  if (cursor.y + size.y > kAtlasSize) {
    glyphs.clear();
    cursor = {0, 0};
    shelfHeight = 0;
    onCleared();
  }
  shelfHeight = std::max(shelfHeight, size.y);
  return std::exchange(cursor, {cursor.x + size.x, cursor.y});
}

}  // namespace engine
