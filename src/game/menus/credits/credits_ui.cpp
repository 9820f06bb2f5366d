/*
 * Builds the column of credits from its definition and scrolls it upwards, switching its blocks on
 * as they come into reach. OnGameAwake clones the templates, lists the blocks and puts them away;
 * Start resets the roll, and Update moves it, reveals blocks and raises the events for a filled
 * screen and for the end. Roll and Cancel are static and go through the one instance, so they do
 * nothing before it has awoken.
 */
#include "game/menus/credits/credits_ui.h"

#include "engine/canvas/layout/layout.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/text.h"
#include "engine/core/clone.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/gameflow/credits_def.h"
#include "game/render/canvas/ui_visibility.h"

namespace skerwind {

DECLARE(CreditsUI) {
  FIELDS(positionTransform, headerTransform, contentParent, creditsDef, companyTemplate,
         groupTemplate, subgroupTemplate);
}

namespace {

// The won game's screen rolls the credits by these.
[[maybe_unused]] const bool kCreditsHooked = [] {
  MenuHooks::rollCredits = &CreditsUI::Roll;
  MenuHooks::cancelCredits = &CreditsUI::Cancel;
  return true;
}();

}  // namespace

void CreditsUI::BuildContent() {
  if (!creditsDef || !contentParent) return;
  for (const CreditsGroupUI::Def& group : creditsDef->groups) {
    // A type that is neither company nor group takes the subgroup template, and a group whose
    // template is not set is left out.
    const Ref<CreditsGroupUI> example =
        group.type == CreditsGroupUI::Type::company ? companyTemplate
        : group.type == CreditsGroupUI::Type::group ? groupTemplate
                                                    : subgroupTemplate;
    if (!example) continue;
    const Ref<CreditsGroupUI> block = Instantiate(example, contentParent);
    block->sceneObject->SetActive(true);
    block->Setup(group);
  }
}

void CreditsUI::OnGameAwake() {
  instance = this;
  sceneObject->SetActive(true);
  // Has to come before the blocks are collected, so that the cloned ones are among them.
  BuildContent();
  childBlocks.clear();
  for (const Ref<RectTransform>& block : GetComponentsInChildren<RectTransform>()) {
    // The header is kept off the list, so it is neither put away here nor recoloured during the
    // roll.
    if (headerTransform && block->IsChildOf(headerTransform)) continue;
    childBlocks.push_back(block);
  }
  // Each block is woken once and put away, so that revealing it later only switches it on.
  for (auto block = childBlocks.rbegin(); block != childBlocks.rend(); ++block) {
    (*block)->sceneObject->SetActive(true);
    (*block)->sceneObject->SetActive(false);
  }
  sceneObject->SetActive(true);
  visibility = GetComponent<IUIVisibility>();
  if (visibility) visibility->SetVisible(false, true);
  sceneObject->SetActive(false);
}

void CreditsUI::Roll(TextAlign align, Color color) {
  if (instance) instance->Start(align, color);
}

// Hides the roll without raising onCreditsComplete, so listeners are not told of an early end.
void CreditsUI::Cancel() {
  if (instance && instance->visibility) instance->visibility->SetVisible(false);
}

void CreditsUI::Start(TextAlign align, Color textColor) {
  sceneObject->SetActive(true);
  if (const Ref<RectTransform> own = transform.As<RectTransform>()) Layout::RebuildNow(*own);
  // The same share places both the anchors and the pivot: 0 for left, 0.5 for centre and 1 for
  // right, so the column lines up with that part of its parent.
  float anchor = 0;
  switch (align) {
    case TextAlign::Left:
      textAnchor = Alignment::TopLeft;
      break;
    case TextAlign::Center:
      textAnchor = Alignment::Top;
      anchor = 0.5f;
      break;
    case TextAlign::Right:
      textAnchor = Alignment::TopRight;
      anchor = 1;
      break;
  }
  // The column is hidden while its state and position are reset and shown again at the end, so the
  // jump back is not seen.
  if (visibility) visibility->SetVisible(false, true);
  filledScreen = false;
  currentChildBlock = 0;
  position = 0;
  if (positionTransform) {
    // Horizontal values alone change; the vertical anchors and pivot stay as they were laid out.
    positionTransform->SetAnchors({anchor, positionTransform->AnchorMin().y},
                                  {anchor, positionTransform->AnchorMax().y});
    positionTransform->SetPivot({anchor, positionTransform->Pivot().y});
    positionTransform->SetAnchoredPosition({positionTransform->AnchoredPosition().x, 0});
  }
  color = textColor;
  if (visibility) visibility->SetVisible(true);
}

void CreditsUI::Update() {
  if (!positionTransform) return;
  position += scrollSpeed * Time::Delta();
  positionTransform->SetAnchoredPosition({positionTransform->AnchoredPosition().x, position});
  const Ref<RectTransform> own = transform.As<RectTransform>();
  if (!own) return;
  // Measured after the move, and in the same space as the top edge below, so that the two can be
  // compared.
  const Rect column = positionTransform->BoundsIn(nullptr);
  const float top = own->BoundsIn(nullptr).YMax();
  // While hidden the column still moves, but no block is revealed and no event raised; Start sets
  // the position back to 0.
  if (!visibility || !visibility->IsVisible()) return;
  // At most one block is revealed per update, in list order, once its top has passed the reveal
  // edge.
  if (currentChildBlock >= 0 && currentChildBlock < static_cast<int>(childBlocks.size())) {
    const Ref<RectTransform>& block = childBlocks[currentChildBlock];
    if (block && block->BoundsIn(nullptr).YMax() > kRevealEdge) {
      block->sceneObject->SetActive(true);
      // Colour and alignment are applied at this moment because they belong to the current roll
      // and can differ from the last one.
      if (const Ref<Text> text = block->GetComponent<Text>()) {
        text->SetColor(color);
        text->SetAlignment(textAnchor);
      }
      ++currentChildBlock;
    }
  }
  // The flag limits this event to once a roll, until Start clears it.
  if (!filledScreen && column.YMax() > kFillShare * top) {
    onCreditsFillScreen();
    filledScreen = true;
  }
  // The roll is over when the column's lower edge has risen past this object's top: with the top
  // at 1000, a lower edge at 1001 ends it.
  if (top < column.YMin()) {
    onCreditsComplete();
    // Once hidden, the visibility check above stops later updates from raising the completion
    // again.
    visibility->SetVisible(false, true);
  }
}

}  // namespace skerwind
