/*
 * Turns the selection and hover fades of the player's squad into shader values on one unit.
 * `Setup` sorts the unit's renderers into plain meshes and batched sprites, then subscribes to the
 * fades; each value a fade reports goes through `WriteAll` to both lists. Destruction takes the
 * subscriptions off again. A unit without a player squad gets its lists but no subscriptions.
 */
#include "game/units/agent_selected.h"

#include <algorithm>

#include "engine/gfx/mesh_renderer.h"
#include "game/foundation/animators/animated_state.h"
#include "game/heroes/hero_definition.h"
#include "game/render/units/batched_sprite.h"
#include "game/squads/player/english_squad.h"
#include "game/units/agent.h"

namespace skerwind {

DECLARE(AgentSelected) {}

namespace {

const PropertyId kSelectionColor("_SelectionColor");
const PropertyId kHover("_Hover");

Ref<EnglishSquad> PlayerSquadOf(AgentSelected& selected) { return selected.enSquad(); }

}  // namespace

void AgentSelected::Setup() {
  mrs = GetComponentsInChildren<MeshRenderer>(Inactive::Include);
  // Walked backwards, so that an erase shifts only entries already looked at.
  for (int i = static_cast<int>(mrs.size()) - 1; i >= 0; --i) {
    const Ref<Transform> parent = mrs[i]->transform->Parent();
    const Ref<BatchedSprite> sprite = parent ? parent->GetComponent<BatchedSprite>() : nullptr;
    if (!sprite) continue;
    // A sprite's quad and its reflection hang below it, and the sprite writes both of them.
    if (std::ranges::find(bs, sprite) == bs.end()) bs.push_back(sprite);
    // Dropped even when its sprite is already listed, so that no renderer is written both directly
    // and through its sprite.
    mrs.erase(mrs.begin() + i);
  }
  const Ref<EnglishSquad> squad = PlayerSquadOf(*this);
  if (!squad) return;
  if (squad->selectedState) {
    squad->selectedState->anim->Subscribe(
        Action<float>(this, [this](float f) { UpdateSelection(f); }));
  }
  if (squad->hoverState) {
    squad->hoverState->anim->Subscribe(Action<float>(this, [this](float h) { UpdateHover(h); }));
  }
}

void AgentSelected::WriteAll(PropertyId id, Vec4 value) {
  for (const Ref<MeshRenderer>& renderer : mrs) {
    // The list is gathered once in `Setup`, so a renderer that has gone since is skipped.
    if (renderer) renderer->properties.SetVector(id, value);
  }
  for (const Ref<BatchedSprite>& sprite : bs) {
    if (sprite) sprite->SetBlockVector(id, value);
  }
}

void AgentSelected::UpdateSelection(float f) {
  const Ref<EnglishSquad> squad = PlayerSquadOf(*this);
  Color color(0, 0, 0, 0);
  // Without a hero the colour stays transparent black at any `f`; with one, an `f` of 0.5 sends
  // the hero's colour at alpha 0.5.
  if (f != 0 && squad && squad->hero) {
    color = squad->hero->GetColor();
    color.a = f;
  }
  WriteAll(kSelectionColor, color.ToVec4());
}

void AgentSelected::UpdateHover(float h) { WriteAll(kHover, Vec4(h, 0, 0, 0)); }

void AgentSelected::OnDestroy() {
  // The handlers are owned by this component, so the squad's fades skip it once it is gone.
  const Ref<EnglishSquad> squad = PlayerSquadOf(*this);
  if (!squad) return;
  if (squad->selectedState && squad->selectedState->anim)
    squad->selectedState->anim->setFunc.RemoveAllOf(this);
  if (squad->hoverState && squad->hoverState->anim)
    squad->hoverState->anim->setFunc.RemoveAllOf(this);
}

}  // namespace skerwind
