#pragma once

#include "game/uikit/menus/generated_menu.h"

namespace skerwind {

class CampaignMapUI;
class IUIVisibility;

/// The map's options, opened by the options button, Escape or Start: resume, back to the church
/// while the campaign has one, the settings, the inventory and the main menu. A single press
/// never opens and closes it in one frame.
class CampaignMapOptions : public GeneratedMenu {
 public:
  REFLECT(CampaignMapOptions, GeneratedMenu);

  /// How long the camera takes at least on its way to the church.
  static constexpr float kCheckpointSeekSeconds = 0.35f;

  void Initialize() override;
  void OpenMenu() override;
  void CloseMenu() override;
  void OnGainedFocus() override;
  void OnDisable() override;

  static bool ExitToMainMenu();
  /// The open campaign has a checkpoint to go back to.
  static bool HasCheckpoint();

  Ref<Transform> contents;
  Ref<CampaignMapUI> mapUI;    ///< Set by the map screen.
  Ref<Sprite> checkpointIcon;  ///< Beside the way back to the church.

 private:
  Ref<IUIVisibility> visibility;
  Ref<IUIVisibility> contentsVisibility;
};

}  // namespace skerwind
