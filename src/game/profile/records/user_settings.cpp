/*
 * Holds the player's settings and applies them to the screen, the shaders, the texts and the
 * cursor. A new or restored object goes through ProcessUpdate, which pushes the values out, tells
 * the listeners and sets the dirty flag; PostSave clears that flag again. The language tables turn
 * system locales and localization names into the Language enum and back.
 */
#include "game/profile/records/user_settings.h"

#include "engine/gfx/screen.h"
#include "engine/gfx/shader_globals.h"
#include "engine/host/system_language.h"
#include "engine/text/localization.h"
#include "game/input/cursor_wrapper.h"
#include "game/platform/device/platform.h"
#include "game/render/device_caps.h"

namespace skerwind {
namespace {

using Language = UserSettings::Language;
using CursorBehaviour = UserSettings::CursorBehaviour;

/// Chinese without a region does not say which script its reader wants.
constexpr std::pair<std::string_view, Language> kLocales[] = {
    {"fr", Language::French},
    {"it", Language::Italian},
    {"de", Language::German},
    {"es", Language::Spanish},
    {"ja", Language::Japanese},
    {"pt", Language::Portugese},
    {"ru", Language::Russian},
    {"zh_CN", Language::ChineseSimplified},
    {"zh_SG", Language::ChineseSimplified},
    {"zh_TW", Language::ChineseTraditional},
    {"zh_HK", Language::ChineseTraditional},
    {"ko", Language::Korean},
    {"tr", Language::Turkish}};

// Touch is tested first, so a console with a touchscreen counts as a touch device.
CursorBehaviour PlatformCursorBehaviour() {
  if (Platform::Is(EPlatform::Touchscreen)) return CursorBehaviour::Touch;
  return Platform::Is(EPlatform::Console) ? CursorBehaviour::None : CursorBehaviour::TwoButton;
}

void ShowTextsIn(Language language) {
  Localization::SetLanguage(UserSettings::LocLanguageIDs.at(static_cast<size_t>(language)));
}

}  // namespace

const std::array<std::string_view, UserSettings::kLanguageCount> UserSettings::LanguageDisplayNames{
    "English",   "Français", "Italiano", "Deutsch",  "Español", "日本語",
    "Português", "Русский",  "简体中文", "繁體中文", "한국어",  "Türkçe"};

// Indexed by the value of Language, and searched to get that value back, so the order here must
// match the enum and LanguageDisplayNames.
const std::array<std::string_view, UserSettings::kLanguageCount> UserSettings::LocLanguageIDs{
    "English",
    "French",
    "Italian",
    "German",
    "Spanish",
    "Japanese",
    "Portuguese",
    "Russian",
    "Chinese (Simplified)",
    "Chinese (Traditional)",
    "Korean",
    "Turkish"};

namespace {
const Localization::RegisterLanguages kOfferedLanguages(UserSettings::LocLanguageIDs);
}  // namespace

DECLARE(UserSettings) {
  declare.StoredAs("Vavuvo.DarovAzizudu.UserSettings");
  FIELDS(dirty, language, pcScaleMode, vSync, targetFramerate, antiAliasingLevel, blood);
  declare.Field("_displaySafeArea", &Self::displaySafeArea);
  FIELDS(invertGamePadCameraX, invertGamePadCameraY, suppressCameraRotateSnap,
         suppressCameraZoomSnap, gamepadLayout);
  declare.Field("_cursorBehaviour", &Self::cursorBehaviour);
  FIELDS(sfxVolume, musicVolume, ambianceVolume, fileName);
  declare.AfterSave(&Self::PostSave);
  declare.AfterRestore(&Self::PostLoad);
}

Language UserSettings::GetSystemLanguage() { return SystemLanguageToLanguage(SystemLanguage()); }

Language UserSettings::SystemLanguageToLanguage(std::string_view locale) {
  for (const auto& [name, language] : kLocales) {
    // Compares the whole locale first and then the part before the underscore: "fr_CA" finds
    // French through "fr". "zh_TW" matches only as a whole, and a bare "zh" finds nothing and ends
    // as English.
    if (name == locale || name == locale.substr(0, locale.find('_'))) return language;
  }
  return Language::English;
}

void UserSettings::LocLanguageInitToSystem() { ShowTextsIn(GetSystemLanguage()); }

Language UserSettings::GetLanguageEnumFromLocCode(std::string_view code) {
  const auto found = std::ranges::find(LocLanguageIDs, code);
  if (found != LocLanguageIDs.end()) return static_cast<Language>(found - LocLanguageIDs.begin());
  Log::Info("unknown Language Code {}", code);
  return Language::English;
}

UserSettings::UserSettings()
    : language(GetSystemLanguage()), cursorBehaviour(PlatformCursorBehaviour()) {
  HideCursorForTouch();
}

CursorBehaviour UserSettings::GetCursorBehaviour() const {
  // The player's choice counts only on a PC; elsewhere the device decides, whatever the save says.
  return Platform::Is(EPlatform::PC) ? cursorBehaviour : PlatformCursorBehaviour();
}

void UserSettings::ProcessUpdate(bool isDirty) {
  Screen::verticalSync = false;
  Screen::targetFrameRate = targetFramerate;
  if (DeviceCaps::IsLowendDevice()) GlobalKeywords().Set("_LOWEND_ON", true);
  GlobalKeywords().Set("_MOBILE_PLATFORM", true);
  GlobalKeywords().Set("_BLOOD_ON", blood);
  ShowTextsIn(GetLanguage());
  if (GetCursorBehaviour() != CursorBehaviour::Touch) CursorWrapper::UnblockVisibility(this);
  onUpdated(*this);
  // Set after the listeners have run, so the caller's value stands even if one of them changed the
  // flag.
  dirty = isDirty;
}

void UserSettings::PostCreate(const std::string& name) {
  fileName = name;
  ProcessUpdate(false);
}

void UserSettings::PostLoad() {
  // A stored name made of digits is taken as a number, which may be no language at all.
  if (!language || static_cast<unsigned>(GetLanguage()) >= kLanguageCount) {
    language = GetSystemLanguage();
  }
  // A value below the minimum counts as unusable and gives the full area, not the minimum; 1.2 is
  // cut to 1, and NaN fails the comparison and also gives 1.
  displaySafeArea = displaySafeArea >= minSafeArea ? std::min(displaySafeArea, 1.0f) : 1;
  ProcessUpdate(false);
  // ProcessUpdate only ever lifts the block on the cursor, so setting it for touch is a step of
  // its own.
  HideCursorForTouch();
}

void UserSettings::PostSave() {
  dirty = false;
  HideCursorForTouch();
}

void UserSettings::HideCursorForTouch() const {
  if (GetCursorBehaviour() == CursorBehaviour::Touch) CursorWrapper::BlockVisibility(this);
}

}  // namespace skerwind
