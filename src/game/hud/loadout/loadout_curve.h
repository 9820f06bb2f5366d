#pragma once

#include "engine/core/component.h"
#include "game/foundation/pools/local_pool.h"
#include "game/prelude.h"

namespace skerwind {

class LoadoutUIListBanner;
class SimpleCurve;

/// The ribbon from a loadout slot to an entry of its replace popup. It starts at the slot's right
/// connector, or its left one while the slot is empty, runs level for half the way and bends into
/// the entry's left connector; it fades as its entry scrolls out of the popup's view.
class LoadoutCurve : public Component, public IPoolable {
 public:
  REFLECT(LoadoutCurve, Component);

  Ref<LoadoutCurve> Setup(Ref<LoadoutUIListBanner> root, Ref<LoadoutUIListBanner> target);
  /// Places the three control points anew from where the two banners are now.
  void SetDirty();
  /// Fully opaque.
  void SetAlpha();
  /// Fades by how far the entry's connector lies outside `container`, a rectangle in world space.
  /// Past 1 / 1.15 of its height outside, the alpha goes below 0, which the colour clamps.
  void UpdateAlpha(const Rect& container);
  void OnTokensReturn() { ReturnToPool(); }

  Ref<LoadoutUIListBanner> rootBanner() const { return root; }
  Ref<LoadoutUIListBanner> targetBanner() const { return target; }
  Ref<SimpleCurve> Curve() const { return simpleCurve; }

  void SetPool() override;
  void OnRemoved() override;
  void OnReturned() override;

 private:
  Ref<LoadoutUIListBanner> root;
  Ref<LoadoutUIListBanner> target;
  Ref<SimpleCurve> simpleCurve;
};

}  // namespace skerwind
