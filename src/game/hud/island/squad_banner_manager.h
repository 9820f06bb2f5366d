#pragma once

#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/vector.h"
#include "game/foundation/pools/local_pool.h"
#include "game/gameflow/level_hooks.h"
#include "game/hud/island/island_ui_manager.h"
#include "game/platform/device/mobile_screen_detector.h"

namespace engine {
class Localize;
class RectTransform;
}  // namespace engine

namespace skerwind {

class ActiveAbilityButtonContainer;
class BannerPolygon;
class EnglishSquad;
class IUIVisibility;
class MaskedSprite;
class SquadLight;

/// The banner of one of the player's squads, shown while it is selected: its hero's portrait, name
/// and pennant, a gap for the hero's trait, and the squad's row of ability buttons.
class SquadSelectedBanner : public Component, public IPoolable {
 public:
  REFLECT(SquadSelectedBanner, Component);

  void Setup(Ref<IslandUIManager> hub, Ref<EnglishSquad> squad);
  /// Fades in on top of the others.
  void Open();
  void Close();
  void UpdatePlatform();
  /// Keeps the pennant clear of an iPhone's lower edge: `safeZone` holds screen fractions, x left,
  /// y right, z top, w bottom.
  void UpdateMobileSafeZone(Vec4 safeZone, DeviceOrientation orientation);

  void SetPool() override;
  void OnRemoved() override;
  void OnReturned() override;
  void OnDestroy() override;

  Ref<MaskedSprite> portrait;
  Ref<BannerPolygon> bannerImage;
  Ref<SceneObject> traitSpacer;
  Ref<Localize> nameText;
  Ref<ActiveAbilityButtonContainer> abilityButtons;
  Ref<IUIVisibility> visibility;

  Event<> onOpen;
  Event<> onClose;

  Vec2 bannerMin{0};  ///< The pennant's edge offsets as the template places them.
  Vec2 bannerMax{0};

 private:
  void Unsubscribe();
  void SetVisible(bool visible, bool snap);
  Ref<RectTransform> BannerRect() const;
};

/// Keeps a banner for every squad the player deploys, from its spawn to the wipe of the island
/// (also when the squad dies), opens the selected squad's and closes the one before, and lights
/// the device in the selected hero's colour.
class SquadBannerManager : public Component,
                           public IslandUIManager::IAwake,
                           public LevelHooks::IWipeIsland {
 public:
  REFLECT(SquadBannerManager, Component);

  static constexpr int kPoolSize = 6;

  void OnAwake(Ref<IslandUIManager> hub) override;
  void OnWipe(Ref<Island> island) override;
  void OnSquadSpawned(Ref<EnglishSquad> squad);
  void OnSquadSelectionChanged(Ref<EnglishSquad> squad);

  Ref<SquadSelectedBanner> BannerOf(const Ref<EnglishSquad>& squad) const;
  Ref<SquadSelectedBanner> OpenBanner() const { return banner; }
  const LocalPool<SquadSelectedBanner>& Pool() const { return bannerPool; }

  Ref<SquadSelectedBanner> squadBannerReference;
  Ref<IslandUIManager> islandUIManager;
  Ref<SquadLight> squadLight;

 private:
  std::unordered_map<Ref<EnglishSquad>, Ref<SquadSelectedBanner>> banners;
  Ref<SquadSelectedBanner> banner;
  LocalPool<SquadSelectedBanner> bannerPool;
};

}  // namespace skerwind
