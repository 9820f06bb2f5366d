/*
 * Fills one credits block from its definition: a translation term wins over a plain title, and a
 * missing title or empty names hide their own text object.
 */
#include "game/gameflow/credits_def.h"

#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/core/scene_object.h"

namespace skerwind {

DECLARE(CreditsGroupUI) { FIELDS(type, titleText, namesText); }
DECLARE(CreditsDef) { FIELDS(groups); }

void CreditsGroupUI::Setup(const Def& def) {
  const Ref<Text> title = titleText ? titleText->GetComponent<Text>() : Ref<Text>();
  if (titleText && !def.titleTerm.empty()) {
    titleText->SetTerm(def.titleTerm);
  } else if (def.titleUntranslated.empty()) {
    if (titleText) titleText->sceneObject->SetActive(false);
  } else if (title) {
    // The localizer goes off first, so that it does not write over the plain title.
    if (titleText) titleText->SetEnabled(false);
    title->SetText(def.titleUntranslated);
  }
  // Comes after the branches, so that the object's name follows the text just set.
  if (title) sceneObject->SetName(std::string(title->GetText()));
  if (!namesText) return;
  if (def.names.empty()) {
    namesText->sceneObject->SetActive(false);
  } else {
    namesText->SetText(def.names);
  }
}

}  // namespace skerwind
