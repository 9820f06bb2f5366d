/*
 * Runs one key-binding row as a two-state widget: disabled it shows its key, enabled it polls for
 * a new one. A click enters StartListening, Update then calls Listen each later frame, and Listen
 * refuses the key, keeps the old one or writes the new one into the map. Whichever way listening
 * ends, the widget is disabled, and OnDisable redraws the row and tells the listeners.
 */
#include "game/profile/controls/control_remap_widget.h"

#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_player.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/input/input_map_remap_utils.h"
#include "game/input/key_code_display_names.h"
#include "game/input/menus/ui_interactable.h"
#include "game/uikit/animators/distance_field_animator.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/Menu/KeyValueSelection"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/KeyValueAssignment"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/Back"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/KeyValueFail"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/KeyValueHardFail"}};
}  // namespace

namespace skerwind {
namespace {

using InputMapRemapUtils::ConflictType;

// Tests bits rather than equality, so a value that combines Hard with other flags still counts as
// hard.
bool IsHard(ConflictType conflict) {
  return static_cast<int>(conflict) & static_cast<int>(ConflictType::Hard);
}

}  // namespace

DECLARE(ControlRemapWidget) {
  FIELDS(valueText, animator);
  OPERATIONS(OnClickHandler);
}

ControlRemapWidget& ControlRemapWidget::Initialize(std::string labelTerm, int number,
                                                   InputPlayer* inputPlayer,
                                                   BindingRef elementMap) {
  Widget::Initialize(std::move(labelTerm));
  if (localize) localize->SetParameter("NUM", std::to_string(number));
  player = inputPlayer;
  aem = std::move(elementMap);
  // Action and pole are copied out because UpdateAem needs them to look the binding up again once
  // aem is empty.
  if (aem) {
    actionId = aem->action;
    pole = aem->pole;
  }
  onStartListening.Add(this, [this] {
    if (const Ref<UIInteractable> control = GetComponent<UIInteractable>())
      control->SetSelected(true);
  });
  onStopListening.Add(this, [this] {
    if (const Ref<UIInteractable> control = GetComponent<UIInteractable>())
      control->SetSelected(false);
  });
  RefreshDisplay();
  SetEnabled(false);
  return *this;
}

void ControlRemapWidget::OnClickHandler() {
  if (IsListening()) return;
  if (!aem || !player) {
    SoundWrapper::PostEvent(SoundID::uiError);
    return;
  }
  SoundWrapper::PostEvent(clickWidgetAudioId);
  StartListening();
}

void ControlRemapWidget::ForceUpdate() {
  Widget::ForceUpdate();
  UpdateAem();
  RefreshDisplay();
}

// Escape, a lost binding and an accepted key all end here through StopListening, so the waiting
// marks and their colour are undone in one place.
void ControlRemapWidget::OnDisable() {
  RefreshDisplay();
  onStopListening();
}

// With a click in frame 100, the first poll comes in frame 101.
void ControlRemapWidget::Update() {
  // Listening is the widget's enabled state, so this runs only then.
  if (Time::Frame() > listeningSince) Listen();
}

void ControlRemapWidget::StartListening() {
  listeningSince = Time::Frame();
  SetEnabled(true);
  SetModifyColor(false);
  if (valueText) {
    valueText->SetText(kListeningText);
    ShowKeyIn(kListeningColor);
  }
  onStartListening();
}

void ControlRemapWidget::Listen() {
  if (Input::Keyboard().WentDown(static_cast<int>(KeyCode::Escape))) {
    SoundWrapper::PostEvent(cancelKeyAudioId);
    StopListening();
    return;
  }
  if (!aem || !player) return StopListening();
  // Without a key this frame, the row stays enabled and polls again in the next.
  const auto polled = InputMapRemapUtils::PollForKey(*player, aem, actionId);
  if (!polled) return;
  if (IsHard(polled->conflict)) {
    // The flash shows the refusal; the row keeps listening for another key.
    FlashConflict();
    SoundWrapper::PostEvent(hardConflictAudioId);
    return;
  }
  // Choosing the key already bound changes nothing in the map, so onMappingChanged stays silent;
  // the sound repeats whether that key was in conflict at the last redraw.
  if (polled->assignment.element == aem->element) {
    SoundWrapper::PostEvent(hasConflict ? softConflictAudioId : assignKeyAudioId);
    StopListening();
    return;
  }
  SoundWrapper::PostEvent(polled->conflict == ConflictType::Soft ? softConflictAudioId
                                                                 : assignKeyAudioId);
  aem.map->ReplaceOrCreate(polled->assignment);
  // The lookup does something only if the replacement left aem empty, and it comes before the
  // event and the redraw so that both see the current binding.
  UpdateAem();
  onMappingChanged();
  StopListening();
}

void ControlRemapWidget::UpdateAem() {
  if (aem || !player) return;
  aem = InputMapRemapUtils::GetActionElementMap(*player, actionId, pole);
}

void ControlRemapWidget::RefreshDisplay() {
  if (valueText) {
    valueText->SetText(KeyCodeDisplayNames::Get(aem ? aem->Key() : KeyCode::None));
    ShowKeyIn(std::nullopt);
  }
  hasConflict =
      aem && player && InputMapRemapUtils::HasConflict(*player, aem) != ConflictType::None;
  SetModifyColor(hasConflict);
}

// Callers check valueText first. Initialize gets here through RefreshDisplay with no colour, so
// the design's colour is remembered before the listening colour can replace it.
void ControlRemapWidget::ShowKeyIn(std::optional<Color> color) {
  // The first change keeps the colour that the row was drawn with.
  if (!shownColor) shownColor = valueText->GetColor();
  valueText->SetColor(color.value_or(*shownColor));
}

void ControlRemapWidget::FlashConflict() {
  if (!animator || !animator->modifyColor()) return;
  const Shared<AnimatedState>& tint = animator->modifyColor();
  tint->SetActive(true);
  // Jumps to the full tint at once; the next line then lets it go, or holds it if the row's own
  // key is in conflict.
  tint->ForceToTarget();
  tint->SetActive(hasConflict);
}

void ControlRemapWidget::SetModifyColor(bool active) {
  if (animator && animator->modifyColor()) animator->modifyColor()->SetActive(active);
}

}  // namespace skerwind
