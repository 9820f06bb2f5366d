/*
 * Animates the panel around the next-turn button and decides what it says. The expand state drives
 * height and crossfade through SetExpansion, the encourage state drives the glow and the hopping
 * icon, and a separate animator fades the flash; all are ticked by one root state. Open shows a
 * warning for a given State and Close takes it back, either by timeout, on disable or by a direct
 * call. The counts come from the campaign's save, and UpdateHeroesDisplay has to be called when
 * they change.
 */
#include "game/campaign/screen/campaign_map_next_turn_display.h"

#include <algorithm>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/layout/layout.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content.h"
#include "engine/core/scene_object.h"
#include "engine/math/scalar.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_map_ui.h"
#include "game/foundation/animators/animated_state.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/input/menus/ui_interactable.h"
#include "game/profile/records/campaign_save.h"
#include "game/uikit/animators/coin_graphic.h"
#include "game/uikit/animators/distance_field_animator.h"
#include "game/uikit/graphics/color_modifiers.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/InGame/NotificationOn"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/NotificationOff"},
    {engine::RequireContent::Kind::Text, "UI/CAMPAIGN/NEXT_TURN/WARNING/DESCRIPTION_2"},
    {engine::RequireContent::Kind::Text, "UI/CAMPAIGN/NEXT_TURN/WARNING/DESCRIPTION_3"}};
}  // namespace

