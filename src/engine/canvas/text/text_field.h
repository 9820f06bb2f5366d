#pragma once

#include <string>

#include "engine/canvas/canvas_element.h"
#include "engine/canvas/events/pointer_event.h"

namespace engine {

class Graphic;
class Text;

/// One line that the player types. It takes the keyboard when it is switched on or pressed, and
/// gives it back on Return or Escape. Taking the keyboard selects the text it holds, so that typing
/// replaces it; a press then puts the caret where it lands. `label` is a left-aligned text that
/// does not wrap and that fills a parent with a `RectMask`; it slides to keep the caret in view.
/// Shift with the arrows, Home and End selects, as Ctrl+A selects everything; typing replaces the
/// selection, and Ctrl+C, Ctrl+X and Ctrl+V copy, cut and paste through the clipboard.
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
  /// Optional. A child of the label, anchored to its left edge, stretched over the selection.
  Ref<Graphic> selection;
  int characterLimit = 64;

  Event<std::string> onValueChanged;
  Event<std::string> onSubmit;

 private:
  void Edit(KeyCode key);
  /// The selection's characters give way to `typed`, as far as the limit allows.
  void Insert(std::u32string typed);
  /// Moves the caret; with `select`, the selection's other end stays where it was.
  void MoveCaret(int to, bool select);
  bool HasSelection() const { return selectionAnchor != caretIndex; }
  std::u32string Selected() const;
  /// Leaves the selection empty, at the caret.
  void Store(std::u32string characters, int newCaret);
  void Show();

  std::string text;
  int caretIndex = 0;
  int selectionAnchor = 0;  ///< The selection runs from here to the caret.
  bool hasFocus = false;
  float lastEditTime = 0;
};

}  // namespace engine
