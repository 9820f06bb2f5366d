/*
 * Fades a button hint in and out as focus, selection and controller change. OnGameAwake creates
 * one animated state, ties the hint's activity, opacity and scale to it, and hooks one shared rule
 * to the events of each carousel under uiRoot. Update advances the state, and OnDisable puts it
 * away without a fade.
 */
#include "game/menus/newgame/new_game_inventory_prompt.h"

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/canvas_image.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "game/input/input_helpers.h"
#include "game/input/menus/ui_manager.h"
#include "game/input/menus/ui_navigable.h"
#include "game/menus/inventory/meta_inventory_menu.h"
#include "game/menus/newgame/upgrade_carousel.h"

namespace skerwind {

DECLARE(NewGameInventoryPrompt) { FIELDS(uiRoot, codexPromptObject); }

void NewGameInventoryPrompt::OnGameAwake() {
  codexPrompt = AnimatedState::Create("Codex Prompt Visible", stateRoot,
                                      {.active = false, .exclusive = false}, LerpTowards(10, 5.5f));
  if (codexPromptObject) {
    const Ref<CanvasGroup> group =
        codexPromptObject->GetComponentInChildren<CanvasGroup>(Inactive::Include);
    const Ref<SceneObject> hint = codexPromptObject;
    codexPrompt->Subscribe({this,
                            [this, hint, group](bool on) {
                              // On from the start of the fade-in to the end of the fade-out.
                              hint->SetActive(on);
                              if (group) group->blocksRaycasts = codexPrompt->IsActive();
                            }},
                           {this, [hint, group](float v) {
                              if (group) group->SetAlpha(v);
                              const Vec3 scale = hint->transform->LocalScale();
                              // The hint grows slightly as it fades in: at v = 0.5 the scale is
                              // 0.975 in x and y, while z keeps its value.
                              const float s = Lerp(0.95f, 1.0f, v);
                              hint->transform->SetLocalScale({s, s, scale.z});
                            }});
    const Ref<CanvasImage> icon =
        codexPromptObject->GetComponentInChildren<CanvasImage>(Inactive::Include);
    // The icon is looked up at each activation, not once at start, so it follows what the manager
    // gives at that moment.
    codexPrompt->OnActivate.Add(this, [icon] {
      const Ref<UIManager> manager = UIManager::Instance();
      if (icon && manager) icon->SetSprite(manager->GetActionIcon(EUIPadAction::Submit));
    });
  }
  // The time counts from the hint's activation, not from the change of controller.
  codexPrompt->OnUpdate.Add(this, [this] {
    if (!InputHelpers::ControllerTypeIs(ControllerType::Joystick) &&
        codexPrompt->TimeSinceActivation() > kNonPadLinger)
      codexPrompt->SetActive(false);
  });
  // Leaving the pad hides the hint at once. Going back to it shows nothing by itself; the hint
  // waits for the next focus or selection event.
  InputHelpers::onControllerTypeChanged.Add(this, [this](ControllerType type) {
    if (type != ControllerType::Joystick) codexPrompt->SetActive(false);
  });
  if (!uiRoot) return;
  for (const Ref<UpgradeCarousel>& carousel :
       uiRoot->GetComponentsInChildren<UpgradeCarousel>(Inactive::Include)) {
    const Ref<UINavigable> navigable = carousel->GetComponent<UINavigable>();
    // All carousels drive the same state, so the latest event decides. One failed condition is
    // enough to turn the hint off.
    const Action<> rule{this, [this, carousel, navigable] {
                          // The hint names the inventory, so it waits for a screen to open.
                          codexPrompt->SetActive(
                              navigable && navigable->HasFocus() && carousel->selectedUpgrade() &&
                              InputHelpers::ControllerTypeIs(ControllerType::Joystick) &&
                              MetaInventoryMenu::instance);
                        }};
    if (navigable) navigable->onFocusChanged.Add(this, [rule](bool) { rule(); });
    carousel->onSelectedUpgradeChanged.Add(this, [rule](UpgradeCarousel::Upgrade) { rule(); });
  }
}

void NewGameInventoryPrompt::OnDisable() {
  if (!codexPrompt) return;
  codexPrompt->SetActive(false);
  // Jumps to the hidden end state, so that no half-finished fade is left for the next time the
  // component is enabled.
  codexPrompt->ForceToTarget();
}

}  // namespace skerwind
