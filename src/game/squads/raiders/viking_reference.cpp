/*
 * Ties a kind of raider to its template, its hidden copy and the campaign save. On game awake the
 * object is registered for level records; on start it makes one copy of the template and takes the
 * portrait from it. Saw and seen look up the current campaign's save on each call, and do nothing
 * or answer false when there is none.
 */
#include "game/squads/raiders/viking_reference.h"

#include "engine/content/content.h"
#include "engine/core/clone.h"
#include "engine/gfx/sprite.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/level_state_object_references.h"
#include "game/profile/records/campaign_save.h"
#include "game/render/units/sprite_animator.h"
#include "game/units/agent.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Mus/VikingSwordWave"},
    {engine::RequireContent::Kind::Sound, "Mus/VikingSwordSting"}};
}  // namespace

namespace skerwind {
namespace {

// Null without a manager or a campaign, so callers test the result before use.
CampaignSave* CurrentSave() {
  const Ref<CampaignManager> manager = CampaignManager::Instance();
  const Ref<Campaign> campaign = manager ? manager->GetCampaign() : Ref<Campaign>();
  return campaign ? campaign->CampaignSave().get() : nullptr;
}

}  // namespace

DECLARE(VikingReference) { FIELDS(viking, type, bounty, sprite2, approachAudioId, arriveAudioId); }

std::vector<LevelObjectReference> VikingReference::GetAssignments() {
  return {{key, *sceneObject}};
}

void VikingReference::OnGameAwake() { LevelStateObjectReferences::AddToDict(sceneObject); }

void VikingReference::OnStart() {
  // A copy that exists is kept, so a repeated start adds no second container and does not replace
  // what agent() hands out.
  if (!viking || vikingClone) return;
  const Ref<SceneObject> container = SceneObject::Create("Container", transform);
  // This has to come before Instantiate: under an active parent the copy could begin to run.
  container->SetActive(false);
  vikingClone = Instantiate(viking, container->transform);
  vikingClone->UpdateVisuals();
  // The kind's headshot for the line-ups and the map.
  if (const Ref<SpriteAnimator> animator =
          vikingClone->GetComponentInChildren<SpriteAnimator>(Inactive::Include))
    sprite2 = animator->sprite2;
}

void VikingReference::Saw() const {
  if (CampaignSave* save = CurrentSave()) save->Saw(type);
}

bool VikingReference::seen() const {
  const CampaignSave* save = CurrentSave();
  return save && save->HasEverSeen(type);
}

}  // namespace skerwind
