#include "game/profile/records/saved_texture.h"

#include "engine/gfx/image.h"
#include "engine/gfx/texture.h"
#include "game/devtools/object_dumper.h"

namespace skerwind {
namespace {

// A PNG file starts with its size, in two big-endian numbers.
constexpr size_t kPngWidthAt = 16;
constexpr size_t kPngHeightAt = 20;

int64_t BigEndianAt(const Bytes& bytes, size_t at) {
  int64_t number = 0;
  for (size_t i = 0; i < sizeof(uint32_t); ++i) number = number << 8 | bytes.at(at + i);
  return number;
}

}  // namespace

DECLARE(SavedTexture) {
  declare.StoredAs("Vavuvo.DarovAzizudu.ProfileInternals.SavedTexture");
  FIELDS(width, height);
  // A picture's bytes, a line each, would bury a dump of the campaign.
  declare.Field("bytes", &Self::bytes).SavedAsArray().Marked(ObjectDumper::HideValuesAttribute{});
  declare.BeforeSave(&Self::PreSave);
  declare.AfterRestore(&Self::PostLoad);
}

SavedTexture::SavedTexture(int width, int height) : width(width), height(height) {
  CheckSize(width, height);
  tex = PixelTexture::Create(width, height);
}

void SavedTexture::CheckSize(int64_t width, int64_t height) {
  if (std::min(width, height) < 1 || std::max(width, height) > kLongestSide) {
    Fail("a saved picture cannot be {} by {} pixels", width, height);
  }
}

void SavedTexture::Unload() { Destroy(tex); }

void SavedTexture::PreSave() {
  // Once the texture is unloaded, the bytes of the last save are still the best there is.
  if (!tex || (tex.Id() == encodedFrom && tex->Changes() == encodedChanges)) return;
  bytes = tex->GetImage().EncodePng();
  encodedFrom = tex.Id();
  encodedChanges = tex->Changes();
}

void SavedTexture::PostLoad() {
  CheckSize(width, height);
  if (bytes.size() < kPngHeightAt + sizeof(uint32_t)) Fail("a saved picture is cut short");
  CheckSize(BigEndianAt(bytes, kPngWidthAt), BigEndianAt(bytes, kPngHeightAt));
  tex = PixelTexture::Create(Image::DecodePng(bytes));
  encodedFrom = tex.Id();
  encodedChanges = tex->Changes();
}

}  // namespace skerwind
