#pragma once

#include "engine/core/component.h"
#include "game/foundation/pools/local_pool.h"
#include "game/prelude.h"

namespace skerwind {

class SimpleCurve;
class SlotToken;
namespace upgrades {
class UpgradeToken;
}

/// The ribbon from one of the focused hero's slots to an upgrade that would fill it. It leaves the
/// slot's centre level, runs half way across, and bends into the near side of the upgrade's
/// token; it fades with both ends and goes back to its pool when either of them goes.
class UpgradeCurve : public Component, public IPoolable {
 public:
  REFLECT(UpgradeCurve, Component);

  /// Of the rise between the ends, how far each end sits above or below the centres.
  static constexpr float kRiseOffset = 0.04f;
  /// Of the run, the length of the level handles.
  static constexpr float kHandleLength = 0.3f;
  /// Of the rise, how far the middle point is pulled back against the way the ribbon runs.
  static constexpr float kMiddlePullBack = 0.1f;
  /// From the token's centre, across its width, where the ribbon ends on its near side.
  static constexpr float kEndInset = 0.3f;

  Ref<UpgradeCurve> Setup(Ref<upgrades::UpgradeToken> upgrade, Ref<SlotToken> heroSlot);
  /// Lays the three points anew from where the ends are now.
  void SetDirty();
  /// The product of the three fades; the argument is not used.
  void SetAlpha(float ignored);
  void OnTokenNotVisible(bool visible);
  void OnTokensReturn() { ReturnToPool(); }

  Ref<SlotToken> slot() const { return _slot; }
  Ref<upgrades::UpgradeToken> token() const { return _token; }
  Ref<SimpleCurve> Curve() const { return simpleCurve; }

  void SetPool() override;
  void OnRemoved() override;
  void OnReturned() override;

 private:
  void Unbind();

  Ref<SlotToken> _slot;
  Ref<upgrades::UpgradeToken> _token;
  Ref<SimpleCurve> simpleCurve;
};

}  // namespace skerwind
