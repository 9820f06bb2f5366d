/*
 * Chooses the button click to suit the controller that was active last, and lists the shared
 * sounds as required content. The list repeats the names in the header, so a name changed in one
 * place has to change in the other.
 */
#include "game/foundation/audio/sound_id.h"

#include "engine/content/content.h"
#include "engine/input/input_player.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/ButtonClick"},
    {engine::RequireContent::Kind::Sound, "UI/ButtonClickGamepad"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/Error"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/HoverGamepad"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/Hover"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/Back"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/Toogle"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/ExitLevel"}};
}  // namespace

namespace skerwind {

const SoundEventReference& SoundID::UiButtonClick() {
  const Controller* controller = InputPlayer::Get().LastActiveController();
  // No active controller counts as a pointer, so the mouse click is the default.
  const bool isPointer = !controller || controller->type == ControllerType::Mouse;
  return isPointer ? uiButtonClickMouse : uiButtonClickGamePad;
}

}  // namespace skerwind
