#pragma once

#include <optional>
#include <string>

#include "engine/input/control_map.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/uikit/widgets/widget.h"

namespace engine {
class InputPlayer;
}

namespace skerwind {

class DistanceFieldAnimator;
class UIInteractable;

/// One row of the key list: the key bound to one side of an action. A click makes it listen for
/// the next key, which it binds in place of the old one. A key bound elsewhere in the same map is
/// taken with a warning; one that another map needs (the menus' keys) is refused, and Escape gives
/// up. The widget is enabled exactly while it listens.
class ControlRemapWidget : public Widget {
 public:
  REFLECT(ControlRemapWidget, Widget);

  static constexpr const char* kListeningText = "????";
  /// The waiting marks stand out in rust.
  static constexpr Color kListeningColor{0xA5 / 255.0f, 0x40 / 255.0f, 0x2D / 255.0f};

  /// `number` fills the label's "NUM", for a second key of the same action. The row starts
  /// showing, not listening.
  ControlRemapWidget& Initialize(std::string labelTerm, int number, InputPlayer* inputPlayer,
                                 BindingRef elementMap);

  /// Bound to the row's click.
  void OnClickHandler();
  void ForceUpdate() override;

  bool IsListening() const { return IsEnabled(); }
  bool HasConflict() const { return hasConflict; }
  const BindingRef& ElementMap() const { return aem; }

  void OnEnable() override {}
  void OnDisable() override;
  void Update() override;

  Ref<Text> valueText;
  Ref<DistanceFieldAnimator> animator;

  Event<> onStartListening;
  Event<> onStopListening;
  Event<> onMappingChanged;

  SoundEventReference clickWidgetAudioId{"UI/Menu/KeyValueSelection"};
  SoundEventReference assignKeyAudioId{"UI/Menu/KeyValueAssignment"};
  SoundEventReference cancelKeyAudioId{"UI/Menu/Back"};
  SoundEventReference softConflictAudioId{"UI/Menu/KeyValueFail"};
  SoundEventReference hardConflictAudioId{"UI/Menu/KeyValueHardFail"};

 private:
  void StartListening();
  void StopListening() { SetEnabled(false); }
  void Listen();
  /// Follows the binding through a remap or a restore; else the first key of the same side.
  void UpdateAem();
  void RefreshDisplay();
  void SetModifyColor(bool active);
  /// The tint at full, fading back to what the row shows.
  void FlashConflict();
  /// Without a colour, the row's own.
  void ShowKeyIn(std::optional<Color> color);

  InputPlayer* player = nullptr;  ///< The one player, who outlives every menu.
  BindingRef aem;
  int actionId = 0;
  Pole pole = Pole::Positive;
  bool hasConflict = false;
  std::optional<Color> shownColor;  ///< The key's colour in the row's design.
  /// The press that began the listening is not the key to bind.
  int listeningSince = 0;
};

}  // namespace skerwind
