/*
 * Gives keys short labels from a table built on first use. Special names come from a fixed list,
 * while characters, keypad digits and mouse buttons are filled in by loops; any other key gets the
 * engine's KeyName, which is then kept in the table.
 */
#include "game/input/key_code_display_names.h"

#include <fmt/format.h>

#include <map>

namespace skerwind::KeyCodeDisplayNames {
namespace {

// Each character is cast straight to a KeyCode, so only keys whose code equals their character
// code belong here; '0', for one, is 48.
constexpr std::string_view kShownAsTheirCharacter = "\"#$'()*+,-./0123456789:;<=>?@[\\]^_`";
constexpr int kKeypadDigits = 10;
constexpr int kMouseButtons = 6;

// Relies on the codes after `first` being consecutive.
KeyCode KeyAfter(KeyCode first, int steps) { return static_cast<KeyCode>(int(first) + steps); }

std::map<KeyCode, std::string> ShortNames() {
  using enum KeyCode;
  // clang-format off
  std::map<KeyCode, std::string> names = {
      {None, ""}, {Backspace, "BkSpace"}, {Clear, "Clr"}, {Return, "Rtn"}, {Escape, "Esc"},
      {Exclaim, "Excl"}, {Ampersand, "£"}, {Delete, "Del"},
      {KeypadPeriod, "Num ."}, {KeypadDivide, "Num /"}, {KeypadMultiply, "Num *"},
      {KeypadMinus, "Num -"}, {KeypadPlus, "Num +"}, {KeypadEnter, "Enter"},
      {KeypadEquals, "Num ="},
      {UpArrow, "↑"}, {DownArrow, "↓"}, {RightArrow, "→"}, {LeftArrow, "←"},
      {Insert, "Ins"}, {PageUp, "PgUp"}, {PageDown, "PgDn"},
      {RightShift, "RShift"}, {LeftShift, "LShift"}, {RightControl, "RCtrl"},
      {LeftControl, "LCtrl"}, {RightAlt, "RAlt"}, {LeftAlt, "LAlt"}, {RightCommand, "RCmd"},
      {LeftCommand, "LCmd"}, {LeftWindows, "LWindows"}, {RightWindows, "RWindows"}};
  // clang-format on
  for (const char character : kShownAsTheirCharacter)
    names[static_cast<KeyCode>(character)] = character;
  // With i at 7, the key seven after Keypad0 becomes "Num 7".
  for (int i = 0; i < kKeypadDigits; ++i) names[KeyAfter(Keypad0, i)] = fmt::format("Num {}", i);
  for (int i = 0; i < kMouseButtons; ++i) names[KeyAfter(Mouse0, i)] = fmt::format("Mouse {}", i);
  return names;
}

}  // namespace

const std::string& Get(KeyCode key) {
  static std::map<KeyCode, std::string> names = ShortNames();
  // try_emplace leaves an existing name alone and adds the fallback only for a new key. Map
  // entries do not move when others are added, so references returned earlier stay valid.
  return names.try_emplace(key, KeyName(key)).first->second;
}

}  // namespace skerwind::KeyCodeDisplayNames
