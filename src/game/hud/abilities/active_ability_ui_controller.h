#pragma once

#include "engine/core/component.h"
#include "engine/input/controller.h"
#include "game/input/input_map_action_reference.h"
#include "game/prelude.h"

namespace engine {
class CanvasImage;
}

namespace skerwind {

class ActiveAbilityButtonContainer;
class SquadSelectedBanner;

/// The pad's side of a squad's ability row: "NavigateAbilities" steps the focus left and right,
/// "ActiveAbility1" to "ActiveAbility6" toggle the first to sixth shown button, and a d-pad hint
/// beside the row, shown with a pad in the Classic layout, jumps aside at every step and eases
/// back. Every banner's controller hears every press, and acts only while its banner is open: from
/// the banner's opening to its closing, not during its fade out.
class ActiveAbilityUIController : public Component {
 public:
  REFLECT(ActiveAbilityUIController, Component);

  /// How far the hint jumps at a step, and how fast it comes back, in units a second.
  static constexpr float kNudge = 3;
  static constexpr float kReturnSpeed = 20;

  /// Once for each banner, right after its row's own `Init`.
  void Init(Ref<SquadSelectedBanner> banner, Ref<ActiveAbilityButtonContainer> row);
  void Banner_onOpen();
  void Banner_onClose();
  void OnControllerTypeChanged(ControllerType type);
  void UpdateDpadVisibility();
  void SetIcons();
  /// The value's sign says the direction.
  void OnNavigate(float value);
  void OnSelectAbility(int idx);
  bool Acts() const { return bannerOpen && IsActiveAndEnabled(); }

  void Update() override;

  Ref<ActiveAbilityButtonContainer> abilities;
  Ref<SceneObject> dpadPrompt;
  Ref<Transform> dpadPromptAnim;
  Ref<CanvasImage> dpadPromptImage;

 private:
  static InputMapActionReference& uiHorizontal();
  static InputMapActionReference& directSelect(int idx);

  bool bannerOpen = false;
};

}  // namespace skerwind
