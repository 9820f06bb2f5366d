#include "engine/gfx/texture.h"

#include "engine/gfx/render_texture.h"

#include <atomic>
#include <future>
#include <semaphore>
#include <thread>
#include <utility>

#include "engine/core/memory.h"

namespace engine {

struct PixelTexture::Reading {
  struct Read {
    Image image;
    std::vector<Image> mips;
  };
  std::future<Read> read;

  static Read ReadPicture(const std::string& png, int mipLevels);
};

namespace {

int Wrapped(int index, int size, TextureWrap wrap) {
  if (wrap == TextureWrap::Clamp) return Clamp(index, 0, size - 1);
  const int period = wrap == TextureWrap::Mirror ? 2 * size : size;
  const int place = (index % period + period) % period;
  return place < size ? place : period - 1 - place;
}

/// The next smaller level of a texture's chain, made as the graphics device makes it: each pixel
/// the mean of its two rows of two, each row rounded and then the two. Only a side that is even
/// or 1 halves so exactly; nothing is made otherwise, and the device makes the rest.
std::optional<Image> NextMip(const Image& image) {
  const int width = image.width, height = image.height;
  const auto halves = [](int side) { return side == 1 || side % 2 == 0; };
  if (width < 1 || height < 1 || (width == 1 && height == 1) || !halves(width) || !halves(height))
    return std::nullopt;
  Image next(std::max(width / 2, 1), std::max(height / 2, 1));
  const int right = width > 1 ? 1 : 0;
  const size_t above = height > 1 ? size_t(width) : 0;
  for (int y = 0; y < next.height; ++y) {
    const Color32* low = &image.pixels[size_t(2 * y) * width];
    Color32* out = &next.pixels[size_t(y) * next.width];
    for (int x = 0; x < next.width; ++x, low += 2 * right) {
      const std::uint8_t* a = &low->r;
      const std::uint8_t* b = &low[right].r;
      const std::uint8_t* c = &low[above].r;
      const std::uint8_t* d = &low[above + right].r;
      std::uint8_t* o = &out[x].r;
      for (int channel = 0; channel < 4; ++channel) {
        const int bottom = (a[channel] + b[channel] + 1) >> 1;
        const int top = (c[channel] + d[channel] + 1) >> 1;
        o[channel] = static_cast<std::uint8_t>((bottom + top + 1) >> 1);
      }
    }
  }
  return next;
}

/// Decoding and halving are the costliest steps of a picture's first drawing, and pictures do not
/// depend on each other; a few at a time, so that they leave the rest of the machine some room.
/// Never destroyed: a reading may still be under way as the process ends.
std::counting_semaphore<>& ReadingSlots() {
  static auto* slots =
      new std::counting_semaphore<>(std::clamp<int>(std::thread::hardware_concurrency() / 2, 2, 8));
  return *slots;
}

/// Past this many changed areas they are sent as the one box round them all.
constexpr size_t kChangedAreas = 8;

PixelRect BoxRound(std::span<const PixelRect> areas) {
  int left = kMaxInt, bottom = kMaxInt, right = 0, top = 0;
  for (const PixelRect& area : areas) {
    left = std::min(left, area.x);
    bottom = std::min(bottom, area.y);
    right = std::max(right, area.x + area.width);
    top = std::max(top, area.y + area.height);
  }
  return {left, bottom, right - left, top - bottom};
}

}  // namespace

PixelTexture::Reading::Read PixelTexture::Reading::ReadPicture(const std::string& png,
                                                               int mipLevels) {
  ReadingSlots().acquire();
  struct Release {
    ~Release() { ReadingSlots().release(); }
  } release;
  Read read{Image::LoadPng(png), {}};
  const Image* last = &read.image;
  for (int level = 1; level < mipLevels; ++level) {
    std::optional<Image> next = NextMip(*last);
    if (!next) break;
    last = &read.mips.emplace_back(std::move(*next));
  }
  return read;
}

DECLARE(Texture) { FIELDS(filter, wrap, mipLevels, size); }
DECLARE(PixelTexture) { FIELDS(image, unreadFile); }

PixelTexture::PixelTexture() = default;
PixelTexture::~PixelTexture() = default;

uint64_t Texture::PictureVersion() const {
  // Above every count of changes that a texture of its own reaches.
  static std::atomic<uint64_t> fresh = uint64_t(1) << 63;
  return fresh++;
}

void Texture::SetSize(int width, int height) {
  if (width < 1 || height < 1) Fail("A texture cannot be {} by {}", width, height);
  size = {width, height};
}

Ref<PixelTexture> PixelTexture::Create(int width, int height, Color32 fill, std::string name) {
  return Create(Image(width, height, fill), std::move(name));
}

Ref<PixelTexture> PixelTexture::Create(Image image, std::string name) {
  const Ref<PixelTexture> texture = CreateAsset<PixelTexture>(std::move(name));
  texture->SetImage(std::move(image));
  return texture;
}

Ref<PixelTexture> PixelTexture::CreateOnDevice(int width, int height, Color32 fill,
                                               std::string name) {
  if (!Gpu::IsAttached()) {
    const Ref<PixelTexture> texture = Create(width, height, fill, std::move(name));
    texture->onDeviceOnly = true;
    return texture;
  }
  const Ref<PixelTexture> texture = CreateAsset<PixelTexture>(std::move(name));
  texture->SetSize(width, height);
  texture->onDeviceOnly = texture->pixelsOnDevice = true;
  texture->blank = fill;
  return texture;
}

const Image& PixelTexture::GetImage() const {
  keepPixels = true;
  return LoadPixels();
}

const Image& PixelTexture::LoadPixels() const {
  if (pixelsOnDevice) {
    image = Device().Read({0, 0, Width(), Height()});
    pixelsOnDevice = false;
  }
  if (!unreadFile.empty()) {
    Image loaded;
    if (std::unique_ptr<Reading> ahead = std::move(reading)) {
      Reading::Read read = ahead->read.get();
      loaded = std::move(read.image);
      mips = std::move(read.mips);
    } else {
      loaded = Image::LoadPng(unreadFile);
    }
    if (Vec2Int(loaded.width, loaded.height) != Size()) Fail("{} has changed size", unreadFile);
    image = std::move(loaded);
    unreadFile.clear();
  }
  return image;
}

void PixelTexture::SetImage(Image value) {
  ++changes;
  SetSize(value.width, value.height);
  image = std::move(value);
  unreadFile.clear();
  sourceFile.clear();
  reading.reset();
  mips.clear();
  uploaded.reset();
  room.reset();
  pixelsOnDevice = false;
}

void PixelTexture::SetFile(const std::filesystem::path& png, int width, int height) {
  ++changes;
  SetSize(width, height);
  unreadFile = sourceFile = png.string();
  keepPixels = pixelsOnDevice = false;
  mips.clear();
  uploaded.reset();
  reading.reset();
  room.reset();
  if (Gpu::IsAttached()) {
    reading = std::make_unique<Reading>();
    reading->read = std::async(std::launch::async, Reading::ReadPicture, unreadFile, mipLevels);
    room = TextureRoom::MakeAhead(width, height, TextureFormat::Rgba8, mipLevels);
  }
}

Image& PixelTexture::Edit(PixelRect area) {
  GetImage();
  ++changes;
  sourceFile.clear();
  mips.clear();
  const int left = Clamp(area.x, 0, Width()), right = Clamp(area.x + area.width, 0, Width());
  const int bottom = Clamp(area.y, 0, Height()), top = Clamp(area.y + area.height, 0, Height());
  if (left < right && bottom < top) changed.push_back({left, bottom, right - left, top - bottom});
  if (changed.size() > kChangedAreas) changed = {BoxRound(changed)};
  return image;
}

void PixelTexture::SetPixels(std::span<const Color32> pixels) {
  if (pixels.size() != Pixels().size()) {
    Fail("Texture '{}': {} pixels for {} by {}", Name(), pixels.size(), Width(), Height());
  }
  std::ranges::copy(pixels, Edit({0, 0, Width(), Height()}).pixels.begin());
}

void PixelTexture::Fill(Color32 color) {
  std::ranges::fill(Edit({0, 0, Width(), Height()}).pixels, color);
}

void PixelTexture::Paste(const Image& source, int x, int y) {
  if (pixelsOnDevice) return PasteOnDevice(source, {0, 0, source.width, source.height}, x, y);
  Edit({x, y, source.width, source.height}).Paste(source, x, y);
}

void PixelTexture::PasteOnDevice(const Image& source, PixelRect part, int x, int y) {
  ++changes;
  sourceFile.clear();
  mips.clear();
  const int left = std::max(x, 0), right = std::min(x + part.width, Width());
  const int bottom = std::max(y, 0), top = std::min(y + part.height, Height());
  if (left >= right || bottom >= top) return;
  Device().Upload(source, {part.x + left - x, part.y + bottom - y, right - left, top - bottom},
                  left, bottom);
}

namespace {

/// The picture that a drawing passes through on its way into a texture on the device alone, kept
/// from one paste to the next: a sheet's figures each had one of their own, cleared before it was
/// read into. Only the device's thread uses it.
Image& PictureBetween(int width, int height) {
  static Image between(1, 1);
  if (between.width < width || between.height < height)
    between = Image(std::max(between.width, width), std::max(between.height, height));
  return between;
}

}  // namespace

void PixelTexture::PasteFrom(const RenderTexture& source, PixelRect area, int x, int y) {
  if (pixelsOnDevice) {
    Image& between = PictureBetween(area.width, area.height);
    if (source.ReadInto(area, between, 0, 0))
      return PasteOnDevice(between, {0, 0, area.width, area.height}, x, y);
    const Rect read(float(area.x), float(area.y), float(area.width), float(area.height));
    const Image picture = source.Read(read);
    return PasteOnDevice(picture, {0, 0, picture.width, picture.height}, x, y);
  }
  // Straight into the pixels where it fits, with no picture of its own on the way.
  Image& pixels = Edit({x, y, area.width, area.height});
  if (!source.ReadInto(area, pixels, x, y)) {
    pixels.Paste(
        source.Read(Rect(float(area.x), float(area.y), float(area.width), float(area.height))), x,
        y);
  }
}

Color32 PixelTexture::GetPixel(int x, int y) const {
  const int column = Wrapped(x, Width(), wrap), row = Wrapped(y, Height(), wrap);
  if (pixelsOnDevice) return Device().Read({column, row, 1, 1}).pixels.front();
  return GetImage().At(column, row);
}

void PixelTexture::SetPixel(int x, int y, Color32 color) {
  const int column = Wrapped(x, Width(), wrap), row = Wrapped(y, Height(), wrap);
  Edit({column, row, 1, 1}).At(column, row) = color;
}

Color PixelTexture::Sample(Vec2 uv) const {
  const Vec2 place = uv * Vec2(Size()) - 0.5f;
  const Vec2Int low = FloorToInt(place);
  const Vec2 share = place - Vec2(low);
  const auto row = [&](int y) {
    return Lerp(Color(GetPixel(low.x, y)), Color(GetPixel(low.x + 1, y)), share.x);
  };
  return Lerp(row(low.y), row(low.y + 1), share.y);
}

GpuTexture& PixelTexture::Device() const {
  if (!uploaded) {
    uploaded = std::make_unique<GpuTexture>(Width(), Height(), TextureFormat::Rgba8, mipLevels,
                                            room.get());
    const bool filled = room && room->TakenFill() == blank;
    room.reset();
    if (!filled) uploaded->Fill(blank);
  }
  return *uploaded;
}

GpuTexture* PixelTexture::OnDevice() const {
  if (pixelsOnDevice) return &Device();
  if (!uploaded) {
    const Image& pixels = LoadPixels();
    // The device would refuse the rows without a word and leave the texture blank.
    if (Vec2Int(pixels.width, pixels.height) != Size()) {
      Fail("Texture '{}' is {} by {}, its picture {} by {}", Name(), Width(), Height(),
           pixels.width, pixels.height);
    }
    uploaded = std::make_unique<GpuTexture>(Width(), Height(), TextureFormat::Rgba8, mipLevels,
                                            room.get());
    room.reset();
    uploaded->Upload(pixels, 0, Height());
    uploaded->UploadMips(mips);
    // Pictures of megabytes, whose pages the system takes a while to take back.
    Memory::FreeAside(std::exchange(mips, {}));
    // The file holds them still.
    if (!keepPixels && !sourceFile.empty()) {
      Memory::FreeAside(std::exchange(image, Image(1, 1)));
      unreadFile = sourceFile;
    } else if (!keepPixels && onDeviceOnly) {
      Memory::FreeAside(std::exchange(image, Image(1, 1)));
      pixelsOnDevice = true;
    }
  } else {
    for (const PixelRect& area : changed) uploaded->Upload(image, area);
  }
  changed.clear();
  return uploaded.get();
}

}  // namespace engine
