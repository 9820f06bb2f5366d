#include "engine/gfx/texture.h"

namespace engine {
namespace {

int Wrapped(int index, int size, TextureWrap wrap) {
  if (wrap == TextureWrap::Clamp) return Clamp(index, 0, size - 1);
  const int period = wrap == TextureWrap::Mirror ? 2 * size : size;
  const int place = (index % period + period) % period;
  return place < size ? place : period - 1 - place;
}

}  // namespace

DECLARE(Texture) { FIELDS(filter, wrap, mipLevels, size); }
DECLARE(PixelTexture) { FIELDS(image, unreadFile); }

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

const Image& PixelTexture::GetImage() const {
  keepPixels = true;
  return LoadPixels();
}

const Image& PixelTexture::LoadPixels() const {
  if (!unreadFile.empty()) {
    Image loaded = Image::LoadPng(unreadFile);
    if (Vec2Int(loaded.width, loaded.height) != Size()) Fail("{} has changed size", unreadFile);
    image = std::move(loaded);
    unreadFile.clear();
  }
  return image;
}

void PixelTexture::SetImage(Image value) {
  SetSize(value.width, value.height);
  image = std::move(value);
  unreadFile.clear();
  sourceFile.clear();
  uploaded.reset();
}

void PixelTexture::SetFile(const std::filesystem::path& png, int width, int height) {
  SetSize(width, height);
  unreadFile = sourceFile = png.string();
  keepPixels = false;
  uploaded.reset();
}

Image& PixelTexture::Edit(int firstRow, int rowCount) {
  GetImage();
  sourceFile.clear();
  firstChangedRow = std::min(firstChangedRow, Clamp(firstRow, 0, Height()));
  changedRowsEnd = std::max(changedRowsEnd, Clamp(firstRow + rowCount, 0, Height()));
  return image;
}

void PixelTexture::SetPixels(std::span<const Color32> pixels) {
  if (pixels.size() != Pixels().size()) {
    Fail("Texture '{}': {} pixels for {} by {}", Name(), pixels.size(), Width(), Height());
  }
  std::ranges::copy(pixels, Edit(0, Height()).pixels.begin());
}

void PixelTexture::Fill(Color32 color) { std::ranges::fill(Edit(0, Height()).pixels, color); }

void PixelTexture::Paste(const Image& source, int x, int y) {
  Edit(y, source.height).Paste(source, x, y);
}

Color32 PixelTexture::GetPixel(int x, int y) const {
  return GetImage().At(Wrapped(x, Width(), wrap), Wrapped(y, Height(), wrap));
}

void PixelTexture::SetPixel(int x, int y, Color32 color) {
  const int row = Wrapped(y, Height(), wrap);
  Edit(row, 1).At(Wrapped(x, Width(), wrap), row) = color;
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

GpuTexture* PixelTexture::OnDevice() const {
  if (!uploaded) {
    const Image& pixels = LoadPixels();
    uploaded = std::make_unique<GpuTexture>(Width(), Height(), TextureFormat::Rgba8, mipLevels);
    uploaded->Upload(pixels, 0, Height());
    // The file holds them still.
    if (!keepPixels && !sourceFile.empty()) {
      image = Image(1, 1);
      unreadFile = sourceFile;
    }
  } else if (firstChangedRow < changedRowsEnd) {
    uploaded->Upload(image, firstChangedRow, changedRowsEnd - firstChangedRow);
  }
  firstChangedRow = kMaxInt;
  changedRowsEnd = 0;
  return uploaded.get();
}

}  // namespace engine
