/*
 * Looks up users' pictures in two tables and fills textures from the web in a routine. The caller
 * gets its texture at once, and the same object receives the picture later, when the user listed
 * for it in loadingImages is announced.
 */
#include "game/platform/storage/base_image_loading.h"

#include "engine/gfx/texture.h"
#include "engine/host/services/web.h"
#include "game/platform/events/platform_events.h"

namespace skerwind {
namespace {

constexpr int kPlaceholderSize = 64;

}  // namespace

bool BaseImageLoading::TryLoadingFromStored(const BaseUserInfo& user,
                                            Ref<PixelTexture>& texture) const {
  // An entry in storedPictures wins over one in waitingLoadedPictures.
  for (const auto* pictures : {&storedPictures, &waitingLoadedPictures}) {
    if (const auto found = pictures->find(user); found != pictures->end()) {
      texture = found->second;
      return true;
    }
  }
  texture = nullptr;
  return false;
}

void BaseImageLoading::UnloadPlayingWithImage(const BaseUserInfo& user) {
  storedPictures.erase(user);
  waitingLoadedPictures.erase(user);
}

void BaseImageLoading::StartLoadingImage(Ref<PixelTexture>& texture, const std::string& imageURL) {
  if (imageURL.empty()) return;
  if (!texture) texture = PixelTexture::Create(kPlaceholderSize, kPlaceholderSize);
  StartRoutine(LoadImage(texture, imageURL));
}

// Both parameters are taken by value because the routine outlives the call that started it.
Routine<> BaseImageLoading::LoadImage(Ref<PixelTexture> texture, std::string address) {
  co_yield NextFrame{};
  texture->SetImage(Image::DecodePng(Web::Download(address)));
  // Taking the entry out means one announcement per entry; a texture without an entry is filled
  // silently.
  if (const auto loading = loadingImages.extract(texture)) {
    PlatformEvents::UserPictureLoaded(loading.mapped());
  }
}

}  // namespace skerwind
