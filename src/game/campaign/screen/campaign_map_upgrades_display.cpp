/*
 * Shows on the map whether an upgrade is available, by fading a colour and sounding a cue.
 * OnGameAwake makes the animated state and ties its value to the alpha; SetAvailable then drives
 * that state, and does nothing until it exists.
 */
#include "game/campaign/screen/campaign_map_upgrades_display.h"

#include "engine/content/content.h"
#include "game/foundation/animators/animated_state.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/uikit/graphics/color_modifiers.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/Menu/UpgradeEnabled"}};
}  // namespace

namespace skerwind {

DECLARE(CampaignMapUpgradesDisplay) { FIELDS(colorModifier, availableAudio); }

void CampaignMapUpgradesDisplay::OnGameAwake() {
  availableState = AnimatedState::Create("Available", stateRoot);
  availableState->Subscribe({}, {this, [this](float a) {
                                   if (colorModifier) colorModifier->alpha(a);
                                 }});
}

void CampaignMapUpgradesDisplay::SetAvailable(bool available, bool snap) {
  if (!availableState) return;
  availableState->SetActive(available);
  // A snapped change is silent; otherwise the cue sounds on each call with `available` true.
  if (snap) {
    availableState->ForceToTarget();
  } else if (available) {
    SoundWrapper::PostEvent(availableAudio);
  }
}

}  // namespace skerwind
