#pragma once

#include <optional>

#include "engine/core/event.h"
#include "game/prelude.h"

namespace skerwind {

/// The upgrade shop as the campaign's map sees it. The shop is one of the menus, which stand above
/// the map: the map knows it by this alone.
class ICampaignShop {
 public:
  virtual ~ICampaignShop() = default;

  /// Raised as the shop closes.
  virtual Event<>& ClosedEvent() = 0;
  virtual void UpdateCoinBank() = 0;
  /// True when a portrait's visibility changed.
  virtual bool SetDeadHeroVisibile(bool visible) = 0;
  /// True when a recruit's portrait came on.
  virtual bool RevealRecruitedHeroes() = 0;
  virtual void RefreshPortraits() = 0;
  virtual void NextTurnAnimation() = 0;
  /// The shop takes no input while the map animates.
  virtual void CampaignMapAnimating(bool animating) = 0;
  virtual bool upgradesAvailable() const = 0;
  /// How far the shop's strip is raised above its lowered place.
  virtual float RaiseAmount() const = 0;
  /// The world height of the top of the lowered strip's bar; none before it is laid out.
  virtual std::optional<float> LoweredBarTop() const = 0;
  /// The world height of the highest portrait above the lowered strip within [left, right].
  virtual std::optional<float> LoweredPortraitsTop(float left, float right) const = 0;
};

/// The campaign's way to its shop.
class ICampaignShopProxy {
 public:
  virtual ~ICampaignShopProxy() = default;

  virtual void OpenMenu() = 0;
  virtual void CloseMenu() = 0;
  /// The pad's tab to the left (-1) or the right (1) on the map.
  virtual void HandleMapTab(int direction) = 0;
  /// None until the shop's scene is loaded.
  virtual Ref<ICampaignShop> Shop() const = 0;
};

}  // namespace skerwind
