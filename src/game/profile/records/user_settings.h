#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/foundation/records/serialize_friendly_enum.h"
#include "game/profile/records/save_game_object.h"
#include "game/render/canvas/pc_scale_mode.h"

namespace skerwind {

/// The player's settings. Change fields, then call `ProcessUpdate`.
class UserSettings : public ISaveGameObject {
 public:
  REFLECT(UserSettings);

  // Saves hold the first two by member name, so none of those may be respelt.
  enum class Language {
    English,
    French,
    Italian,
    German,
    Spanish,
    Japanese,
    Portugese,
    Russian,
    ChineseSimplified,
    ChineseTraditional,
    Korean,
    Turkish
  };
  enum class AntiAliasOption { None, MSAA8x, AACamera };
  enum class GamepadLayout { Classic, QuickSelect };
  enum class CursorBehaviour { TwoButton, OneButton, Touch, None };

  static constexpr const char* defaultFileName = "settings";
  static constexpr float minSafeArea = 0.9f;
  static constexpr int kLanguageCount = 12;

  /// By `Language`: each language's name for itself, and its name in the texts.
  static const std::array<std::string_view, kLanguageCount> LanguageDisplayNames;
  static const std::array<std::string_view, kLanguageCount> LocLanguageIDs;

  /// Raised at the end of every `ProcessUpdate`.
  static inline Event<UserSettings&> onUpdated;

  static Language GetSystemLanguage();
  /// For a locale name such as "pt_BR". English for any that the game does not have.
  static Language SystemLanguageToLanguage(std::string_view locale);
  static void LocLanguageInitToSystem();
  static Language GetLanguageEnumFromLocCode(std::string_view code);

  UserSettings();

  /// Applies every setting and raises `onUpdated`. `isDirty` says whether it now needs saving.
  void ProcessUpdate(bool isDirty);
  bool Dirty() const { return dirty; }

  Language GetLanguage() const { return language.value(); }
  void SetLanguage(Language value) { language = value; }

  /// Always false: the game shows no gore, whatever was stored.
  bool ShowBlood() const { return false; }
  void SetShowBlood(bool value) { blood = value; }

  /// The share of the screen that the interface uses, from `minSafeArea` to 1.
  float DisplaySafeArea() const { return displaySafeArea; }
  void SetDisplaySafeArea(float value) { displaySafeArea = Clamp(value, minSafeArea, 1.0f); }

  /// Only a desktop follows the player's choice.
  CursorBehaviour GetCursorBehaviour() const;
  void SetCursorBehaviour(CursorBehaviour value) { cursorBehaviour = value; }

  void PostCreate(const std::string& name) override;
  std::string FileName() const override { return fileName; }

  PCScaleMode pcScaleMode = PCScaleMode::Desktop;
  bool vSync = true;  ///< Only stored.
  int targetFramerate = 30;
  SerializeFriendlyEnum<AntiAliasOption> antiAliasingLevel = AntiAliasOption::AACamera;
  bool blood = true;
  bool invertGamePadCameraX = false;
  bool invertGamePadCameraY = false;
  bool suppressCameraRotateSnap = false;
  bool suppressCameraZoomSnap = false;
  GamepadLayout gamepadLayout = GamepadLayout::Classic;
  // From 0 to 10.
  int sfxVolume = 10;
  int musicVolume = 10;
  int ambianceVolume = 10;  ///< Only stored.

 private:
  void PostLoad();
  void PostSave();
  void HideCursorForTouch() const;

  bool dirty = false;
  std::optional<SerializeFriendlyEnum<Language>> language;  ///< A stream may lack it.
  float displaySafeArea = 1;
  CursorBehaviour cursorBehaviour;
  std::string fileName;
};

ENUM_STORED_AS(UserSettings::Language, "Vavuvo.DarovAzizudu.UserSettings+Language");
ENUM_STORED_AS(UserSettings::AntiAliasOption, "Vavuvo.DarovAzizudu.UserSettings+AntiAliasOption");
ENUM_STORED_AS(UserSettings::GamepadLayout, "Vavuvo.DarovAzizudu.UserSettings+GamepadLayout");
ENUM_STORED_AS(UserSettings::CursorBehaviour, "Vavuvo.DarovAzizudu.UserSettings+CursorBehaviour");

}  // namespace skerwind
