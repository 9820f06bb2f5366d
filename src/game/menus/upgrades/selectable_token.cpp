/*
 * Runs the life of the upgrade screen's pooled tokens and of the hero portrait built on them.
 * MaybeInitialize builds states and animators under stateRoot once and wires them to the widgets;
 * after that, other methods mostly switch a state or set a target, and Update advances the root.
 * OnRemoved takes a token out of the pool and makes it visible, StartRemove fades it, and
 * OnReturned puts it back. A portrait's Setup gives it a hero, and RefreshVisuals brings its
 * states in line with that hero. Clicks and navigation reach the menu through virtual hooks.
 */
#include "game/menus/upgrades/selectable_token.h"

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/canvas_image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/core/scene_object.h"
#include "game/campaign/campaign_map_ui.h"
#include "game/foundation/animators/anim_rules.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/look/mono_hero.h"
#include "game/input/menus/ui_navigable.h"
#include "game/menus/upgrades/super_upgrade_menu.h"
#include "game/render/canvas/masked_sprite.h"
#include "game/uikit/animators/coin_graphic.h"
#include "game/uikit/scrollgrid/scroll_grid.h"
#include "game/uikit/scrollgrid/scroll_grid_item.h"

namespace skerwind {
namespace {

constexpr float kRingWidth = 0.5f;  ///< Of the selection ring at its full amount.
constexpr float kPressedScale = 0.95f;
constexpr float kHoverScale = 1.05f;
constexpr float kHoverBrightness = 1.3f;
const Vec3 kMarginScale{0.8f, 0.8f, 0.6f};  ///< Of the picture, a whole slot beyond the window.
constexpr float kFatigueSpriteScale = 0.82f;
constexpr float kRestedSpriteScale = 0.87f;
constexpr float kRaisedBob = 2;

AnimRule<float> Standard() { return LerpTowards::Standard(); }

}  // namespace

DECLARE(SelectableToken) { FIELDS(maskedSprite, coin, menu); }

DECLARE(PortraitToken) { FIELDS(nameText, fatigueIcon, cornucopiaIcons); }

// The base -------------------------------------------------------------------------------------

Ref<ScrollGridItem> SelectableToken::scrollItem() {
  // Looked up on first use and kept. A miss is not remembered, so a token without the component
  // searches again on each call.
  if (!foundScrollItem) foundScrollItem = GetComponent<ScrollGridItem>();
  return foundScrollItem;
}

Ref<UINavigable> SelectableToken::navigable() {
  if (!foundNavigable) foundNavigable = GetComponent<UINavigable>();
  return foundNavigable;
}

Ref<UIClickable> SelectableToken::clickable() {
  if (!foundClickable) foundClickable = GetComponent<UIClickable>();
  return foundClickable;
}

// The flag goes up first, so OnCreate, SetPool, OnRemoved and Setup can call this in any order and
// only the first call builds anything. OnInitialize comes at the very end, when the states and
// lookups that subclasses rely on exist.
void SelectableToken::MaybeInitialize() {
  if (std::exchange(initialized, true)) return;
  if (coin) coin->MaybeInitialize();
  fadeGroup = GetComponent<CanvasGroup>();
  visibleState = AnimatedState::Create("VisibleState", stateRoot);
  selectedState = AgentState::Create("Selected", stateRoot);

  // Tied to the state and not to the fade's progress, so a token on its way out stops taking
  // pointer hits before it is fully gone.
  visibleState->OnChange.Add(this, [this](bool on) {
    if (fadeGroup) fadeGroup->blocksRaycasts = on;
  });
  visibleState->Subscribe(
      {this,
       [this](bool shown) {
         if (shown) {
           sceneObject->SetActive(true);
         } else {
           sceneObject->SetActive(false);
           // Fires after the object is off. A listener may return the token to its pool here, as
           // the slot does.
           onInvisible();
         }
       }},
      {this, [this](float v) {
         if (fadeGroup) fadeGroup->SetAlpha(v);
         // At v = 0.5 the token has half its alpha and a scale of 0.8 in x and y, midway between
         // kHiddenScale and 1. Depth stays at 1.
         transform->SetLocalScale(Lerp(Vec3(kHiddenScale, kHiddenScale, 1), Vec3(1), v));
       }});

  selectedAnim =
      TargetAnimator<float>::Create(this, &Self::selectedLerp, stateRoot, Standard(), "Selected");
  // The width of the last border grows from 0 to kRingWidth. The portrait also animates border 0,
  // so its picture needs a separate border for each of the two.
  selectedAnim->Subscribe({this, [this](float v) {
                             if (!maskedSprite || maskedSprite->borders.empty()) return;
                             maskedSprite->borders.back().width = kRingWidth * v;
                             maskedSprite->SetDirty();
                           }});
  selectedState->OnActivate.Add(this, [this] { selectedAnim->SetTarget(1); });
  selectedState->OnDeactivate.Add(this, [this] { selectedAnim->SetTarget(0); });
  selectedAnim->SetCurrent(0);

  if (const Ref<ScrollGridItem> item = scrollItem()) {
    item->MaybeInitialize();
    // Only the distance from 0 counts: at -0.5 and at 0.5 the picture is scaled to (0.9, 0.9,
    // 0.8). Scaling the picture's own transform leaves the token's scale to the fade and the
    // buttons.
    item->MarginAnim()->Subscribe({this, [this](float m) {
                                     if (maskedSprite)
                                       maskedSprite->transform->SetLocalScale(
                                           Lerp(Vec3(1), kMarginScale, std::abs(m)));
                                   }});
    item->MoveAnim()->Subscribe({this, [this](Vec2) { onDirty(); }});
  }

  // Hangs on the state being switched off, so a departing token is deselected and gives up its
  // grid place without waiting for OnReturned.
  visibleState->OnDeactivate.Add(this, [this] {
    selectedState->SetActive(false);
    if (const Ref<ScrollGridItem> item = scrollItem(); item && item->Grid())
      item->Grid()->RemoveItem(item);
  });

  if (const Ref<UIClickable> own = clickable()) {
    own->onClick.Add(this, &Self::Clicked);
    own->onStateChanged.Add(this, &Self::Clickable_onStateChanged);
  }
  if (const Ref<UINavigable> own = navigable())
    own->onConsumedNavigation.Add(this, [this](Vec2 d) { OnConsumedNavigation(d); });

  buttonStates = AgentState::Create("ButtonStates", stateRoot);
  buttonDown = AgentState::Create("ButtonDown", buttonStates, {.exclusive = true});
  hoverState = AgentState::Create("Hover", buttonStates, {.exclusive = true});
  // Reads the current value back from the transform, whose scale the visibility fade also writes,
  // instead of keeping a copy. The x axis stands for all three.
  scaleAnim =
      TargetAnimator<float>::Create({this, [this] { return transform->LocalScale().x; }},
                                    {this, [this](float s) { transform->SetLocalScale(Vec3(s)); }},
                                    stateRoot, Standard(), "Scale");
  buttonDown->OnChange.Add(this, [this](bool on) { scaleAnim->SetTarget(on ? kPressedScale : 1); });
  hoverState->OnChange.Add(this, [this](bool on) { scaleAnim->SetTarget(on ? kHoverScale : 1); });
  // The hover listener is added inside the same check as the animator, so it never meets a null
  // one.
  if (maskedSprite) {
    brightnessAnim =
        TargetAnimator<float>::Create({this, [this] { return maskedSprite->brightness(); }},
                                      {this, [this](float b) { maskedSprite->brightness(b); }},
                                      stateRoot, Standard(), "Brightness");
    hoverState->OnChange.Add(
        this, [this](bool on) { brightnessAnim->SetTarget(on ? kHoverBrightness : 1); });
  }
  OnInitialize();
}

// Changes only y, so the picture keeps its x and z. The picture is checked on each call, and
// without one the height reads as 0.
Shared<TargetAnimator<float>> SelectableToken::MakeSpriteHop() {
  return TargetAnimator<float>::Create(
      {this, [this] { return maskedSprite ? maskedSprite->transform->LocalPosition().y : 0.0f; }},
      {this,
       [this](float y) {
         if (!maskedSprite) return;
         Vec3 p = maskedSprite->transform->LocalPosition();
         p.y = y;
         maskedSprite->transform->SetLocalPosition(p);
       }},
      stateRoot, Standard(), "PosY");
}

// Switching the state off is all that is needed, because the listeners added in MaybeInitialize do
// the rest; they must therefore exist first.
void SelectableToken::StartRemove() {
  MaybeInitialize();
  visibleState->SetActive(false);
}

// The state is already off while the token fades, so a late click is dropped.
void SelectableToken::Clicked() {
  if (IsVisible()) OnClicked();
}

void SelectableToken::Clickable_onStateChanged(UIInteractable::State state) {
  switch (state) {
    case UIInteractable::State::PointerButtonDown:
      buttonDown->SetActive(true);
      break;
    case UIInteractable::State::Hover:
      hoverState->SetActive(true);
      break;
    default:
      // Any state other than press or hover clears both at their common parent, so neither child
      // has to be known here.
      buttonStates->SetActive(false);
  }
}

// Undoes OnReturned, which switched the object off, and so switches it on before the fade-in
// starts.
void SelectableToken::OnRemoved() {
  MaybeInitialize();
  sceneObject->SetActive(true);
  visibleState->SetActive(true);
  inPool = false;
}

// Also covers a token returned without StartRemove, which may still sit on a grid. onReturnToPool
// fires before the object goes off, and subclasses use it to drop their hero or restore their
// position.
void SelectableToken::OnReturned() {
  MaybeInitialize();
  if (const Ref<ScrollGridItem> item = scrollItem(); item && item->Grid())
    item->Grid()->RemoveItem(item);
  inPool = true;
  onReturnToPool();
  sceneObject->SetActive(false);
}

// The portrait ---------------------------------------------------------------------------------

void PortraitToken::OnInitialize() {
  // The crescent spins once at each next turn, with the map's other rotators.
  if (fatigueIcon) CampaignMapUI::nextTurnRotators.push_back(fatigueIcon->transform);
  const auto make = [this](const char* name) { return AnimatedState::Create(name, stateRoot); };
  fatigueState = make("Fatigue");
  deadState = make("Dead");
  grayState = make("Gray");
  if (nameText) nameLocalize = nameText->GetComponent<Localize>();

  if (const Ref<ScrollGridItem> item = scrollItem()) {
    // Squaring makes the name fade faster than it shrinks: at v = 0.5 its alpha is 0.25 and its
    // scale 0.75.
    item->VisAnim()->Subscribe({this, [this](float v) {
                                  if (!nameText) return;
                                  nameText->SetAlpha(v * v);
                                  nameText->transform->SetLocalScale(Vec3((v + 1) * 0.5f));
                                }});
  }
  fatigueState->Subscribe({this,
                           [this](bool on) {
                             if (fatigueIcon) fatigueIcon->sceneObject->SetActive(on);
                           }},
                          {this, [this](float v) {
                             if (fatigueIcon) fatigueIcon->SetAlpha(v);
                             if (!maskedSprite) return;
                             // On top of the hero's own framing of the picture.
                             maskedSprite->shaderSettings.spriteScale =
                                 Lerp(kRestedSpriteScale, kFatigueSpriteScale, v);
                             maskedSprite->SetDirty();
                           }});
  // Each icon gets a state, even a null one, so that RefreshVisuals can use the same index. The
  // callbacks hold the icon by value, because the loop's variable is gone by the time they run.
  for (size_t i = 0; i < cornucopiaIcons.size(); ++i) {
    const Ref<CanvasImage> icon = cornucopiaIcons[i];
    const Shared<AnimatedState> state =
        AnimatedState::Create(fmt::format("Cornucopia {}", i), stateRoot);
    state->Subscribe({this,
                      [icon](bool on) {
                        if (icon) icon->sceneObject->SetActive(on);
                      }},
                     {this, [icon](float v) {
                        if (icon) icon->SetAlpha(v);
                      }});
    cornucopiaStates.push_back(state);
  }
  // Nothing has to be switched on or off, hence the empty first action. Grey only takes saturation
  // from 1 down to 0.
  grayState->Subscribe(Action<bool>{}, {this, [this](float v) {
                                          if (maskedSprite) maskedSprite->saturation(1 - v);
                                        }});
  // A pooled portrait must not keep the shared definition alive. RefreshVisuals does nothing until
  // the next Setup supplies a hero.
  onReturnToPool.Add(this, [this] { hero = nullptr; });

  // Keeps the designed width before any animation changes it, since death shrinks this border to 0
  // and a living hero needs the old width back.
  if (maskedSprite && !maskedSprite->borders.empty()) borderSize = maskedSprite->borders[0].width;
  borderAnim = TargetAnimator<float>::Create(
      {this, [this] { return maskedSprite ? maskedSprite->borders.at(0).width : 0.0f; }},
      {this,
       [this](float w) {
         if (!maskedSprite || maskedSprite->borders.empty()) return;
         maskedSprite->borders[0].width = w;
         maskedSprite->SetDirty();
       }},
      stateRoot, Standard(), "BorderAnim");
  deadState->OnChange.Add(this,
                          [this](bool dead) { borderAnim->SetTarget(dead ? 0 : borderSize); });
  posYAnim = MakeSpriteHop();

  upgradesAvailable = AnimatedState::Create("UpgradesAvailable", stateRoot);
  // While the state is on, its updates feed the pulse to the hop animator; switching it off sends
  // the picture back to its rest height.
  upgradesAvailable->OnUpdate.Add(this, &Self::FollowBob);
  upgradesAvailable->OnDeactivate.Add(this, [this] { posYAnim->SetTarget(0); });
}

bool PortraitToken::MenuRaised() const { return menu && menu->IsRaised(); }

// A raised menu doubles the bob: a pulse of 3 gives a height of 6 instead of 3.
void PortraitToken::FollowBob() {
  posYAnim->SetTargetOrCurrent(CoinGraphic::pulse() * (MenuRaised() ? kRaisedBob : 1));
}

// MaybeInitialize has to come first, because nameLocalize and the states used below are made
// there. A null owner keeps the earlier menu; a null hero gives sort order 0 and leaves name and
// picture alone. The parameter is moved from, so later lines read the member.
Ref<PortraitToken> PortraitToken::Setup(std::shared_ptr<HeroDefinition> heroDef,
                                        Ref<SuperUpgradeMenu> owner) {
  MaybeInitialize();
  if (owner) menu = owner;
  hero = std::move(heroDef);
  if (const Ref<ScrollGridItem> item = scrollItem()) item->sortOrder = hero ? hero->id : 0;
  if (nameLocalize && hero) nameLocalize->SetTerm(hero->nameTerm);
  if (maskedSprite && hero && hero->monoHero) maskedSprite->Set(*hero->monoHero);
  if (const Ref<UINavigable> own = navigable()) own->suppressFocusAudio = true;
  RefreshVisuals();
  if (const Ref<ScrollGridItem> item = scrollItem()) {
    // Jumps to hidden instead of easing there, so a reused portrait does not carry over the
    // visibility it last had.
    item->SetVisibility(0);
    item->VisAnim()->ForceToTarget();
  }
  return this;
}

void PortraitToken::RefreshVisuals() {
  if (!hero) return;
  const bool fatigued = hero->Fatigued();
  fatigueState->SetActive(fatigued);
  grayState->SetActive(fatigued && !MenuRaised());
  const int uses = hero->maxUsesPerTurn;
  for (size_t i = 0; i < cornucopiaStates.size(); ++i) {
    const int index = static_cast<int>(i);
    // With 3 uses and 1 spent, state 0 is off while 1 and 2 are on. A hero with a single use
    // lights none.
    cornucopiaStates[i]->SetActive(uses > 1 && index < uses && index >= hero->timesUsedThisTurn);
  }
  deadState->SetActive(!hero->Alive());
}

// A missing scroll item on either side gives false both ways, so such a portrait ranks neither
// before nor after another.
bool PortraitToken::CompareTo(const PortraitToken& other) const {
  const Ref<ScrollGridItem> mine = GetComponent<ScrollGridItem>();
  const Ref<ScrollGridItem> theirs = other.GetComponent<ScrollGridItem>();
  return mine && theirs && *mine < *theirs;
}

// The argument has no effect. Grey follows from the menu's position and the fatigue state, not
// from the hero, so this also works while the portrait has none.
void PortraitToken::SetGrayState(bool) {
  grayState->SetActive(!MenuRaised() && fatigueState->IsActive());
}

void PortraitToken::OnClicked() {
  if (menu) menu->OnClicked(Ref<PortraitToken>(this));
}

void PortraitToken::OnConsumedNavigation(Vec2 direction) {
  if (menu) menu->OnConsumedNavigation(Ref<PortraitToken>(this), direction);
}

}  // namespace skerwind
