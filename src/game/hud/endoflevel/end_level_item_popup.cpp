/*
 * Shows one found item or one message, then waits for the popup's animation to call Done. Both
 * Display overloads set the flag and fill the contents before handing over to Show, which yields
 * the grey strength each frame and hides the popup at the end.
 */
#include "game/hud/endoflevel/end_level_item_popup.h"

#include "engine/canvas/text/localize.h"
#include "engine/content/content.h"
#include "engine/core/scene_object.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/heroes/upgrades/serializable_hero_upgrade.h"
#include "game/render/canvas/masked_sprite.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/InGame/FoundItem"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/NotificationOff"}};
}  // namespace

namespace skerwind {

DECLARE(EndLevelItemPopup) {
  FIELDS(maskedSprite, nameLocalize, appearAudio, closeAudioId);
  OPERATIONS(Done);
}

void EndLevelItemPopup::OnGameAwake() { sceneObject->SetActive(false); }

Routine<float> EndLevelItemPopup::Display(Ref<HeroUpgradeDefinition> upgrade) {
  greyscaleAlpha = 1;
  sceneObject->SetActive(true);
  playing = true;
  if (maskedSprite && upgrade) maskedSprite->Set(SerializableHeroUpgrade(upgrade, 0));
  if (nameLocalize && upgrade) nameLocalize->SetTerm(upgrade->nameTerm);
  SoundWrapper::PostEvent(appearAudio);
  co_await Show();
}

Routine<float> EndLevelItemPopup::Display(std::string term) {
  greyscaleAlpha = 1;
  sceneObject->SetActive(true);
  playing = true;
  // A message has no picture of its own, so the one left by an earlier item is removed.
  if (maskedSprite) maskedSprite->Clear();
  if (nameLocalize) nameLocalize->SetTerm(term);
  SoundWrapper::PostEvent(appearAudio);
  co_await Show();
}

Routine<float> EndLevelItemPopup::Show() {
  while (playing) co_yield greyscaleAlpha;
  SoundWrapper::PostEvent(closeAudioId);
  sceneObject->SetActive(false);
  // The last value is 0, so whoever copies the yielded strength ends with no grey.
  co_yield 0.0f;
}

}  // namespace skerwind
