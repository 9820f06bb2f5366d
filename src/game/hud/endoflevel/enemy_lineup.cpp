/*
 * Builds two rows of raider icons that share an index for each kind, and plays the end-of-level
 * sequence on the second. The intro row notes during island setup which kinds are present and
 * which were already seen, then counts deaths while the level runs. The card's row reads those
 * notes by index, first in Prepare and again in EndOfLevelRoutine. Island setup must therefore
 * come before Prepare, or the card shows no icons, and Prepare before the routine, which walks
 * only the icons left active.
 */
#include "game/hud/endoflevel/enemy_lineup.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content.h"
#include "engine/core/clone.h"
#include "engine/core/scene_object.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state_object_references.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/records/int_string_cache.h"
#include "game/gameflow/island/island.h"
#include "game/hud/endoflevel/unscaled_wait.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "game/render/canvas/headshot_image.h"
#include "game/squads/raiders/viking_agent.h"
#include "game/squads/raiders/viking_reference.h"
#include "game/units/agent.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/InGame/EnemyFaceTurn"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/EnemyFaceDeath"}};
}  // namespace

namespace skerwind {

DECLARE(EnemyLineupIcon) {}
DECLARE(EnemyLineupIntro) { FIELDS(introAgentExample); }
DECLARE(EnemyLineup) { FIELDS(outroAgentExample); }

namespace {

const SoundEventReference kRevealAudio{"UI/InGame/EnemyFaceTurn"};
const SoundEventReference kDropAudio{"UI/InGame/EnemyFaceDeath"};
constexpr std::string_view kReveal = "Reveal";
constexpr std::string_view kSeen = "Seen";
constexpr std::string_view kUnseen = "Unseen";
constexpr std::string_view kDrop = "Drop";
constexpr std::string_view kBlood = "Blood";

void SetActive(const Ref<Component>& component, bool active) {
  if (component) component->sceneObject->SetActive(active);
}

// An icon without an animator is left as it is; the icon itself must not be null.
void Play(const Ref<AgentInfo>& icon, std::string_view state) {
  if (const Ref<Animator> animator = icon->GetComponent<Animator>()) animator->Play(state);
}

bool IsOn(const Ref<AgentInfo>& icon) { return icon && icon->sceneObject->IsActiveSelf(); }

}  // namespace

// One frame passes before the first test, so a state started just before the call is not judged in
// that same frame. The wait also ends if the animator goes away.
Routine<> WaitForAnimation(Ref<Animator> animator) {
  co_yield NextFrame{};
  while (animator && animator->NormalizedTime() < 1) co_yield NextFrame{};
}

std::vector<Ref<AgentInfo>> MakeRaiderIcons(Ref<AgentInfo> example) {
  std::vector<Ref<AgentInfo>> icons;
  // Without a template the row is empty, and the loops over it do nothing.
  if (!example) return icons;
  // The registry holds the kinds' objects, in the order in which their names were first used.
  std::vector<Ref<VikingReference>> kinds;
  LevelStateObjectReferences::AppendMatches(LevelStateObjectReferences::GetRegisteredObjects(),
                                            kinds);
  for (const Ref<VikingReference>& kind : kinds) {
    const Ref<AgentInfo> icon = Instantiate(example, example->transform->Parent());
    icon->vikingReference = kind;
    if (icon->image) {
      icon->image->sprite(kind->sprite2);
      // Big raiders stand out a little in the row, small ones shrink a little.
      const Ref<Agent> agent = kind->agent();
      // Only half of the raider's size difference is kept: scale 2 gives 1.5, scale 0.6 gives 0.8,
      // and a kind without an agent stays at 1.
      const float scale = (agent ? agent->Scale() : 1.0f) * 0.5f + 0.5f;
      icon->image->transform->SetLocalScale(Vec3(scale));
    }
    icons.push_back(icon);
  }
  example->sceneObject->SetActive(false);
  return icons;
}

// wasSeen is frozen at island setup while seen() is read now, so this turns true once the kind is
// met during the level.
bool EnemyLineupIntro::VikingInfo::Revealed() const {
  return !wasSeen && vikingReference && vikingReference->seen();
}

// Runs on every island setup; the flag keeps later ones from cloning the icons and subscribing to
// deaths again.
void EnemyLineupIntro::MaybeInitialize() {
  if (initialized) return;
  initialized = true;
  instance = this;
  VikingAgent::onAnyFinalDeath.Add(this, &EnemyLineupIntro::CountKill);
  vikingInfoList.reserve(8);
  for (const Ref<AgentInfo>& icon : MakeRaiderIcons(introAgentExample))
    vikingInfoList.push_back({.intro = icon, .vikingReference = icon->vikingReference});
}

void EnemyLineupIntro::CountKill(Ref<VikingReference> kind) {
  if (instance) instance->RegisterKill(kind);
}

void EnemyLineupIntro::OnSetup(Ref<Island> island) {
  MaybeInitialize();
  const Ref<LevelNode> node = island ? island->levelNode : Ref<LevelNode>();
  for (VikingInfo& info : vikingInfoList) {
    info.kills = 0;
    // Without an island or node no kind is present, so every icon is hidden. An absent kind keeps
    // its old wasSeen, which does no harm because the card hides it through onIsland.
    const bool present =
        node && std::ranges::find(node->enemies, info.vikingReference) != node->enemies.end();
    info.onIsland = present;
    if (!present) {
      SetActive(info.intro, false);
      continue;
    }
    // On the start node the icon stays hidden, but the record is still filled, so the card can
    // show the kind.
    SetActive(info.intro, !node->IsStart());
    info.wasSeen = info.vikingReference->seen();
    SetActive(info.intro->image, info.wasSeen);
    SetActive(info.intro->unseenImage, !info.wasSeen);
  }
}

// A kind that has no entry in the row is ignored.
void EnemyLineupIntro::RegisterKill(Ref<VikingReference> kind) {
  for (VikingInfo& info : vikingInfoList)
    if (info.vikingReference == kind) ++info.kills;
}

void EnemyLineup::MaybeInitialize() {
  if (initialized) return;
  initialized = true;
  vikingInfoList.reserve(8);
  vikingInfoList = MakeRaiderIcons(outroAgentExample);
}

void EnemyLineup::Prepare() {
  MaybeInitialize();
  const Ref<EnemyLineupIntro> intro = EnemyLineupIntro::Instance();
  for (size_t i = 0; i < vikingInfoList.size(); ++i) {
    const Ref<AgentInfo>& icon = vikingInfoList[i];
    // If the intro is missing or its row is shorter, the entry counts as absent and its icon is
    // hidden.
    const EnemyLineupIntro::VikingInfo* info =
        intro && i < intro->Infos().size() ? &intro->Infos()[i] : nullptr;
    if (!info || !info->onIsland) {
      SetActive(icon, false);
      continue;
    }
    SetActive(icon, true);
    if (icon->text) icon->text->SetText(IntStringCache::GetClean(info->kills));
    // Starts from the state at setup, so a kind first met on this level begins unseen and has
    // something to reveal.
    Play(icon, info->wasSeen ? kSeen : kUnseen);
    DressBlood(*icon);
  }
}

void EnemyLineup::DressBlood(const AgentInfo& icon) {
  const Ref<Transform> blood = icon.transform->Find(kBlood);
  if (!blood) return;
  blood->SetRotation(AngleAxis(Random::Range(0.0f, 360.0f), Vec3(0, 0, 1)));
  const int count = blood->ChildCount();
  const bool show = Profile::userSettings && Profile::userSettings->ShowBlood();
  // At most one splash is on: with three children and 1 chosen, only child 1 shows. The value -1
  // matches no child, so blood that is disabled or has no children shows nothing.
  const int chosen = show && count > 0 ? Random::Range(0, count) : -1;
  for (int i = 0; i < count; ++i) blood->Child(i)->sceneObject->SetActive(i == chosen);
}

// Each active icon takes one step, or two if it has a reveal. One known and one newly met kind
// take 0.3 + 0.6 + 1.2 = 2.1 seconds.
Routine<> EnemyLineup::EndOfLevelRoutine() {
  co_await WaitUnscaled(kLeadSeconds);
  const Ref<EnemyLineupIntro> intro = EnemyLineupIntro::Instance();
  for (size_t i = 0; i < vikingInfoList.size(); ++i) {
    const Ref<AgentInfo> icon = vikingInfoList[i];
    // Hidden icons cost no time, but i still counts them, which keeps it in line with the intro's
    // records.
    if (!IsOn(icon)) continue;
    if (intro && i < intro->Infos().size() && intro->Infos()[i].Revealed()) {
      Play(icon, kReveal);
      SoundWrapper::PostEvent(kRevealAudio);
      co_await WaitUnscaled(kStepSeconds);
    }
    Play(icon, kDrop);
    SoundWrapper::PostEvent(kDropAudio);
    co_await WaitUnscaled(kStepSeconds);
  }
  co_yield NextFrame{};
}

}  // namespace skerwind
