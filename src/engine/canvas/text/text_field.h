#pragma once

#include <string>

#include "engine/canvas/canvas_element.h"
#include "engine/canvas/events/pointer_event.h"

namespace engine {

class Graphic;
class Text;

/// One line that the player types. It takes the keyboard when it is switched on or pressed, and
/// gives it back on Return or Escape. `label` is a left-aligned text that does not wrap and that
/// fills a parent with a `RectMask`; it slides to keep the caret in view.
class TextField : public CanvasElement, public IPointerDownHandler {
 public:
  REFLECT(TextField, CanvasElement);

  const std::string& GetText() const { return text; }
  /// Leaves out control characters and what is beyond the limit.
  void SetText(std::string_view value);

  bool HasFocus() const { return hasFocus; }
  void SetFocus(bool focus);

  void OnEnable() override { SetFocus(true); }
  void OnDisable() override { SetFocus(false); }
  void Update() override;
  void OnPointerDown(PointerEvent& event) override;

  Ref<Text> label;
  Ref<Graphic> placeholder;  ///< Optional. Shown while the text is empty.
  Ref<Graphic> caret;        ///< Optional. A child of the label, anchored to its left edge.
  int characterLimit = 64;

  Event<std::string> onValueChanged;
  Event<std::string> onSubmit;

 private:
  void Edit(KeyCode key);
  void Store(std::u32string characters, int newCaret);
  void Show();

  std::string text;
  int caretIndex = 0;
  bool hasFocus = false;
  float lastEditTime = 0;
};

}  // namespace engine
