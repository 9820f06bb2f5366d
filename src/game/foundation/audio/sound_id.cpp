#include "game/foundation/audio/sound_id.h"

#include "engine/input/input_player.h"

namespace skerwind {

const SoundEventReference& SoundID::UiButtonClick() {
  const Controller* controller = InputPlayer::Get().LastActiveController();
  const bool isPointer = !controller || controller->type == ControllerType::Mouse;
  return isPointer ? uiButtonClickMouse : uiButtonClickGamePad;
}

}  // namespace skerwind
