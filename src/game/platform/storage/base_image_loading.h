#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/component.h"
#include "game/platform/core/base_user_info.h"

namespace engine {
class PixelTexture;
}

namespace skerwind {

/// Loads players' pictures from the web and announces them. A platform's subclass fills the tables.
class BaseImageLoading : public Component {
 public:
  /// The user's picture, loaded or else still loading.
  bool TryLoadingFromStored(const BaseUserInfo& user, Ref<PixelTexture>& texture) const;
  void UnloadPlayingWithImage(const BaseUserInfo& user);

  /// Fills `texture` in a later frame, making a small blank one now if it is empty. Does nothing
  /// without an address. A failed download is logged and leaves the texture as it is.
  void StartLoadingImage(Ref<PixelTexture>& texture, const std::string& imageURL);

 protected:
  std::unordered_map<BaseUserInfo, Ref<PixelTexture>> storedPictures;
  std::unordered_map<BaseUserInfo, Ref<PixelTexture>> waitingLoadedPictures;
  /// Whom to announce when a texture has been filled.
  std::unordered_map<Ref<PixelTexture>, BaseUserInfo> loadingImages;

 private:
  Routine<> LoadImage(Ref<PixelTexture> texture, std::string address);
};

}  // namespace skerwind
