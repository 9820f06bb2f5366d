/*
 * Translates key codes to names and back through one table indexed by code, which is built at
 * compile time from runs of consecutive keys. Codes between the runs keep an empty name, and both
 * lookups treat that as having none.
 */
#include "engine/input/key_code.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

/// Keys with consecutive codes, their names parted by spaces.
struct KeyRun {
  KeyCode first;
  std::string_view names;
};

// Each name takes the code after the one before it, so a missing or swapped name would shift the
// rest of its run.
constexpr KeyRun kKeyRuns[] = {
    {KeyCode::None, "None"},
    {KeyCode::Backspace, "Backspace Tab"},
    {KeyCode::Clear, "Clear Return"},
    {KeyCode::Pause, "Pause"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Space,
     "Space Exclaim DoubleQuote Hash Dollar Percent Ampersand Quote LeftParen RightParen Asterisk "
     "Plus Comma Minus Period Slash Alpha0 Alpha1 Alpha2 Alpha3 Alpha4 Alpha5 Alpha6 Alpha7 Alpha8 "
     "Alpha9 Colon Semicolon Less Equals Greater Question At"},
    {KeyCode::LeftBracket,
     "LeftBracket Backslash RightBracket Caret Underscore BackQuote A B C D E F G H I J K L M N O "
     "P Q R S T U V W X Y Z"},
    {KeyCode::Delete, "Delete"},
    {KeyCode::Keypad0,
     "Keypad0 Keypad1 Keypad2 Keypad3 Keypad4 Keypad5 Keypad6 Keypad7 Keypad8 Keypad9 KeypadPeriod "
     "KeypadDivide KeypadMultiply KeypadMinus KeypadPlus KeypadEnter KeypadEquals UpArrow "
     "DownArrow RightArrow LeftArrow Insert Home End PageUp PageDown F1 F2 F3 F4 F5 F6 F7 F8 F9 "
     "F10 F11 F12 F13 F14 F15"},
    {KeyCode::Numlock,
     "Numlock CapsLock ScrollLock RightShift LeftShift RightControl LeftControl RightAlt LeftAlt "
     "RightCommand LeftCommand LeftWindows RightWindows AltGr"},
    {KeyCode::Print, "Print"},
    {KeyCode::Menu, "Menu"},
    {KeyCode::Mouse0, "Mouse0 Mouse1 Mouse2 Mouse3 Mouse4 Mouse5"},
};

constexpr auto kKeyNames = [] {
  std::array<std::string_view, kKeyCodeCount> table;
  for (auto [first, names] : kKeyRuns) {
    for (int code = static_cast<int>(first); !names.empty(); ++code) {
      table[code] = names.substr(0, names.find(' '));
      // Drops the name and the space after it. "Backspace Tab" gives code 8 its first 9 characters
      // and loses 10, leaving "Tab" for code 9; the minimum covers the last name, which has no
      // space behind it.
      names.remove_prefix(std::min(names.size(), table[code].size() + 1));
    }
  }
  return table;
}();

}  // namespace

std::string KeyName(KeyCode key) {
  const int code = static_cast<int>(key);
  // The range is checked before the table is read. Code 10 lies between Tab and Clear, so it comes
  // out as "10", which KeyFromName does not turn back.
  const bool named = code >= 0 && code < kKeyCodeCount && !kKeyNames[code].empty();
  return named ? std::string(kKeyNames[code]) : std::to_string(code);
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
  const auto found = std::ranges::find(kKeyNames, name);
  // An empty name would otherwise match the first gap in the table.
  if (name.empty() || found == kKeyNames.end()) return std::nullopt;
  return static_cast<KeyCode>(found - kKeyNames.begin());
}

}  // namespace engine
