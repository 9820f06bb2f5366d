/*
 * Edits a line of text with a caret and a selection. While focused, each update handles the typed
 * keys, then the typed characters. Text changes go through one store step, which clamps the caret,
 * drops the selection and reports a changed text; code that wants a selection afterwards sets the
 * anchor again. Positions count decoded characters, not UTF-8 bytes, and the selection is what
 * lies between caret and anchor.
 */
#include "engine/canvas/text/text_field.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/text/text.h"
#include "engine/core/time.h"
#include "engine/input/clipboard.h"
#include "engine/input/input.h"
#include "engine/input/input_player.h"
#include "engine/text/utf8.h"

namespace engine {
namespace {

constexpr float kBlinkSeconds = 1;
constexpr float kCaretMargin = 4;

std::u32string Printable(std::string_view text) {
  std::u32string characters = DecodeUtf8(text);
  // Tabs and line breaks go too, which keeps pasted text on one line.
  std::erase_if(characters, [](char32_t c) { return c < ' ' || c == U'\x7F'; });
  return characters;
}

bool Held(KeyCode left, KeyCode right) { return Input::KeyHeld(left) || Input::KeyHeld(right); }

}  // namespace

DECLARE(TextField) {
  FIELDS(text, label, placeholder, caret, selection, characterLimit, onValueChanged, onSubmit);
}

void TextField::SetText(std::string_view value) {
  Store(Printable(value).substr(0, characterLimit), characterLimit);
}

void TextField::SetFocus(bool focus) {
  const bool taken = focus && !hasFocus;
  if (std::exchange(hasFocus, focus) != focus) InputPlayer::Get().isTyping = focus;
  Store(DecodeUtf8(text), kMaxInt);
  // What the field still holds from before is chosen whole, so that typing replaces it instead of
  // running on from its end.
  if (!taken) return;
  selectionAnchor = 0;
  Show();
}

void TextField::Update() {
  if (!hasFocus) return;
  for (const KeyCode key : Input::TypedKeys()) Edit(key);
  // Escape or Return may have given up the focus; text typed in the same frame is then dropped.
  if (!hasFocus) return;
  if (std::u32string typed = Printable(Input::TypedText()); !typed.empty())
    Insert(std::move(typed));
  Show();
}

void TextField::OnPointerDown(PointerEvent& event) {
  SetFocus(true);
  const std::optional<Vec2> point = ScreenToLocal(*label->transform, event.position);
  if (!point) return;
  const float offset = point->x - label->GetRect().XMin();
  // The caret starts at the end and steps left past each character whose middle is right of the
  // pointer. With characters 10 wide, a click at 12 goes from 2 to 1, as 12 is under 15 but not
  // under 5.
  const auto middleOf = [this](int i) { return (label->OffsetOf(i) + label->OffsetOf(i + 1)) / 2; };
  while (caretIndex > 0 && offset < middleOf(caretIndex - 1)) --caretIndex;
  selectionAnchor = caretIndex;
}

std::u32string TextField::Selected() const {
  const int from = std::min(caretIndex, selectionAnchor);
  return DecodeUtf8(text).substr(from, std::abs(caretIndex - selectionAnchor));
}

void TextField::Insert(std::u32string typed) {
  std::u32string characters = DecodeUtf8(text);
  const int from = std::min(caretIndex, selectionAnchor);
  characters.erase(from, std::abs(caretIndex - selectionAnchor));
  // With a limit of 10 and 8 characters left, 5 typed ones give 2; a text already over the limit
  // takes none.
  const int count = Clamp(characterLimit - int(characters.size()), 0, int(typed.size()));
  Store(characters.insert(from, typed, 0, count), from + count);
}

// `to` may lie one outside the text, since Store clamps it. Store also drops the selection, so the
// anchor is saved and put back.
void TextField::MoveCaret(int to, bool select) {
  const int anchor = select ? selectionAnchor : kMaxInt;
  Store(DecodeUtf8(text), to);
  if (select) selectionAnchor = anchor;
}

void TextField::Edit(KeyCode key) {
  const bool shift = Held(KeyCode::LeftShift, KeyCode::RightShift);
  const bool control = Held(KeyCode::LeftControl, KeyCode::RightControl) ||
                       Held(KeyCode::LeftCommand, KeyCode::RightCommand);
  std::u32string characters = DecodeUtf8(text);
  const int length = int(characters.size());
  switch (key) {
    case KeyCode::Backspace:
      if (HasSelection()) return Insert({});
      // At the start there is nothing before the caret, and erasing at -1 would throw.
      if (caretIndex > 0) Store(characters.erase(caretIndex - 1, 1), caretIndex - 1);
      return;
    case KeyCode::Delete:
      if (HasSelection()) return Insert({});
      // At the end this erases nothing, which `erase` allows.
      return Store(characters.erase(caretIndex, 1), caretIndex);
    case KeyCode::LeftArrow:
      // Without shift, the caret leaves a selection at its near end.
      if (HasSelection() && !shift) return MoveCaret(std::min(caretIndex, selectionAnchor), false);
      return MoveCaret(caretIndex - 1, shift);
    case KeyCode::RightArrow:
      if (HasSelection() && !shift) return MoveCaret(std::max(caretIndex, selectionAnchor), false);
      return MoveCaret(caretIndex + 1, shift);
    case KeyCode::Home:
      return MoveCaret(0, shift);
    case KeyCode::End:
      return MoveCaret(length, shift);
    case KeyCode::A:
      // A plain letter is left to the typed text in Update.
      if (!control) return;
      Store(characters, length);
      selectionAnchor = 0;
      return Show();
    case KeyCode::C:
    case KeyCode::X:
      if (!control || !HasSelection()) return;
      Clipboard::SetText(EncodeUtf8(Selected()));
      if (key == KeyCode::X) Insert({});
      return;
    case KeyCode::V:
      if (control) Insert(Printable(Clipboard::Text()));
      return;
    case KeyCode::Escape:
      return SetFocus(false);
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
      // Focus goes first, so that a listener can take it again.
      SetFocus(false);
      return onSubmit(text);
    default:
      return;
  }
}

void TextField::Store(std::u32string characters, int newCaret) {
  caretIndex = Clamp(newCaret, 0, int(characters.size()));
  selectionAnchor = caretIndex;
  // Restarts the blink, so the caret is lit while it moves.
  lastEditTime = Time::UnscaledNow();
  const std::string before = std::exchange(text, EncodeUtf8(characters));
  Show();
  // Comes last, when text, caret and display agree; mere caret moves are not reported.
  if (text != before) onValueChanged(text);
}

void TextField::Show() {
  if (!label) return;
  label->SetText(text);
  if (placeholder) placeholder->SetEnabled(text.empty());
  const float offset = label->OffsetOf(caretIndex);
  const Ref<RectTransform> line = label->GetRectTransform();
  const float slide = hasFocus ? std::min(line->Size().x - kCaretMargin - offset, 0.0f) : 0;
  line->SetAnchoredPosition({slide, line->AnchoredPosition().y});
  if (selection) {
    const float from = label->OffsetOf(std::min(caretIndex, selectionAnchor));
    const float to = label->OffsetOf(std::max(caretIndex, selectionAnchor));
    selection->SetEnabled(hasFocus && HasSelection());
    const Ref<RectTransform> band = selection->GetRectTransform();
    band->SetAnchoredPosition({from, band->AnchoredPosition().y});
    band->SetSizeDelta({to - from, band->SizeDelta().y});
  }
  if (!caret) return;
  caret->SetEnabled(hasFocus &&
                    Repeat(Time::UnscaledNow() - lastEditTime, kBlinkSeconds) < kBlinkSeconds / 2);
  const Ref<RectTransform> mark = caret->GetRectTransform();
  mark->SetAnchoredPosition({offset, mark->AnchoredPosition().y});
}

}  // namespace engine
