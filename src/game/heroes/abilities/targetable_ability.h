#pragma once

#include "game/heroes/abilities/upgrade_component.h"
#include "game/input/level/pointer_rationalizer.h"

namespace skerwind {

/// An ability that its button does not fire: focusing the button puts it into aiming, its targets
/// show on the island, and a tap on one (or the pad cursor's select) sets it off. Aiming lasts
/// while the button has focus and the ability is neither running nor cooling down.
class TargetableAbility : public ActiveAbility {
 public:
  REFLECT(TargetableAbility, ActiveAbility);

  static constexpr const char* noTargetsToolTipText = "UPGRADES/COMMON/TOOLTIPS/NO_TARGETS";
  static constexpr const char* deselectAudioId = "UI/InGame/UnitDeselect";

  /// Turns the pointer's taps into target clicks while the ability is the top pointer cursor.
  class PointerProxy : public CursorManager::IPointerCursor {
   public:
    explicit PointerProxy(TargetableAbility& owner) : ability(&owner) {}
    void OnButtonDown(PointerButton, Vec2) override {}
    /// A tap that fires nothing drops the squad's selection.
    void OnButtonUp(PointerButton button, Vec2 screenPos) override;
    void UpdateHoverTarget(PointerRationalizer::State state, Vec2 screenPos) override;
    void OverrideCursorTexture(PointerRationalizer::State state, Ref<Texture>& texture,
                               Vec2& position) override;
    void SetActive(bool) override {}

    TargetableAbility* ability;
  };

  bool hasFocus() const;

  void OnConfirmed() override {}
  void UpdateSquadSelected() override { MaybeUpdateTargets(); }
  bool WillHandleConfirmation() const override { return true; }
  CursorManager::IPointerCursor* pointerCursor() override { return pointerProxy.get(); }
  /// With focus, only while there is something to aim at.
  bool IsAvailable() const override;
  std::string GetNotificationTerm(std::optional<std::string>& paramName,
                                  std::optional<std::string>& paramValue) const override;

  /// Targets are being shown.
  virtual bool isTargeting() const = 0;
  /// A tap at `screenPos`; true when it set the ability off.
  virtual bool HandleScreenSpaceClick(Vec2 screenPos) = 0;
  virtual void UpdateTargets() = 0;
  virtual void ClearTargets() = 0;
  virtual bool ShouldUpdateTargets();
  virtual void UpdateHoverTarget(PointerRationalizer::State, Vec2) {}
  virtual void OverrideCursorTexture(PointerRationalizer::State, Ref<Texture>&, Vec2&) {}

  void MaybeUpdateTargets();
  void OnDestroy() override;

  std::unique_ptr<PointerProxy> pointerProxy;

 protected:
  void DoSquadSpawnAction_Implementation() override;
};

}  // namespace skerwind
