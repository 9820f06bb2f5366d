#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/profile/records/user_settings.h"

namespace engine {
class Localize;
class Text;
}  // namespace engine

namespace skerwind {

/// Lets a label shrink its font to fit its box, but only in the languages listed for it, whose
/// words run long or whose script is wide; in the others it keeps the size it was drawn at.
class LocalizeBestFitter : public Component, public IGameSetup {
 public:
  REFLECT(LocalizeBestFitter, Component);

  void OnGameAwake() override;
  /// A label made after the game's set-up, such as a generated menu's row, sets itself up here.
  void OnStart() override { OnGameAwake(); }
  void OnLanguageChanged();
  void OnDestroy() override;

  std::vector<UserSettings::Language> bestFitLanguages;

 private:
  Ref<Text> text;
  Ref<Localize> localize;
  bool awake = false;
};

/// Of a set of alternative objects, such as pictures with words painted in, shows those made for
/// the player's language, and the default one when none is.
class LocalizeSceneObject : public Component {
 public:
  REFLECT(LocalizeSceneObject, Component);

  struct LanguageMap {
    REFLECT(LanguageMap);

    Ref<SceneObject> target;
    std::vector<UserSettings::Language> languages;
  };

  void UpdateVisibility(UserSettings& settings);

  void OnStart() override;
  void OnDestroy() override;

  Ref<SceneObject> defaultTarget;
  std::vector<LanguageMap> overrides;
};

}  // namespace skerwind