namespace skerwind {

DECLARE(CampaignMapNextTurnDisplay) {
  FIELDS(heroesAvailableText, extraInfoText, container, buttonTransform, extraInfoTransform,
         nextTurnTransform, commandersTransform, flashModifier, encourageModifier,
         buttonDisableModifier, rotating, iconBounce, buttonAnimator, openAudioId, closeAudioId,
         nextTurnConfirmTerm, nextTurnDenyTerm);
}

namespace {

Ref<CanvasGroup> GroupOf(const Ref<RectTransform>& rect) {
  return rect ? rect->GetComponent<CanvasGroup>() : Ref<CanvasGroup>();
}

}  // namespace

void CampaignMapNextTurnDisplay::MaybeInitialize() {
  // Several entry points call this, and whichever comes first does the set-up. The flag is raised
  // at once, so later calls return here and no handler is subscribed twice.
  if (std::exchange(initialized, true)) return;
  if (rotating) CampaignMapUI::nextTurnRotators.push_back(rotating);
  // The animator works directly on the `flash` field, which is why Flash can set that field to 1
  // by hand.
  flashAnim =
      TargetAnimator<float>::Create(this, &Self::flash, stateRoot, LerpTowards(4, 1), "Flash");
  flashAnim->Subscribe({this, [this](float a) {
                          if (flashModifier) flashModifier->alpha(a);
                        }});
  extraInfoGroup = GroupOf(extraInfoTransform);
  nextTurnGroup = GroupOf(nextTurnTransform);
  commandersGroup = GroupOf(commandersTransform);

  expand = AnimatedState::Create("Expand", stateRoot, {}, expandAnimParams);
  expand->Subscribe({}, {this, &Self::SetExpansion});
  // Checked on each update of the state. Unscaled time lets the panel close on schedule even while
  // game time is slowed or stopped.
  expand->OnUpdate.Add(this, [this] {
    if (expand->UnscaledTimeSinceActivation() > kOpenSeconds) Close();
  });

  clickable =
      buttonTransform ? buttonTransform->GetComponentInChildren<UIClickable>() : Ref<UIClickable>();
  if (clickable) {
    clickable->onClickFailed.Add(this, &Self::OnButtonRefused);
    clickable->onClick.Add(this, &Self::OnButtonClicked);
  }
  if (buttonAnimator) {
    // Comes first because the animator's disabled state is read right after it.
    buttonAnimator->MaybeInitialize();
    if (const Shared<AnimatedState>& disabled = buttonAnimator->disabled();
        disabled && disabled->anim)
      disabled->anim->Subscribe({this, [this](float a) {
                                   if (buttonDisableModifier) buttonDisableModifier->alpha(a);
                                 }});
  }
  // The current height is read from the icon itself rather than kept in a field, so a movement
  // starts from where the icon really is.
  bounceAnimator = TargetAnimator<float>::Create(
      {this, [this] { return iconBounce ? iconBounce->LocalPosition().y : 0.0f; }},
      {this, &Self::Bounce}, stateRoot, LerpTowards::Standard(), "PosY");
  encourage = AnimatedState::Create("Encourage", stateRoot);
  encourage->Subscribe({}, {this, [this](float a) {
                              if (encourageModifier) encourageModifier->alpha(a);
                            }});
  encourage->OnUpdate.Add(this, &Self::FollowPulse);
  // FollowPulse stops setting targets once the state is off. Without this the icon would settle at
  // the last pulse height instead of its resting place.
  encourage->OnDeactivate.Add(this, [this] { bounceAnimator->SetTarget(0); });
}

// Maps the opening progress to height and alphas. With an extra info block 90 high, the panel goes
// from 160 to 250: at a = 0.25 it is 182.5 high and both contents are at half alpha.
void CampaignMapNextTurnDisplay::SetExpansion(float a) {
  if (container) {
    const float open =
        (extraInfoTransform ? extraInfoTransform->GetRect().height : 0) + kClosedHeight;
    container->SetSize(1, a == 0 ? kClosedHeight : Lerp(kClosedHeight, open, a));
  }
  // The crossfade takes only the first half of the opening; from a = 0.5 on, the warning is fully
  // shown and the next-turn part is gone.
  const float shown = Clamp01(2 * a);
  if (extraInfoGroup) extraInfoGroup->alpha = shown;
  if (commandersGroup) commandersGroup->alpha = shown;
  if (nextTurnGroup) nextTurnGroup->alpha = 1 - shown;
}

// Predicts where the panel will end up, so that callers need not wait for the opening animation.
Rect CampaignMapNextTurnDisplay::TallestBounds() const {
  if (!container) return {};
  Rect bounds = container->BoundsIn(nullptr);
  const float now = container->GetRect().height;
  // A closed panel needs no prediction, and a height of zero could not be divided by below.
  if (state == State::Closed || now <= 0) return bounds;
  // The panel grows about its pivot, and its warning may not have finished opening.
  const float open =
      (extraInfoTransform ? extraInfoTransform->GetRect().height : 0) + kClosedHeight;
  // The ratio of bounds.height to now converts canvas units to those of the bounds. With now =
  // 200, open = 250 and bounds 400 high, the result is 500.
  const float tall = std::max(now, open) * bounds.height / now;
  const float pivot = bounds.YMin() + container->Pivot().y * bounds.height;
  // Keeps the pivot point where it is. Continuing the example with a lower edge at 100 and a pivot
  // of 0.5, the pivot lies at 300 and the new lower edge at 300 - 250 = 50.
  bounds.y = pivot - container->Pivot().y * tall;
  bounds.height = tall;
  return bounds;
}

void CampaignMapNextTurnDisplay::FollowPulse() {
  // The icon hops in time with every coin on the screen.
  bounceAnimator->SetTargetOrCurrent(CoinGraphic::pulse());
}

void CampaignMapNextTurnDisplay::Bounce(float height) {
  if (!iconBounce) return;
  Vec3 local = iconBounce->LocalPosition();
  local.y = height;
  iconBounce->SetLocalPosition(local);
}

void CampaignMapNextTurnDisplay::OnNewCampaign(CampaignManager&, Campaign& made) {
  MaybeInitialize();
  // Has to be set before the update below, which reaches the save through it.
  campaign = Ref<Campaign>(&made);
  UpdateHeroesDisplay();
}

void CampaignMapNextTurnDisplay::UpdateHeroesDisplay() {
  MaybeInitialize();
  const Shared<CampaignSave> save = campaign ? campaign->CampaignSave() : Shared<CampaignSave>();
  // Without a campaign or a save there is no encouragement, rather than a glow for having no
  // heroes.
  encourage->SetActive(save && !save->HeroesAvailableThisTurn());
  // The count's text is not written here; the flag leaves that to the next Open.
  wantsHeroDisplayUpdate = true;
}

// Opens the panel only if the available count equals the total: 4 of 4 shows the warning, 3 of 4
// does not. The encouragement ends in both cases.
void CampaignMapNextTurnDisplay::OnButtonRefused() {
  const Shared<CampaignSave> save = campaign ? campaign->CampaignSave() : Shared<CampaignSave>();
  // Nobody has fought yet: the turn cannot end, and the panel says why.
  if (save && save->GetNumHeroesAvailableThisTurn() == save->GetNumAvailableHeroes())
    Open(State::AllAvailable);
  encourage->SetActive(false);
}

void CampaignMapNextTurnDisplay::OnButtonClicked() { encourage->SetActive(false); }

void CampaignMapNextTurnDisplay::Open(State opened) {
  MaybeInitialize();
  state = opened;
  SoundWrapper::PostEvent(openAudioId);
  Flash();
  if (extraInfoTransform) Layout::RebuildNow(*extraInfoTransform);
  const Shared<CampaignSave> save = campaign ? campaign->CampaignSave() : Shared<CampaignSave>();
  // The flag is lowered only once a save was there to read, so an Open without one leaves the text
  // due for a later time.
  if (wantsHeroDisplayUpdate && save) {
    if (heroesAvailableText)
      heroesAvailableText->SetText(fmt::format("{}/{}", save->GetNumHeroesAvailableThisTurn(),
                                               save->GetNumAvailableHeroes()));
    wantsHeroDisplayUpdate = false;
  }
  // Only AllAvailable gets the refusal text; the other prompts share the confirming one.
  if (extraInfoText)
    extraInfoText->SetTerm(opened == State::AllAvailable ? nextTurnDenyTerm : nextTurnConfirmTerm);
  // Reopening restarts the five seconds.
  expand->SetActive(false);
  // Switching off and on again restarts the time since activation, which the timeout in
  // MaybeInitialize reads.
  expand->SetActive(true);
}

// Sets the value to full and updates the animator before giving it the target 0, so each flash
// fades from 1 even if an earlier one was still running.
void CampaignMapNextTurnDisplay::Flash() {
  encourage->ForceToTarget();
  flash = 1;
  flashAnim->Update();
  flashAnim->SetTarget(0);
}

void CampaignMapNextTurnDisplay::Close() {
  // OnDisable can arrive before any set-up, when `expand` is still null.
  if (!initialized) return;
  // Asked before the state is lowered, as afterwards it would no longer be active. Closing a
  // closed panel is therefore silent.
  if (expand->IsActive()) SoundWrapper::PostEvent(closeAudioId);
  expand->SetActive(false);
  // Changes at once, while the panel is still shrinking: the prompting queries turn false and
  // TallestBounds returns the actual bounds from here on.
  state = State::Closed;
}

}  // namespace skerwind
