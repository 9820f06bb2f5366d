/*
 * Runs the end-of-campaign header through five animated states that hang under one root state,
 * which Update ticks. Init creates the states, connects each to the pivots, alphas and objects it
 * drives, and leaves everything switched off. SetReason then chooses between the victory and
 * defeat objects, the reason text and the speed rule of the main state, while the visibility
 * setters in the class raise or lower single states. Init has to run before SetReason, because the
 * reason's text components are collected there.
 */
#include "game/campaign/screen/campaign_map_game_over_header.h"

#include <algorithm>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/content/content.h"
#include "engine/core/scene_object.h"
#include "engine/math/scalar.h"
#include "game/campaign/campaign_map_ui.h"
#include "game/foundation/animators/animated_state.h"
#include "game/gameflow/meta_menu_helpers.h"
#include "game/hud/endoflevel/game_over_stats_ui.h"
#include "game/input/menus/ui_interactable.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "GAME_OVER/REASON/NO_COMMANDERS"},
    {engine::RequireContent::Kind::Text, "GAME_OVER/REASON/VIKING_FRONTIER"},
    {engine::RequireContent::Kind::Text, "GAME_OVER/REASON/NO_LEVELS"}};
}  // namespace

namespace skerwind {

DECLARE(CampaignMapGameOverHeader) {
  FIELDS(rootObject, sizeIndicator, root, title, victory, gameOver, reason, dim, continueButton,
         checkpointButton);
}

namespace {

/// The minimum time that the camera spends on its way to the checkpoint's island.
constexpr float kCheckpointSeekSeconds = 1.1f;

// Changes only the vertical pivot and keeps x. A null rect is skipped, so callers can pass fields
// that were never assigned.
void SetPivotY(const Ref<RectTransform>& rect, float y) {
  if (rect) rect->SetPivot({rect->Pivot().x, y});
}

/// Fades the group and keeps its object on while any of it shows.
void Drive(const Shared<AnimatedState>& state, Ref<CanvasGroup> group) {
  // Without a group the state still exists and can be switched, but nothing listens to it.
  if (!group) return;
  state->Subscribe({group, [group](bool on) { group->sceneObject->SetActive(on); }},
                   {group, [group](float a) { group->alpha = a; }});
}

}  // namespace

void CampaignMapGameOverHeader::Init(Ref<CampaignMapUI> map) {
  mapUI = map;
  rect = GetComponent<RectTransform>();
  // The rule given here is only the starting one: SetReason swaps it for each outcome.
  visibleState = AnimatedState::Create("Visible", rootState, {}, visibilityAnims);
  visibleState->Subscribe({this,
                           [this](bool on) {
                             if (root) root->sceneObject->SetActive(on);
                           }},
                          {this, [this](float a) {
                             // The header's pivot runs slightly ahead of the title's and is capped
                             // at 1. It arrives at about a = 0.976, so at a = 0.98 the header is
                             // already at 1 while the title is still at 0.98.
                             SetPivotY(rect, std::min(a * 1.025f, 1.0f));
                             SetPivotY(title, a);
                           }});
  dimState = AnimatedState::Create("Dim", rootState, {}, dimAnims);
  Drive(dimState, dim);
  reasonState = AnimatedState::Create("Reason", rootState, {}, reasonAnims);
  // The parts of the reason are looked up once. Inactive children are included, so texts that are
  // switched off at this point still receive their term in SetReason.
  if (reason) {
    reasonGroup = reason->GetComponent<CanvasGroup>();
    reasonRect = reason->GetComponent<RectTransform>();
    reasonLocalizers = reason->GetComponentsInChildren<Localize>(Inactive::Include);
  }
  reasonState->Subscribe({}, {this, [this](float a) {
                                // The text is fully opaque after a third of the animation, while
                                // its pivot travels from 2 to 1 over the whole of it. At a = 0.5
                                // the alpha is 1 and the pivot 1.5.
                                if (reasonGroup) reasonGroup->alpha = std::min(3 * a, 1.0f);
                                SetPivotY(reasonRect, 2 - a);
                              }});
  continueState = AnimatedState::Create("Continue", rootState);
  Drive(continueState, continueButton);
  checkpointState = AnimatedState::Create("Checkpoint", rootState);
  Drive(checkpointState, checkpointButton);

  if (checkpointButton) {
    if (const Ref<UIClickable> click = checkpointButton->GetComponent<UIClickable>())
      click->onClick.Add(this, &Self::OnCheckpointClicked);
  }
  if (continueButton) {
    if (const Ref<UIClickable> click = continueButton->GetComponent<UIClickable>())
      click->onClick.Add(this, [] { OnContinueClicked(); });
  }
  // None of the states has been switched on yet, so their objects are put in the matching off
  // position by hand.
  for (const Ref<CanvasGroup>& group : {dim, checkpointButton, continueButton})
    if (group) group->sceneObject->SetActive(false);
  if (root) root->sceneObject->SetActive(false);
  // This comes last because Set skips null states: before the states were created it would have
  // reset none of them.
  SetActive(false);
}

void CampaignMapGameOverHeader::OnCheckpointClicked() {
  // The three states are lowered without a snap, so they animate out while the map goes back to
  // the checkpoint.
  visibleState->SetActive(false);
  dimState->SetActive(false);
  reasonState->SetActive(false);
  if (mapUI && mapUI->stats && mapUI->stats->stats) mapUI->stats->stats->FadeAway();
  if (mapUI) mapUI->ReloadCheckpoint(false, kCheckpointSeekSeconds);
}

void CampaignMapGameOverHeader::OnContinueClicked() { MetaMenuHelpers::ExitToMainMenu(); }

// Switching off snaps all five states to their off values, so the next showing starts from nothing
// instead of a half-finished fade. Switching on only activates the root object; the states stay
// down until the visibility setters raise them.
void CampaignMapGameOverHeader::SetActive(bool active) {
  if (!active) {
    for (const Shared<AnimatedState>& state :
         {visibleState, dimState, reasonState, continueState, checkpointState})
      Set(state, false, true);
  }
  if (rootObject) rootObject->SetActive(active);
}

void CampaignMapGameOverHeader::SetReason(GameOverReason why) {
  const bool won = why == GameOverReason::Won;
  if (victory) victory->SetActive(won);
  if (gameOver) gameOver->SetActive(!won);
  // The chosen rule stays on the state until the next call, so it governs hiding as well as
  // showing.
  if (visibleState && visibleState->anim)
    visibleState->anim->SetAnimFuncs(won ? AnimRule<float>(visibilityAnims)
                                         : AnimRule<float>(gameOverAnims));
  // A victory keeps whatever term the reason texts had. Returning here also keeps Won away from
  // GetReasonTerm, which would throw for it.
  if (won) return;
  const std::string term = GetReasonTerm(why);
  for (const Ref<Localize>& text : reasonLocalizers)
    if (text) text->SetTerm(term);
}

std::string CampaignMapGameOverHeader::GetReasonTerm(GameOverReason why) {
  switch (why) {
    case GameOverReason::AllDead:
      return "GAME_OVER/REASON/NO_COMMANDERS";
    case GameOverReason::VikingFrontier:
      return "GAME_OVER/REASON/VIKING_FRONTIER";
    case GameOverReason::NoLevels:
      return "GAME_OVER/REASON/NO_LEVELS";
    default:
      throw std::logic_error(fmt::format("unknown game over reason {}", EnumName(why)));
  }
}

void CampaignMapGameOverHeader::Set(const Shared<AnimatedState>& state, bool active, bool snap) {
  if (!state) return;
  state->SetActive(active);
  // The target has to be set before the jump; in the other order the state would jump to its old
  // target and then animate to the new one.
  if (snap) state->ForceToTarget();
}

}  // namespace skerwind
