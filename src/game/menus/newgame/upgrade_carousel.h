#pragma once

#include <climits>
#include <vector>

#include "engine/core/component.h"
#include "game/foundation/animators/animated_state.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/foundation/pools/local_pool.h"
#include "game/input/menus/ui_interactable.h"
#include "game/prelude.h"

namespace engine {
class Graphic;
class Localize;
class RectTransform;
}  // namespace engine

namespace skerwind {

class HeroUpgradeDefinition;
class UINavigable;
class UpgradeCarouselItem;

/// A one-line chooser that spins through a list of upgrades, one at a time. Arrows, the stick, a
/// random pick and the inventory move it; entries marked unavailable are skipped. The strip is
/// endless: the raw position grows as the player steps on, and the entry is the raw position
/// modulo the number of entries.
///
/// A null upgrade is the empty entry, "nothing chosen".
class UpgradeCarousel : public Component {
 public:
  REFLECT(UpgradeCarousel, Component);

  using Upgrade = Ref<HeroUpgradeDefinition>;

  static constexpr float maxDt = 0.025f;  ///< Seconds: the longest step the spin takes at once.
  static constexpr float kInventoryFlash =
      0.15f;  ///< Seconds that a pick from the inventory glows.
  static inline const SoundEventReference metaInventoryAudio{"UI/Menu/Inventory"};

  /// Once, by the owner. An empty term leaves the caption as it is.
  UpgradeCarousel& Initialize(std::string labelTerm);
  /// A new list of entries, after the empty one when `alwaysShowEmpty`. Without `reset` the entry
  /// that was selected stays selected when the list still holds it.
  void Setup(const std::vector<Upgrade>& upgrades, bool reset);
  /// By index, clamped into the list. With `snap` the display jumps there; without, it spins.
  void SetValue(int index, bool snap);
  /// False when the upgrade is not in the list, or is unavailable and the owner will not give it
  /// up.
  bool SetValue(const Upgrade& upgrade, bool snap);
  /// A random available entry, never the empty one. Nothing when fewer than two can be chosen.
  void SetRandom(bool snap);
  /// Makes exactly this one unavailable; none, or one not listed, clears the set.
  void SetUnavailableUpgrade(const Upgrade& upgrade);
  void UpdateUnavailableUpgrades(const std::vector<Upgrade>& upgrades);
  bool isUnavailable(const Upgrade& upgrade) const;

  void DecrementHandler() { ChangeHandler(-1); }
  void IncrementHandler() { ChangeHandler(1); }
  void ShowInInventoryHandler();
  void Flash(float holdTime);

  int rawIdx() const { return _rawIdx; }
  int idx() const { return RemapIdx(_rawIdx, Count()); }
  Upgrade selectedUpgrade() const { return GetUpgradeAt(_rawIdx); }
  Upgrade GetUpgradeAt(int raw) const;
  bool GetUpgradeIndex(const Upgrade& upgrade, int& index) const;
  /// The non-negative modulo; 0 for an empty list.
  static int RemapIdx(int index, int count);
  UIInteractable::State interactableState() const;
  bool IsNavigable() const { return isNavigable; }
  float CurrentPos() const { return currentPos; }
  const std::vector<Upgrade>& VisibleUpgrades() const { return visibleUpgrades; }
  const std::vector<Upgrade>& UnavailableUpgrades() const { return unavailableUpgrades; }
  std::vector<Ref<UpgradeCarouselItem>> ItemsInUse() const { return items.InUse(); }

  void LateUpdate() override;

  Ref<Localize> label;
  Ref<UIClickable> prevArrow;
  Ref<UIClickable> nextArrow;
  bool alwaysShowEmpty = true;

  Event<float, float, Upgrade, Upgrade> onDisplayUpdated;
  Event<int, Upgrade> onSnapToPosition;
  Event<UIInteractable::State> onInteractibleStateChanged;
  Event<float> onFlash;
  /// The owner's answer to a conflict: it frees `upgrade` here by giving the other side the entry
  /// this carousel held before, and answers whether it did.
  Delegate<bool(Upgrade, bool)> forceOtherToChange;
  Action<Upgrade> handleMetaInventoryClose;
  Event<int> onIdxChanged;
  Event<Upgrade> onSelectedUpgradeChanged;

 private:
  int Count() const { return static_cast<int>(visibleUpgrades.size()); }
  void SetRawIdx(int value);
  void ChangeHandler(int step);
  void RecomputeNavigability();
  void OnConsumedNavigation(Vec2 direction);
  void OnInteractableStateChanged(UIInteractable::State state);
  /// Every view back in the pool, and one bound to the selection at rest.
  void ShowAtRest(bool available);
  void UpdatePosition(int pos, const Upgrade& upgrade);

  std::vector<Upgrade> visibleUpgrades;
  std::vector<Upgrade> unavailableUpgrades;
  int _rawIdx = 0;
  float currentPos = 0;
  Upgrade lastAnnounced;
  Ref<UIInteractable> interactible;
  bool isNavigable = false;
  LocalPool<UpgradeCarouselItem> items;
};

/// One view of a carousel's entry. The kinds draw the entry and place themselves by `animPos`,
/// the distance in positions from the carousel's display position.
class UpgradeCarouselItem : public Component, public IPoolable {
 public:
  REFLECT(UpgradeCarouselItem, Component);

  using Upgrade = UpgradeCarousel::Upgrade;
  static constexpr int kUnbound = INT_MIN;

  void SetPool() override { Init(); }
  void OnRemoved() override;
  void OnReturned() override;
  virtual void Init();
  virtual void Animate(float currentPos, float targetPos, bool snap);
  virtual void SetUpgrade(const Upgrade& upgrade, bool available) = 0;
  virtual void SetState(UIInteractable::State state);

  /// Nothing when it shows that entry at that position already.
  void Setup(const Upgrade& upgrade, int pos, UIInteractable::State state, bool available);
  void Flash(float holdTime);
  /// A bump that is 0 at both ends of the flash and 1 half way.
  float flashValue() const;

  void Update() override { stateRoot.Update(); }

  Ref<RectTransform> rectTransform;
  Upgrade upgradeDef;
  int pos = kUnbound;
  float animPos = 0;
  bool isAvailable = true;
  AgentStateRoot stateRoot{4};
  Shared<AnimatedState> focus;
  Shared<AnimatedState> hover;
  Shared<AnimatedState> buttonDown;
  Shared<TargetAnimator<float>> flash;

 private:
  float flashRaw = 0;
  bool initialized = false;
};

/// A small bar under a carousel that takes the carousel's interaction state for its tint, and
/// flashes with it.
class UpgradeCarouselDashAnimator : public Component {
 public:
  REFLECT(UpgradeCarouselDashAnimator, Component);

  /// Once, by the owner.
  void Init();
  void Update() override { stateRoot.Update(); }

  Ref<UpgradeCarousel> driver;
  Color focusColor{0, 0, 0, 1};

 private:
  void Evaluate();
  void WriteColor();

  AgentStateRoot stateRoot{4};
  Shared<AnimatedState> interacting;
  Shared<TargetAnimator<float>> flash;
  float flashRaw = 0;
  Color defaultColor = kWhite;
  Ref<Graphic> image;
};

}  // namespace skerwind
