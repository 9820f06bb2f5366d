/*
 * Passes text to the functions given to `UseSystem`, or keeps it in `own` while they are null;
 * switching carries no text across.
 */
#include "engine/input/clipboard.h"

namespace engine::Clipboard {
namespace {

std::string own;
std::string (*systemGet)() = nullptr;
void (*systemSet)(std::string_view) = nullptr;

}  // namespace

std::string Text() { return systemGet ? systemGet() : own; }

void SetText(std::string_view text) {
  if (systemSet) {
    systemSet(text);
  } else {
    own = text;
  }
}

void UseSystem(std::string (*get)(), void (*set)(std::string_view)) {
  systemGet = get;
  systemSet = set;
}

}  // namespace engine::Clipboard
