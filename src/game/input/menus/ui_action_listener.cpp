/*
 * Lets a control react to one pad action and shows the matching button picture beside it. The
 * listener only passes the action on as an event. The visuals look up their menu and listener at
 * the start, then follow the menu's focus and the controller type. Both lead to one animated
 * state, which drives the icon's fade and scale, while the picture itself comes from the
 * UIManager.
 */
#include "game/input/menus/ui_action_listener.h"

#include "engine/canvas/graphics/canvas_image.h"
#include "engine/gfx/sprite.h"
#include "engine/math/scalar.h"
#include "game/foundation/animators/animated_state.h"
#include "game/input/input_helpers.h"
#include "game/input/menus/ui_manager.h"
#include "game/input/menus/ui_menu.h"
#include "game/platform/device/platform.h"

namespace skerwind {
namespace {

constexpr float kHiddenIconScale = 0.8f;

}  // namespace

DECLARE(UIActionListener) {
  FIELDS(action, onActionRecieved);
  OPERATIONS(ReceiveAction);
}

DECLARE(UIActionListenerVisuals) { FIELDS(iconImage); }

// Builds the state on first use and binds it to the iconImage of that moment; an image assigned
// later is not animated by it.
const Shared<AnimatedState>& UIActionListenerVisuals::Visible() {
  if (visible) return visible;
  visible = AnimatedState::Create("Visible", stateRoot);
  if (iconImage) {
    visible->Subscribe(Ref<Graphic>(iconImage));
    const Ref<CanvasImage> image = iconImage;
    visible->Subscribe({}, {image, [image](float value) {
                              const Vec3 scale = image->transform->LocalScale();
                              // A value of 0.5 gives a scale of 0.9. Only x and y change; z keeps
                              // what it had.
                              const float grown = Lerp(kHiddenIconScale, 1, value);
                              image->transform->SetLocalScale({grown, grown, scale.z});
                            }});
  }
  return visible;
}

bool UIActionListenerVisuals::IsVisible() const { return visible && visible->IsActive(); }

void UIActionListenerVisuals::UpdateIconVisibility(bool snap) {
  // Without an owning menu the icon stays hidden, which also holds until OnStart has looked the
  // owner up.
  const bool show = owner && (Platform::Is(EPlatform::Console) ||
                              InputHelpers::ControllerTypeIs(ControllerType::Joystick));
  Visible()->SetActive(show);
  if (snap) Visible()->ForceToTarget();
}

void UIActionListenerVisuals::SetIcon(EUIPadAction action) {
  const Ref<UIManager> manager = UIManager::Instance();
  if (iconImage && manager) iconImage->SetSprite(manager->GetActionIcon(action));
}

void UIActionListenerVisuals::OnStart() {
  owner = GetComponentInParent<UIMenu>(Inactive::Include);
  if (owner) owner->onFocusChanged.Add(this, [this] { UpdateIconVisibility(false); });
  actionListener = GetComponent<UIActionListener>();
  if (actionListener) SetIcon(actionListener->action);
  InputHelpers::onControllerTypeChanged.Add(this, &Self::OnControllerTypeChanged);
  OnControllerTypeChanged(InputHelpers::GetControllerType());
}

void UIActionListenerVisuals::OnEnable() { UpdateIconVisibility(true); }

// The picture is fetched again because another pad may bring another icon set.
void UIActionListenerVisuals::OnControllerTypeChanged(ControllerType) {
  UpdateIconVisibility(false);
  if (actionListener) SetIcon(actionListener->action);
}

void UIActionListenerVisuals::OnDestroy() {
  InputHelpers::onControllerTypeChanged.RemoveAllOf(this);
  if (owner) owner->onFocusChanged.RemoveAllOf(this);
}

}  // namespace skerwind
