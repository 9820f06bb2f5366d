#include "engine/canvas/text/text_field.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/text/text.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_player.h"
#include "engine/text/utf8.h"

namespace engine {
namespace {

constexpr float kBlinkSeconds = 1;
constexpr float kCaretMargin = 4;

std::u32string Printable(std::string_view text) {
  std::u32string characters = DecodeUtf8(text);
  std::erase_if(characters, [](char32_t c) { return c < ' ' || c == U'\x7F'; });
  return characters;
}

}  // namespace

DECLARE(TextField) {
  FIELDS(text, label, placeholder, caret, characterLimit, onValueChanged, onSubmit);
}

void TextField::SetText(std::string_view value) {
  Store(Printable(value).substr(0, characterLimit), characterLimit);
}

void TextField::SetFocus(bool focus) {
  if (std::exchange(hasFocus, focus) != focus) InputPlayer::Get().isTyping = focus;
  Store(DecodeUtf8(text), kMaxInt);
}

void TextField::Update() {
  if (!hasFocus) return;
  for (const KeyCode key : Input::TypedKeys()) Edit(key);
  if (const std::u32string typed = Printable(Input::TypedText()); !typed.empty()) {
    std::u32string characters = DecodeUtf8(text);
    const int count = Clamp(characterLimit - int(characters.size()), 0, int(typed.size()));
    Store(characters.insert(caretIndex, typed, 0, count), caretIndex + count);
  }
  Show();
}

void TextField::OnPointerDown(PointerEvent& event) {
  SetFocus(true);
  const std::optional<Vec2> point = ScreenToLocal(*label->transform, event.position);
  if (!point) return;
  const float offset = point->x - label->GetRect().XMin();
  const auto middleOf = [this](int i) { return (label->OffsetOf(i) + label->OffsetOf(i + 1)) / 2; };
  while (caretIndex > 0 && offset < middleOf(caretIndex - 1)) --caretIndex;
}

void TextField::Edit(KeyCode key) {
  std::u32string characters = DecodeUtf8(text);
  switch (key) {
    case KeyCode::Backspace:
      if (caretIndex > 0) Store(characters.erase(caretIndex - 1, 1), caretIndex - 1);
      return;
    case KeyCode::Delete:
      return Store(characters.erase(caretIndex, 1), caretIndex);
    case KeyCode::LeftArrow:
      return Store(characters, caretIndex - 1);
    case KeyCode::RightArrow:
      return Store(characters, caretIndex + 1);
    case KeyCode::Home:
      return Store(characters, 0);
    case KeyCode::End:
      return Store(characters, kMaxInt);
    case KeyCode::Escape:
      return SetFocus(false);
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
      SetFocus(false);
      return onSubmit(text);
    default:
      return;
  }
}

void TextField::Store(std::u32string characters, int newCaret) {
  caretIndex = Clamp(newCaret, 0, int(characters.size()));
  lastEditTime = Time::UnscaledNow();
  const std::string before = std::exchange(text, EncodeUtf8(characters));
  Show();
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
  if (!caret) return;
  caret->SetEnabled(hasFocus &&
                    Repeat(Time::UnscaledNow() - lastEditTime, kBlinkSeconds) < kBlinkSeconds / 2);
  const Ref<RectTransform> mark = caret->GetRectTransform();
  mark->SetAnchoredPosition({offset, mark->AnchoredPosition().y});
}

}  // namespace engine
