#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A key of the keyboard. Below 128 the code is the lower-case ASCII character on the key.
// clang-format off
enum class KeyCode : int {
  None = 0, Backspace = 8, Tab, Clear = 12, Return, Pause = 19, Escape = 27, Space = 32, Exclaim,
  DoubleQuote, Hash, Dollar, Percent, Ampersand, Quote, LeftParen, RightParen, Asterisk, Plus,
  Comma, Minus, Period, Slash, Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7,
  Alpha8, Alpha9, Colon, Semicolon, Less, Equals, Greater, Question, At, LeftBracket = 91,
  Backslash, RightBracket, Caret, Underscore, BackQuote, A, B, C, D, E, F, G, H, I, J, K, L, M, N,
  O, P, Q, R, S, T, U, V, W, X, Y, Z, Delete = 127, Keypad0 = 256, Keypad1, Keypad2, Keypad3,
  Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, KeypadPeriod, KeypadDivide,
  KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter, KeypadEquals, UpArrow, DownArrow,
  RightArrow, LeftArrow, Insert, Home, End, PageUp, PageDown, F1, F2, F3, F4, F5, F6, F7, F8, F9,
  F10, F11, F12, F13, F14, F15, Numlock = 300, CapsLock, ScrollLock, RightShift, LeftShift,
  RightControl, LeftControl, RightAlt, LeftAlt, RightCommand, LeftCommand, LeftWindows,
  RightWindows, AltGr, Print = 316, Menu = 319, Mouse0 = 323, Mouse1, Mouse2, Mouse3, Mouse4,
  Mouse5,
};
// clang-format on

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Mouse5) + 1;

/// The name of the enumerator, or the number for a code that has none.
std::string KeyName(KeyCode key);

std::optional<KeyCode> KeyFromName(std::string_view name);

}  // namespace engine
