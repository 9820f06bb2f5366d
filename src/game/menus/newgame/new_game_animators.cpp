/*
 * Drives the moving parts of the new-game screen from a few on/off states. Evaluation methods turn
 * the input type, platform, focus and hover into those states, Update advances their animated
 * values, and subscribers to the values write alpha, position, size and scale. Rest positions and
 * laid-out sizes are read during set-up, before the first write, because later writes are computed
 * from them. The style overrider at the end has no states and only hands styles to polygons.
 */
#include "game/menus/newgame/new_game_animators.h"

#include <algorithm>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/canvas_image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/content/content.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/input/input_helpers.h"
#include "game/input/menus/ui_manager.h"
#include "game/input/menus/ui_navigable.h"
#include "game/input/menus/ui_pointer_receiver.h"
#include "game/menus/newgame/new_game_hero_selector.h"
#include "game/platform/device/platform.h"
#include "game/profile/records/user_settings.h"
#include "game/render/canvas/distance_field_settings.h"
#include "game/render/canvas/polygon_style.h"
#include "game/uikit/graphics/polygon_mask.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/Menu/NewGameTabs"}};
}  // namespace

namespace skerwind {

DECLARE(NewGameNavigationBar) { FIELDS(leftTab, rightTab); }
DECLARE(NewGamePanelAnimator) { FIELDS(travel, arrowGraphic); }
DECLARE(NewGameTabAnimator) {
  FIELDS(navigable, mainImage, secondaryImage, focusImage, expandTransform, peekSize);
}
DECLARE(MultiSelectWidgetStyleOverrider) {
  FIELDS(backgroundPolygon, leftArrowPolygon, rightArrowPolygon, leftArrowShade, rightArrowShade,
         backgroundStyle, arrowStyle, arrowShadeStyle);
}

namespace {

const LerpTowards kBarAnim{16, 4};
const LerpTowards kUpAnim{14, 0.2f};
const LerpTowards kExpandAnim{16, 3};
// Not exclusive, because states under one root have to be on together, such as a card's lift and
// its arrow.
constexpr StateOptions kInactive{.active = false, .exclusive = false};

/// The pad's icon for `action`, or none without a menu system.
Ref<Sprite> PadIcon(EUIPadAction action) {
  const Ref<UIManager> manager = UIManager::Instance();
  return manager ? manager->GetActionIcon(action) : nullptr;
}

void SetLocalY(const Ref<Transform>& t, float y) {
  Vec3 local = t->LocalPosition();
  local.y = y;
  t->SetLocalPosition(local);
}

}  // namespace

bool GamepadOrSwitch() {
  return InputHelpers::ControllerTypeIs(ControllerType::Joystick) ||
         Platform::Is(EPlatform::Switch);
}

// ---- NewGameNavigationBar ----

void NewGameNavigationBar::OnGameAwake() {
  visible = AnimatedState::Create("Visible", stateRoot, kInactive, kBarAnim);
  // Fade and growth run together: at 0 the tabs are transparent at 0.6 of full size, at 0.5 they
  // are half opaque at 0.8, and at 1 they are opaque at full size.
  visible->anim->Subscribe({this, [this](float v) {
                              for (const Ref<CanvasImage>& tab : {leftTab, rightTab}) {
                                if (!tab) continue;
                                tab->SetAlpha(v);
                                const float s = Lerp(0.6f, 1.0f, v);
                                const Vec3 scale = tab->transform->LocalScale();
                                tab->transform->SetLocalScale({s, s, scale.z});
                              }
                            }});
  // Subscribed before the first Evaluate, so an activation there already fetches the icons.
  visible->OnActivate.Add(this, [this] {
    if (leftTab) leftTab->SetSprite(PadIcon(EUIPadAction::TabLeft));
    if (rightTab) rightTab->SetSprite(PadIcon(EUIPadAction::TabRight));
  });
  Evaluate();
  // Puts the bar straight into its first state, so it does not animate as the screen appears.
  visible->ForceToTarget();
  InputHelpers::onControllerTypeChanged.Add(this, [this](ControllerType) { Evaluate(); });
  Platform::onPlatformUpdated.Add(this, &Self::Evaluate);
}

void NewGameNavigationBar::Evaluate() { visible->SetActive(GamepadOrSwitch()); }

// ---- NewGamePanelAnimator ----

void NewGamePanelAnimator::OnGameAwake() {
  menu = GetComponent<UIMenu>();
  // Heights are computed from this stored value, not from the current position, so repeated lifts
  // do not drift.
  restY = transform->LocalPosition().y;
  up = AnimatedState::Create("Up", stateRoot, kInactive, kUpAnim);
  arrow = AnimatedState::Create("Arrow", stateRoot, kInactive, kUpAnim);
  up->anim->Subscribe({this, [this](float u) { SetLocalY(transform, restY + travel * u); }});
  if (arrowGraphic) {
    arrowY = arrowGraphic->transform->LocalPosition().y;
    // The arrow depends on both states, so a step of either one rewrites it.
    up->anim->Subscribe({this, [this](float) { WriteArrow(); }});
    arrow->anim->Subscribe({this, [this](float) { WriteArrow(); }});
  }
  Evaluate();
  arrow->ForceToTarget();
  if (menu) menu->onFocusChanged.Add(this, [this](bool) { Evaluate(); });
  InputHelpers::onControllerTypeChanged.Add(this, [this](ControllerType) { Evaluate(); });
  Platform::onPlatformUpdated.Add(this, &Self::Evaluate);
}

void NewGamePanelAnimator::Evaluate() {
  if (!up) return;
  const bool pad = GamepadOrSwitch();
  arrow->SetActive(pad);
  // A card without a UIMenu never rises.
  up->SetActive(pad && menu && menu->IsFocussed());
}

void NewGamePanelAnimator::WriteArrow() {
  const float u = up->value;
  const float r = arrow->value;
  // The product keeps the arrow invisible unless the card is up and a pad is in use. With `travel`
  // at 25 and a pad in use, a resting card gives a = 0 and puts the arrow at arrowY - 5; half up
  // gives a = 0.5 and arrowY - 8.75; fully up gives a = 1 and arrowY - 25.
  const float a = u * r;
  SetLocalY(arrowGraphic->transform, (arrowY - travel) + (1 - a) * (20 * r + travel * u));
  if (const Ref<CanvasGroup> group = arrowGraphic->GetComponent<CanvasGroup>()) group->SetAlpha(a);
  // The height follows the square and so lags behind the width: at a = 0.5 the arrow is 0.6 wide
  // but only 0.25 high.
  arrowGraphic->transform->SetLocalScale({0.2f + 0.8f * a, a * a, 1});
}

void NewGamePanelAnimator::OnDisable() {
  // Disabling may come before OnGameAwake has made the states.
  if (!up) return;
  up->SetActive(false);
  // The states advance only in Update, so the card is dropped to its rest at once instead of being
  // left halfway.
  up->ForceToTarget();
}

// ---- NewGameTabAnimator ----

void NewGameTabAnimator::Init(Ref<NewGameHeroSelector> owner) {
  card = owner;
  focus = AnimatedState::Create("focus", stateRoot, kInactive);
  visible = AnimatedState::Create("visible", stateRoot, {.active = true, .exclusive = false},
                                  kExpandAnim);
  expanded = AnimatedState::Create("extended", stateRoot, kInactive, kExpandAnim);
  if (navigable) navigable->onFocusChanged.Add(this, [this](bool on) { focus->SetActive(on); });

  if (focusImage && mainImage) {
    defaultFraction = focusImage->fraction();
    focus->Subscribe({this, [this](bool on) { focusImage->sceneObject->SetActive(on); }},
                     {this, [this](float x) {
                        // The ring opens out from the main image's fraction to its own. With 0.2
                        // and 0.5, a focus value of 0.5 gives 0.35. The main fraction is read at
                        // each step, so a change to it is followed.
                        focusImage->fraction(Lerp(mainImage->fraction(), defaultFraction, x));
                        if (const Ref<Graphic> graphic = focusImage->GetGraphic())
                          graphic->SetAlpha(x);
                      }});
  }

  const Ref<RectTransform> own = transform.As<RectTransform>();
  // The laid-out surplus over the tab's own size is what full expansion means. It must be taken
  // before ApplySize first overwrites the size.
  if (expandTransform && own) expansion = expandTransform->Size() - own->Size();
  visible->anim->Subscribe({this, [this](float) { ApplySize(); }});
  expanded->anim->Subscribe({this, [this](float) { ApplySize(); }});

  const Action<> rule{this, &Self::EvaluateExpand};
  Platform::onPlatformUpdated.Add(this, &Self::EvaluateExpand);
  UserSettings::onUpdated.Add(this, [this](UserSettings&) { EvaluateExpand(); });
  InputHelpers::onControllerTypeChanged.Add(this, [this](ControllerType) { EvaluateExpand(); });
  if (card) {
    card->onFocusChanged.Add(this, [this](bool) { EvaluateExpand(); });
    card->onHoverChanged.Add(this, [this](bool) { EvaluateExpand(); });
    // OnDisable collapses the tab, so the rule has to run again when the parent opens.
    card->onParentOpened.Add(rule);
  }
  if (navigable) navigable->onFocusChanged.Add(this, [this](bool) { EvaluateExpand(); });
  EvaluateExpand();
  // Sets the starting size even if no animator has moved yet.
  ApplySize();

  // The pop reads `focus`, so hover is set up only after that state exists.
  SetUpHover(mainImage);
  SetUpHover(secondaryImage);
}

void NewGameTabAnimator::ApplySize() {
  const Ref<RectTransform> own = transform.As<RectTransform>();
  if (!expandTransform || !own) return;
  const float v = visible->value;
  const float e = expanded->value;
  // The extra size goes from the peek to the full expansion. With a peek width of 25 and an
  // expansion width of 80, e = 0.5 at v = 1 adds 52.5. At v = 0 nothing is added, whatever e is.
  const Vec2 offset = Lerp(peekSize * v, expansion, e * v);
  // Starts from the tab's own size, not the expanded transform's, so repeated calls do not
  // accumulate.
  const Vec2 size = own->Size() + offset;
  expandTransform->SetSize(0, size.x);
  expandTransform->SetSize(1, size.y);
}

void NewGameTabAnimator::EvaluateExpand() {
  const bool on = Platform::Is(EPlatform::Touchscreen) || UIPointerReceiver::IsTouch() ||
                  (card && (card->pointerHover() || card->IsFocussed())) ||
                  (navigable && navigable->HasFocus());
  // Several events lead here, often without changing the result, as when focus joins a hover.
  // Returning early keeps the sound to real changes.
  if (on == expanded->IsActive()) return;
  expanded->SetActive(on);
  SoundWrapper::PostEvent(tabAnimate);
}

void NewGameTabAnimator::SetUpHover(const Ref<DistanceFieldSettings>& image) {
  if (!image) return;
  // Inactive parents are searched too, so a card that is still hidden can be wired. Without a
  // receiver the image gets no pop.
  const Ref<UIPointerReceiver> pointer =
      image->GetComponentInParent<UIPointerReceiver>(Inactive::Include);
  if (!pointer) return;
  const Shared<AnimatedState> hover = AnimatedState::Create("TabHover", stateRoot, kInactive);
  const Shared<AnimatedState> down = AnimatedState::Create("TabButtonDown", stateRoot, kInactive);
  pointer->onStateChanged.Add(this, [hover, down](UIPointerReceiver::State state) {
    // A press counts as hover as well, so both states are on while the button is down.
    hover->SetActive(state != UIPointerReceiver::State::None);
    down->SetActive(state == UIPointerReceiver::State::ButtonDown);
  });
  const Ref<Transform> target = image->transform;
  // The pop hangs on the states' own animators, so it holds them weakly: a strong hold would keep
  // the states, and through them the whole state tree, alive for ever.
  const std::weak_ptr<AnimatedState> weakHover = hover;
  const std::weak_ptr<AnimatedState> weakDown = down;
  const Action<float> pop{
      this, [this, target, weakHover, weakDown](float) {
        const std::shared_ptr<AnimatedState> hover = weakHover.lock();
        const std::shared_ptr<AnimatedState> down = weakDown.lock();
        if (!hover || !down) return;
        // Hover alone gives 1.2, and pressing then lowers it to 1.1. Hover and focus together
        // would give 1.4 but are capped at 1.2. The result goes into the z scale only; x and y
        // keep their values.
        const float s =
            std::min(1 + 0.2f * hover->value + 0.2f * focus->value - 0.1f * down->value, 1.2f);
        const Vec3 scale = target->LocalScale();
        target->SetLocalScale({scale.x, scale.y, s});
      }};
  hover->anim->Subscribe(pop);
  down->anim->Subscribe(pop);
  focus->anim->Subscribe(pop);
}

void NewGameTabAnimator::OnDisable() {
  // Init may not have run yet.
  if (!expanded) return;
  // Set directly, not through EvaluateExpand, so collapsing a disabled tab plays no sound.
  expanded->SetActive(false);
  expanded->ForceToTarget();
}

// ---- MultiSelectWidgetStyleOverrider ----

void MultiSelectWidgetStyleOverrider::OnCreate() {
  // A later SetStyles call can replace these looks one at a time, since a null argument leaves the
  // present style in place.
  SetStyles(backgroundStyle, arrowStyle, arrowShadeStyle);
}

void MultiSelectWidgetStyleOverrider::SetStyles(Ref<PolygonStyle> background,
                                                Ref<PolygonStyle> arrows, Ref<PolygonStyle> shade) {
  if (background && backgroundPolygon) backgroundPolygon->style(background);
  for (const Ref<PolygonMask>& polygon : {leftArrowPolygon, rightArrowPolygon})
    if (arrows && polygon) polygon->style(arrows);
  for (const Ref<PolygonMask>& polygon : {leftArrowShade, rightArrowShade})
    if (shade && polygon) polygon->style(shade);
}

}  // namespace skerwind
