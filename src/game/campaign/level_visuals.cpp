#include "game/campaign/level_visuals.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/campaign/campaign.h"
#include "game/campaign/level_node_enemy.h"
#include "game/campaign/level_state.h"
#include "game/campaigngen/level_spawner.h"
#include "game/campaigngen/level_sprite_baker.h"
#include "game/foundation/animators/anim_rules.h"
#include "game/foundation/animators/animated_state.h"
#include "game/gameflow/village/house_state.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/look/mono_hero.h"
#include "game/islandgen/pipeline/island_proxy.h"
#include "game/render/canvas/distance_field_settings.h"

namespace skerwind {

DECLARE(LevelVisuals) {
  FIELDS(nameLocalize, mapImage, houseExample, bannerGraphic, start, end, metaItem, metaTrait,
         decors, itemCanvasGroup, heroCanvasGroup, housesCanvasGroup, enemyCanvasGroup,
         checkpointCanvasGroup, checkpoint0, checkpoint1, referenceWidth, intactColor, savedColor,
         pillagedColor, frontierColor);
}
DECLARE(LevelTransform) { FIELDS(offset, scaling); }
DECLARE(LevelLoading) { FIELDS(angle); }

namespace {

// A node's rectangle is the island's square of ten units a module, turned 45 degrees.
constexpr float kNodeUnitsPerModule = 10 * 1.4142135f;
// The thumbnail and the name while the level cannot be played, against when it can.
constexpr Vec3 kUnavailableScale{0.9f, 0.9f, 1};
constexpr float kUnavailableNameAlpha = 0.5f;
constexpr float kAvailableNameAlpha = 0.7f;
// How far the name rises towards an island that the player is urged to play, in canvas units.
constexpr float kEncouragedRise = 22;
// The checkpoint rings: the inner one's cut and the outer one's, idle and current.
constexpr float kRingIdleFraction = 0.55f;
constexpr float kInnerCurrentFraction = 0.6f;
constexpr float kOuterCurrentFraction = 0.4f;
constexpr float kRingCurrentAlpha = 0.9f;
constexpr float kRingSmall = 0.95f;
constexpr float kRingLarge = 1.02f;

// A pillaged house is drawn hollow.
constexpr float kPillagedFill = 0.6f;

// The animator's parameters.
constexpr std::string_view kPlayable = "Playable";
constexpr std::string_view kWon = "Won";
constexpr std::pair<std::string_view, Shared<AnimatedState> LevelNode::*> kNodeParameters[] = {
    {"Unlocked", &LevelNode::unlocked},
    {"Frontier", &LevelNode::behindFrontier},
    {"Played", &LevelNode::played},
    {"Encouraged", &LevelNode::encouraged},
    {"Available", &LevelNode::available}};

Vec3 Scaled(Vec3 v, float factor) { return {v.x * factor, v.y * factor, v.z}; }

bool IsOn(const Shared<AnimatedState>& state) { return state && state->IsActive(); }

}  // namespace

float LevelVisuals::scaling() const {
  const Ref<LevelNode> level = Manager();
  return level ? static_cast<float>(level->Width()) / referenceWidth : 1;
}

void LevelVisuals::OnLevelSetup(LevelNode& level) {
  node = Ref<LevelNode>(&level);
  const Shared<AgentState>& root = level.RootState();
  spriteState = AnimatedState::Create("HasSprite", root, {}, LerpTowards(14, 0.2f));
  cloudState = AnimatedState::Create("CloudState", root, {}, LerpTowards(6, 0.1f));
  hoverState = AnimatedState::Create("HoverState", root);
  SetupAnimator(level);
  // Sized in place, before the parts move into the layers.
  for (const Ref<LevelTransform>& part : GetComponentsInChildren<LevelTransform>(Inactive::Include))
    part->Apply(scaling());
  SetupName(level);
  if (const Ref<RectTransform> rect = transform.As<RectTransform>()) {
    const float side = static_cast<float>(level.Width()) * kNodeUnitsPerModule;
    rect->SetSizeDelta(Vec2(side, side));
  }
  if (bannerGraphic && level.HasHero()) SetupBanner(level);
  SetupThumbnail(level);
  if (houseExample) houses.Init(houseExample);
  SetupHouses();
  if (level.islandProxy) {
    level.islandProxy->onStateChanged.Add(this, [this](IslandProxy::State state) {
      if (state != IslandProxy::State::Ready) return;
      spriteState->SetActive(true);
      SetupHouses();
    });
  }
  SetupEnemies(level);
  if (start) start->SetActive(level.IsStart());
  if (end) end->SetActive(level.IsEnd());

  // Out of the clouds once the node may be seen and has its picture.
  const Action<bool> reveal(this, [this](bool) {
    cloudState->SetActive(node && node->visible && node->visible->IsActive() &&
                          spriteState->IsActive());
  });
  spriteState->Subscribe(reveal);
  if (level.visible) level.visible->Subscribe(reveal);
  SetUIState(UIInteractable::State::None);

  SetupLayers(level);
  BindValues(level);
  // The node itself comes out of the clouds with its parts: from then on its states animate.
  FollowClouds(sceneObject);
  if (enemyCanvasGroup) FollowClouds(enemyCanvasGroup->sceneObject);
  if (housesCanvasGroup) FollowClouds(housesCanvasGroup->sceneObject);
  if (mapImage) FollowClouds(mapImage->sceneObject);
  if (nameObject) FollowClouds(nameObject->sceneObject);
  SetupDecors(level);

  const Ref<LevelSpawner> spawner =
      level.GetCampaign() ? level.GetCampaign()->levelSpawner : Ref<LevelSpawner>();
  if (itemCanvasGroup) {
    if (level.HasItem()) {
      SetupMarker(AnimatedState::Create("Item", root, {.active = ShouldShowItem()}),
                  itemCanvasGroup, spawner ? spawner->itemContainer : Ref<Transform>(),
                  &LevelVisuals::ShouldShowItem);
      if (metaItem) metaItem->SetActive(level.LevelStateRecord()->metaReward);
    } else {
      Destroy(itemCanvasGroup->sceneObject);
    }
  }
  if (heroCanvasGroup) {
    if (level.HasHero()) {
      SetupMarker(AnimatedState::Create("Hero", root, {.active = ShouldShowHero()}),
                  heroCanvasGroup, spawner ? spawner->bannerContainer : Ref<Transform>(),
                  &LevelVisuals::ShouldShowHero);
      if (metaTrait) metaTrait->SetActive(level.LevelStateRecord()->metaReward);
    } else {
      Destroy(heroCanvasGroup->sceneObject);
    }
  }
  if (checkpointCanvasGroup) {
    if (level.LevelStateRecord()->checkpointState != LevelState::CheckpointState::None) {
      SetupCheckpoint(level);
    } else {
      Destroy(checkpointCanvasGroup->sceneObject);
    }
  }
  hoverState->OnUpdate.Add(this, &LevelVisuals::UpdatePlayable);
}

void LevelVisuals::SetupBanner(const LevelNode& level) {
  const std::shared_ptr<HeroDefinition> hero = level.GetHeroDefinition();
  if (!hero) return;
  // The hero's flag as drawn for a marker, pale so that the hero's colour shows.
  if (hero->monoHero)
    if (const Ref<Sprite> flag = hero->monoHero->mapFlag()) bannerGraphic->SetSprite(flag);
  bannerGraphic->SetColor(hero->GetColor());
}

void LevelVisuals::SetupAnimator(LevelNode& level) {
  animator = GetComponent<Animator>();
  if (!animator) return;
  for (const auto& [parameter, state] : kNodeParameters)
    if (level.*state) (level.*state)->Subscribe(animator, parameter);
  hoverState->Subscribe(animator, "Hover");
  const Ref<Animator> won = animator;
  level.onWon.Add(this, [won] {
    if (won) won->SetTrigger(kWon);
  });
}

void LevelVisuals::UpdatePlayable() {
  if (!animator || !node) return;
  const Ref<Campaign> campaign = node->GetCampaign();
  const float heroes = campaign && campaign->heroesAvaliable ? campaign->heroesAvaliable->value : 0;
  const float available = node->available ? node->available->value : 0;
  const float current = currentCheckpoint ? currentCheckpoint->value : 0;
  animator->SetFloat(kPlayable, std::max(heroes * available, current));
}

void LevelVisuals::SetupHouses() {
  if (!node || !node->LevelStateRecord()->hasSprite || !houses.IsInitialized()) return;
  Guarded("the house icons of a level", [&] {
    houses.ReturnAll();
    const std::optional<std::vector<HouseState>>& states = node->LevelStateRecord()->houses;
    if (states)
      for (const HouseState& house : *states) houses.GetInstance()->Setup(*node, house);
    UpdateHouses();
    // Added again at each call, so a rebuilt island recolours its houses more than once.
    for (const Shared<AnimatedState>* state : {&node->behindFrontier, &node->played})
      if (*state) (*state)->OnActivate.Add(this, &LevelVisuals::UpdateHouses);
  });
}

void LevelVisuals::UpdateHouses() {
  if (!node || !node->LevelStateRecord()->hasSprite) return;
  const std::optional<std::vector<HouseState>>& states = node->LevelStateRecord()->houses;
  if (!states) return;
  const bool behind = node->IsBehindFrontier();
  const std::vector<Ref<LevelNodeHouse>>& icons = houses.InUse();
  for (size_t i = 0; i < icons.size() && i < states->size(); ++i) {
    if (!icons[i]) continue;
    switch ((*states)[i].condition) {
      case HouseState::Condition::Saved:
        icons[i]->SetColor(behind ? frontierColor : savedColor, true, 1);
        break;
      case HouseState::Condition::Pillaged:
        icons[i]->SetColor(pillagedColor, false, kPillagedFill);
        break;
      case HouseState::Condition::Intact:
        if (behind) {
          icons[i]->SetColor(pillagedColor, false, kPillagedFill);
        } else {
          icons[i]->SetColor(intactColor, true, 1);
        }
        break;
    }
  }
}

void LevelVisuals::SetupEnemies(LevelNode& level) {
  const Ref<LevelNodeEnemy> example = GetComponentInChildren<LevelNodeEnemy>(Inactive::Include);
  if (!example) return;
  const Ref<Transform> parent = example->transform->Parent();
  for (const Ref<VikingReference>& kind : level.enemies) {
    const Ref<LevelNodeEnemy> copy = Instantiate(example, parent);
    enemyVisuals.push_back(copy->Setup(kind));
  }
  LayOutEnemies();
  UpdateEnemies();
  Destroy(example->sceneObject);
}

void LevelVisuals::LayOutEnemies() {
  const int n = static_cast<int>(enemyVisuals.size());
  const int h = n / 2;
  const float start = n % 2 == 1 ? enemyVisuals[h]->width * 0.5f + kRaiderOddGap : kRaiderEvenStart;
  for (const int side : {-1, 1}) {
    float u = start;
    for (int j = 0; j < h; ++j) {
      const int k = side < 0 ? h - 1 - j : h + n % 2 + j;
      u += enemyVisuals[k]->width * kRaiderStep;
      enemyVisuals[k]->transform->SetLocalPosition(
          {u * static_cast<float>(side), kRaiderRise - u, 0});
      u += enemyVisuals[k]->width * kRaiderStep;
    }
  }
}

bool LevelVisuals::UpdateEnemies() {
  bool changed = false;
  for (const Ref<LevelNodeEnemy>& enemy : enemyVisuals)
    if (enemy) changed |= enemy->UpdateVisual();
  return changed && node && IsOn(node->encouraged);
}

void LevelVisuals::SetupName(LevelNode& level) {
  if (!nameLocalize) return;
  nameLocalize->SetTerm(level.LevelStateRecord()->nameTerm);
  // The name takes no pointer and has no physics shape: the island's clicks come through its proxy,
  // and a shape would stand among the islands' own in the physics world that battles use.
  nameObject = nameLocalize->transform;
  const Ref<Text> text = nameLocalize->GetComponent<Text>();
  if (text && level.IsStartOrEnd())
    text->SetMaxSize(text->MaxSize() * kEndNameGrowth / kEndNameShrink);
}

void LevelVisuals::SetupThumbnail(LevelNode& level) {
  const Ref<Campaign> campaign = level.GetCampaign();
  if (mapImage && campaign && campaign->levelSpriteBaker) {
    mapImage->SetSprite(campaign->levelSpriteBaker->GetSprite(*level.LevelStateRecord()));
    mapImage->SetNativeSize();
  }
  if (level.LevelStateRecord()->hasSprite) spriteState->SetActive(true);
}

void LevelVisuals::SetupLayers(LevelNode& level) {
  const Ref<Campaign> campaign = level.GetCampaign();
  const Ref<LevelSpawner> spawner = campaign ? campaign->levelSpawner : Ref<LevelSpawner>();
  if (!spawner) return;
  if (nameObject && spawner->nameContainer) nameObject->SetParent(spawner->nameContainer);
  if (enemyCanvasGroup && spawner->enemyContainer)
    enemyCanvasGroup->transform->SetParent(spawner->enemyContainer);
  if (housesCanvasGroup && spawner->houseContainer)
    housesCanvasGroup->transform->SetParent(spawner->houseContainer);
  if (mapImage && spawner->mapContainer) mapImage->transform->SetParent(spawner->mapContainer);
}

void LevelVisuals::BindValues(LevelNode& level) {
  // The picture and the houses, moved into layers a map unit to each unit, draw at the node's own
  // scale, which turns its units into map units.
  const Vec3 ownScale = transform->LocalScale();
  const Ref<Text> nameText = nameLocalize ? nameLocalize->GetComponent<Text>() : Ref<Text>();
  if (level.available) {
    level.available->anim->Subscribe(
        {this, [this, ownScale, nameText](float a) {
           const Vec3 scale = glm::mix(kUnavailableScale, Vec3(1), Clamp01(a)) * ownScale;
           if (mapImage) mapImage->transform->SetLocalScale(scale);
           if (housesCanvasGroup) housesCanvasGroup->transform->SetLocalScale(scale);
           if (nameText) nameText->SetAlpha(Lerp(kUnavailableNameAlpha, kAvailableNameAlpha, a));
         }});
  }
  // The raiders of an island that the player is urged to play show over it, and its name rises
  // towards it, by the node's units that its own scale turns into map units.
  if (level.encouraged) {
    const Vec3 anchor = nameObject ? nameObject->Position() : Vec3(0);
    const float rise = kEncouragedRise * ownScale.y;
    level.encouraged->anim->Subscribe({this, [this, anchor, rise](float e) {
                                         if (nameObject)
                                           nameObject->SetPosition(anchor + Vec3(0, rise * e, 0));
                                         if (enemyCanvasGroup) enemyCanvasGroup->SetAlpha(e);
                                       }});
  }
  const std::pair<const Shared<AnimatedState>*, int> channels[] = {
      {&level.behindFrontier, 0}, {&level.unlocked, 1}, {&hoverState, 2}, {&level.played, 3}};
  for (const auto& [state, channel] : channels) {
    if (!*state) continue;
    (*state)->anim->Subscribe({this, [this, channel](float v) { SetChannel(channel, v); }});
  }
}

void LevelVisuals::SetChannel(int channel, float value) {
  if (!mapImage) return;
  Color color = mapImage->GetColor();
  switch (channel) {
    case 0:
      color.r = value;
      break;
    case 1:
      color.g = value;
      break;
    case 2:
      color.b = value;
      break;
    default:
      color.a = value;
      break;
  }
  mapImage->SetColor(color);
}

void LevelVisuals::FollowClouds(const Ref<SceneObject>& object) {
  if (!object) return;
  cloudState->AddOnActivity({this, [object](bool on) {
                               if (object) object->SetActive(on);
                             }});
}

void LevelVisuals::SetupDecors(LevelNode& level) {
  const Ref<LevelSpawner> spawner =
      level.GetCampaign() ? level.GetCampaign()->levelSpawner : Ref<LevelSpawner>();
  for (const Ref<SceneObject>& decor : decors) {
    if (!decor || decor == sceneObject) continue;
    // A decoration under a part that is switched off goes with that part.
    bool hidden = false;
    Ref<Transform> walk = decor->transform->Parent();
    while (walk && walk != transform) {
      hidden |= !walk->sceneObject->IsActiveSelf();
      walk = walk->Parent();
    }
    if (!walk) continue;
    if (hidden) {
      Destroy(decor);
      continue;
    }
    if (spawner && spawner->decorContainer) decor->transform->SetParent(spawner->decorContainer);
    FollowClouds(decor);
  }
}

void LevelVisuals::SetupMarker(const Shared<AnimatedState>& state, const Ref<CanvasGroup>& group,
                               const Ref<Transform>& layer, bool (LevelVisuals::*rule)() const) {
  state->Subscribe(group);
  const Action<bool> decide(this, [this, state, rule](bool) { state->SetActive((this->*rule)()); });
  for (const Shared<AnimatedState>* changes : {&node->behindFrontier, &node->played, &cloudState})
    if (*changes) (*changes)->OnChange.Add(decide);
  group->sceneObject->SetName(group->sceneObject->Name() + " " + sceneObject->Name());
  if (layer) group->transform->SetParent(layer);
}

void LevelVisuals::SetupCheckpoint(LevelNode& level) {
  const Shared<AgentState>& root = level.RootState();
  const StateOptions exclusive{.exclusive = true};
  const Shared<AnimatedState> idle = AnimatedState::Create("Idle", root, exclusive);
  const Shared<AnimatedState> dead = AnimatedState::Create("Dead", root, exclusive);
  currentCheckpoint = AnimatedState::Create("Current", root, exclusive);
  updateCheckpoint = Action<bool>(this, [this, idle, dead](bool) {
    if (IsCurrentCheckpoint()) {
      currentCheckpoint->SetActive(true);
    } else if (ShouldShowCheckpoint()) {
      idle->SetActive(true);
    } else {
      dead->SetActive(true);
    }
  });
  for (const Shared<AnimatedState>* changes : {&node->behindFrontier, &node->played, &cloudState})
    if (*changes) (*changes)->OnChange.Add(updateCheckpoint);
  checkpointCanvasGroup->sceneObject->SetName(checkpointCanvasGroup->sceneObject->Name() + " " +
                                              sceneObject->Name());
  const Ref<LevelSpawner> spawner =
      level.GetCampaign() ? level.GetCampaign()->levelSpawner : Ref<LevelSpawner>();
  if (spawner && spawner->decorContainer)
    checkpointCanvasGroup->transform->SetParent(spawner->decorContainer);

  if (checkpoint0 && checkpoint1) {
    const Vec3 s = checkpoint0->transform->LocalScale();
    const Vec3 small = Scaled(s, kRingSmall);
    const Vec3 large = Scaled(s, kRingLarge);
    const Ref<Graphic> image0 = checkpoint0->GetComponent<Graphic>();
    const Ref<Graphic> image1 = checkpoint1->GetComponent<Graphic>();
    const float a0 = image0 ? image0->GetColor().a : 1;
    const float a1 = image1 ? image1->GetColor().a : 1;
    const float width0 = checkpoint0->pixelWidth();
    const Ref<SceneObject> outer = checkpoint1->sceneObject;
    currentCheckpoint->AddOnActivity({this, [outer](bool on) {
                                        if (outer) outer->SetActive(on);
                                      }});
    currentCheckpoint->anim->Subscribe(
        {this, [=, this](float c) {
           checkpoint0->fraction(Lerp(kRingIdleFraction, kInnerCurrentFraction, c));
           checkpoint1->fraction(Lerp(kRingIdleFraction, kOuterCurrentFraction, c));
           const Vec3 scale = glm::mix(small, large, Clamp01(c));
           checkpoint0->transform->SetLocalScale(scale);
           checkpoint1->transform->SetLocalScale(scale);
           checkpoint1->pixelWidth(width0 * c);
           if (image0) image0->SetAlpha(Lerp(a0, kRingCurrentAlpha, c));
           if (image1) image1->SetAlpha(Lerp(a1, kRingCurrentAlpha, c));
         }});
  }
  dead->InverseSubscribe(checkpointCanvasGroup);
  const Vec3 d = checkpointCanvasGroup->transform->LocalScale();
  const Ref<CanvasGroup> group = checkpointCanvasGroup;
  dead->anim->Subscribe({this, [group, d](float v) {
                           if (group) group->transform->SetLocalScale(Scaled(d, 1 - v));
                         }});
  updateCheckpoint(false);
}

void LevelVisuals::OnEnable() {
  // The value animators write again what they hold, which the colour channels need after a switch
  // off that skipped the fades.
  if (!node) return;
  if (animator) {
    for (const auto& [parameter, state] : kNodeParameters)
      if (node.Get()->*state) animator->SetFloat(parameter, (node.Get()->*state)->value);
  }
  for (const Shared<AnimatedState>* state :
       {&node->unlocked, &node->behindFrontier, &node->played, &hoverState})
    if (*state && (*state)->anim) (*state)->anim->Update();
}

Shared<AnimatedState> LevelVisuals::CloudStateOf(const Ref<LevelNode>& level) {
  const Ref<LevelVisuals> visuals =
      level ? level->GetComponentInChildren<LevelVisuals>(Inactive::Include) : Ref<LevelVisuals>();
  return visuals ? visuals->cloudState : Shared<AnimatedState>();
}

void LevelVisuals::SetUIState(UIInteractable::State state) {
  if (hoverState) hoverState->SetActive(state != UIInteractable::State::None);
}

bool LevelVisuals::ShouldShowItem() const {
  return node && node->HasItem() && !node->IsBehindFrontier() && cloudState &&
         cloudState->IsActive();
}

bool LevelVisuals::ShouldShowHero() const {
  if (!node || !node->HasHero() || !cloudState || !cloudState->IsActive()) return false;
  const std::shared_ptr<HeroDefinition> hero = node->GetHeroDefinition();
  return hero && hero->Recruitable() && !(node->behindFrontier && node->behindFrontier->IsActive());
}

bool LevelVisuals::ShouldShowCheckpoint() const {
  if (!node || !cloudState || !cloudState->IsActive()) return false;
  const LevelState::CheckpointState state = node->LevelStateRecord()->checkpointState;
  return state == LevelState::CheckpointState::Available ||
         state == LevelState::CheckpointState::Saved;
}

bool LevelVisuals::IsCurrentCheckpoint() const {
  return node && node->LevelStateRecord()->checkpointState == LevelState::CheckpointState::Current;
}

void LevelTransform::OnLevelSetup(LevelNode&) {
  const Ref<LevelVisuals> visuals = Manager();
  Apply(visuals ? visuals->scaling() : 1);
}

void LevelTransform::Apply(float s) {
  if (applied) return;
  applied = true;
  const float positionFactor = Lerp(1, s, offset);
  const float scaleFactor = Lerp(1, s, scaling);
  transform->SetLocalPosition(Scaled(transform->LocalPosition(), positionFactor));
  transform->SetLocalScale(Scaled(transform->LocalScale(), scaleFactor));
}

void LevelLoading::OnLevelSetup(LevelNode& level) {
  node = Ref<LevelNode>(&level);
  StateChanged();
  if (level.islandProxy)
    level.islandProxy->onStateChanged.Add(this, [this](IslandProxy::State) { StateChanged(); });
  transform->SetLocalEuler(Vec3(0, 0, kRestAngle));
  SetEnabled(false);
}

void LevelLoading::StateChanged() {
  if (node && node->islandProxy && node->islandProxy->isGenerating()) {
    SetEnabled(true);
  } else {
    SetEnabled(false);
    transform->SetLocalEuler(Vec3(0, 0, kRestAngle));
  }
}

void LevelLoading::Update() {
  // A quarter turn a second, each node a quarter second after the one before.
  constexpr float kQuarter = 90;
  constexpr float kStagger = 0.25f;
  constexpr float kSnap = 10;
  const float target =
      std::floor(Time::Now() + static_cast<float>(node ? node->Index() : 0) * kStagger) * kQuarter;
  angle = LerpAngle(angle, target, std::min(1.0f, Time::Delta() * kSnap));
  transform->SetLocalEuler(Vec3(0, 0, kRestAngle - angle));
}

}  // namespace skerwind
