/*
 * Plays the sequence after a level ends and then offers the buttons to replay or continue. OnSetup
 * arms it with the level's node, PreProcessEndOfLevel stores how the level ended, and the next
 * OnEnable starts EOLRoutine, which branches into the win or the defeat sequence. Those show
 * cards, rewards and losses one after another and return to EOLRoutine, which takes the grey away,
 * shows the buttons and unlocks the camera. OnWipe stops the sequence and drops the node, and the
 * next OnSetup arms it again.
 */
#include "game/hud/endoflevel/end_of_level_ui_root.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/canvas/graphics/raw_image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content.h"
#include "engine/core/scene_object.h"
#include "game/campaign/campaign.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/foundation/animators/animated_state.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/records/int_string_cache.h"
#include "game/foundation/time/time_manager.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/coin_dispenser.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/level/level_leaver.h"
#include "game/gameflow/states/state.h"
#include "game/heroes/hero_generator.h"
#include "game/heroes/look/mono_hero.h"
#include "game/hud/endoflevel/end_level_card.h"
#include "game/hud/endoflevel/end_level_hero_lineup.h"
#include "game/hud/endoflevel/unscaled_wait.h"
#include "game/hud/island/island_viewfinder.h"
#include "game/input/input_helpers.h"
#include "game/input/menus/ui_interactable.h"
#include "game/profile/records/campaign_save.h"
#include "game/render/canvas/masked_sprite.h"
#include "game/render/canvas/ui_visibility.h"
#include "game/render/shader_constants_override.h"
#include "game/render/sheets/sheet.h"
#include "game/squads/core/faction.h"
#include "game/squads/player/english_squad.h"
#include "game/uikit/graphics/banner_polygon.h"
#include "game/world/camera/camera_motion.h"
#include "game/world/camera/level_camera.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/InGame/Restart"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/CoinScreen"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/CoinDone"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/GetCharacter"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/GetCharacterExit"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/CheckpointReached"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/LooseCheckpoint"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/FoundItem"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/FoundItemNew"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/LooseItem"}};
}  // namespace

namespace skerwind {

DECLARE(EndOfLevelUIRoot) {
  FIELDS(IslandCameraArea, ButtonContainer, continueClickable, replayClickable, itemObject,
         metaItemObject, recruitObject, checkpointObject, checkpointReached, checkpointLost,
         traitObject, metaTraitObject, itemLoc, traitLoc, victoryCard, defeatCard, defeatHeader,
         fledheader, victoryHeroLineup, recruitName, heroAtlasFixImage);
  OPERATIONS(HandleRestartButton, HandleContinueButton, FocusCamera);
}

namespace {

using Reason = EndOfLevel::Reason;
using Checkpoint = LevelState::CheckpointState;

constexpr float kAtlasSeconds = 0.5f;
constexpr float kColourBackSeconds = 0.3f;
constexpr float kCoinScreenMargin = 0.1f;
/// The victory lifts the view by this share of its height, so the rewards stand clear of it.
constexpr float kRewardLift = 0.2f;
constexpr float kPanSettled = 0.01f;
constexpr float kMetaBorderWidth = 0.3f;
constexpr float kPlainItemScale = 1.1f;

void Switch(const Ref<SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void Switch(const Ref<Component>& component, bool active) {
  if (component) component->sceneObject->SetActive(active);
}

// Returns a list of its own, so the routines below can suspend between squads without walking the
// faction's live list. Members that are not an EnglishSquad are dropped, and a missing island or
// faction gives an empty list.
std::vector<Ref<EnglishSquad>> Defenders(const Ref<Island>& island) {
  std::vector<Ref<EnglishSquad>> squads;
  if (!island || !island->english) return squads;
  for (const Ref<Squad>& squad : island->english->allSquads)
    if (const Ref<EnglishSquad> english = squad.As<EnglishSquad>()) squads.push_back(english);
  return squads;
}

Ref<CameraZoomer> ZoomerOf(const Ref<LevelCamera>& camera) {
  return camera ? camera->GetComponent<CameraZoomer>() : Ref<CameraZoomer>();
}

}  // namespace

void EndOfLevelUIRoot::OnAwake(Ref<IslandUIManager> hub) {
  gameplayManager = hub->gameplayManager();
  levelCamera = gameplayManager ? gameplayManager->levelCamera : Ref<LevelCamera>();
  islandViewfinder = hub->islandViewfinder();
  // The reason has to be stored before EOLRoutine gets to its branch, since that routine reads it
  // to choose between win and defeat.
  if (gameplayManager && gameplayManager->endOfLevel)
    gameplayManager->endOfLevel->preProcess.Add(this, &EndOfLevelUIRoot::PreProcessEndOfLevel);
  shaderModifier = GetComponent<ShaderConstantsOverride>();
  grayscale = AnimatedState::Create("Gray", root);
  // The on/off callback is left empty. Only the second one is used: it copies the state's moving
  // value into the shader override, which GreyStrength reads back.
  grayscale->Subscribe(Action<bool>(), Action<float>(this, [this](float value) {
                         if (shaderModifier) shaderModifier->alpha = value;
                       }));
  if (ButtonContainer) buttonVisibility = ButtonContainer->GetComponent<IUIVisibility>();
  if (buttonVisibility) buttonVisibility->SetVisible(false, true);
  Switch(victoryHeroLineup, false);
  Switch(victoryCard, false);
  Switch(defeatCard, false);
  for (const Ref<SceneObject>& object :
       {recruitObject, checkpointObject, itemObject, metaItemObject, traitObject, metaTraitObject})
    Switch(object, false);
  for (const Ref<SceneObject>& object : {itemObject, recruitObject, checkpointObject})
    if (object) object->transform->SetLocalPosition(Vec3(0));
  if (itemObject && itemObject->transform->Parent())
    itemObject->transform->Parent()->SetLocalPosition(Vec3(0));
}

void EndOfLevelUIRoot::OnSetup(Ref<Island> island) {
  eolNode = island ? island->levelNode : Ref<LevelNode>();
  eolPrepared = true;
}

void EndOfLevelUIRoot::OnWipe(Ref<Island>) {
  StopAllRoutines();
  // The cards and the line-ups run tasks of their own: a replay must not hear the old level's.
  Switch(victoryHeroLineup, false);
  Switch(victoryCard, false);
  Switch(defeatCard, false);
  // Switching the state off would by itself let the grey fade; ForceToTarget ends the fade at
  // once, so the next level does not start half grey.
  if (grayscale) {
    grayscale->SetActive(false);
    grayscale->ForceToTarget();
  }
  if (shaderModifier) shaderModifier->alpha = 0;
  eolPrepared = false;
  eolNode = {};
}

void EndOfLevelUIRoot::OnEnable() {
  // Hidden until EOLRoutine nears its end, so these buttons do not offer a way out in the middle
  // of the rewards.
  if (buttonVisibility) buttonVisibility->SetVisible(false, true);
  Switch(replayClickable, AllowRestart());
  if (eolPrepared) {
    // The coin screen runs once for each set-up of the island.
    eolPrepared = false;
    StartRoutine(EOLRoutine(eolNode));
  }
}

// EOLRoutine asks for the defeat's time scale but does not give it back itself, so the scale lasts
// until this component is disabled.
void EndOfLevelUIRoot::OnDisable() { TimeManager::RemoveTimeScale(this); }

void EndOfLevelUIRoot::Update() { root.Update(); }

float EndOfLevelUIRoot::GreyStrength() const { return shaderModifier ? shaderModifier->alpha : 0; }

bool EndOfLevelUIRoot::IsGrey() const { return grayscale && grayscale->IsActive(); }

void EndOfLevelUIRoot::PreProcessEndOfLevel(Ref<Island>, EndOfLevel::Reason reason) {
  eolReason = reason;
}

// Replay is offered only when the whole chain from island to campaign save exists and its
// preferences allow it; a gap anywhere in it hides the button.
bool EndOfLevelUIRoot::AllowRestart() const {
  const Ref<Island> island = PlayedIsland();
  const Ref<LevelNode> node = island ? island->levelNode : Ref<LevelNode>();
  const Ref<Campaign> campaign = node ? node->GetCampaign() : Ref<Campaign>();
  return campaign && campaign->CampaignSave() && campaign->CampaignSave()->prefs.allowReplays;
}

void EndOfLevelUIRoot::FocusCamera() {
  if (islandViewfinder && IslandCameraArea) islandViewfinder->Push(IslandCameraArea);
}

void EndOfLevelUIRoot::HandleRestartButton() {
  SoundWrapper::PostEvent("UI/InGame/Restart");
  if (gameplayManager && gameplayManager->levelLeaver) gameplayManager->levelLeaver->ReplayLevel();
}

void EndOfLevelUIRoot::HandleContinueButton() {
  SoundWrapper::PostEvent(SoundID::exitLevel);
  if (gameplayManager && gameplayManager->levelLeaver)
    gameplayManager->levelLeaver->CompleteLevel();
}

Ref<Island> EndOfLevelUIRoot::PlayedIsland() const {
  return gameplayManager ? gameplayManager->island() : Ref<Island>();
}

// A missing object or animator is passed over, so a sequence goes on without that part.
void EndOfLevelUIRoot::Play(const Ref<SceneObject>& object, std::string_view state) {
  if (!object) return;
  if (const Ref<Animator> animator = object->GetComponent<Animator>()) animator->Play(state);
}

// The heroes are handled one after another, each look stepped to its end before the next begins.
// EOLRoutine runs this twice: first without memorials, ahead of the line-ups, then with them once
// the sequence is over.
Routine<> EndOfLevelUIRoot::UpdateHeroLooks(bool memorialIfDead) {
  for (const Ref<EnglishSquad>& squad : Defenders(PlayedIsland())) {
    if (!squad || !squad->hero || !squad->hero->monoHero) continue;
    Routine<> look = squad->hero->monoHero->UpdateAliveSprite(squad->HeroAlive(), memorialIfDead);
    while (look.Step()) co_yield NextFrame{};
  }
}

Routine<> EndOfLevelUIRoot::EOLRoutine(Ref<LevelNode> node) {
  co_yield NextFrame{};
  // A deadline, not a further pause: the sprite updates run inside this half second. If they are
  // done after 0.2 seconds, the loop behind them waits the other 0.3; if they take 0.8, it does
  // not wait.
  float until = Time::UnscaledNow() + kAtlasSeconds;
  const Ref<Campaign> campaign = node ? node->GetCampaign() : Ref<Campaign>();
  if (heroAtlasFixImage && campaign && campaign->heroGenerator) {
    // The portraits of the line-ups are cut from the heroes' sheet: keep it drawn on screen.
    if (const Ref<SpriteComposer> composer = SpriteComposer::For(campaign->heroGenerator))
      heroAtlasFixImage->SetTexture(composer->Texture());
  }
  co_yield NextFrame{};
  co_await UpdateHeroLooks(false);
  while (Time::UnscaledNow() < until) co_yield NextFrame{};

  // The title and the coin state are switched on together, but only the coin state is switched off
  // below, when the continue state takes over.
  if (gameplayManager && gameplayManager->states) {
    const IslandStateTree& states = *gameplayManager->states;
    if (states.EOLTitle) states.EOLTitle->SetActive(true);
    if (states.EOLCoinDispense) states.EOLCoinDispense->SetActive(true);
  }
  if (levelCamera) levelCamera->FocusOnIsland(true, kCoinScreenMargin);
  SoundWrapper::PostEvent("UI/InGame/CoinScreen");
  grayscale->SetActive(true);

  if (eolReason == Reason::Won) {
    Routine<> win = EolWinRoutine(node);
    while (win.Step()) co_yield NextFrame{};
  } else {
    // Both headers are set either way, so one left on by an earlier defeat is cleared.
    Switch(defeatHeader, eolReason == Reason::Wiped);
    Switch(fledheader, eolReason == Reason::Fled);
    TimeManager::RequestTimeScale(this, kDefeatTimeScale);
    Routine<> defeat = EolDefeatRoutine(node);
    while (defeat.Step()) co_yield NextFrame{};
  }

  grayscale->SetActive(false);
  SoundWrapper::PostEvent("UI/InGame/CoinDone");
  // The memorial looks are made while the colour comes back, and the buttons wait for whichever
  // takes longer, the looks or these 0.3 seconds.
  until = Time::UnscaledNow() + kColourBackSeconds;
  co_await UpdateHeroLooks(true);
  while (Time::UnscaledNow() < until) co_yield NextFrame{};

  if (gameplayManager && gameplayManager->states) {
    const IslandStateTree& states = *gameplayManager->states;
    if (states.EOLCoinDispense) states.EOLCoinDispense->SetActive(false);
    if (states.EOLContinue) states.EOLContinue->SetActive(true);
  }
  if (buttonVisibility) buttonVisibility->SetVisible(true);
  if (InputHelpers::ControllerTypeIs(ControllerType::Joystick)) FocusOn(GetDefaultNavigable());
  // The pan lock is opened only when the camera is within 0.01 of its target height. The buttons
  // are already on by now, so the player need not wait for the glide.
  while (levelCamera && std::abs(levelCamera->targetPanY - levelCamera->Position().y) > kPanSettled)
    co_yield NextFrame{};
  if (levelCamera) levelCamera->UnlockPanYPos();
  if (const Ref<CameraZoomer> zoomer = ZoomerOf(levelCamera)) zoomer->lockZoom = false;
  // The sheet was put on this image to keep it drawn; both rounds of hero sprites are done, so it
  // is dropped.
  if (heroAtlasFixImage) heroAtlasFixImage->SetTexture({});
  co_yield NextFrame{};
}

// The item must not be null, as its name term is read without a check; both callers test it first.
// A meta item is drawn at scale 1 with a border of 0.3, a plain one at 1.1 with none. Both values
// are written on each call because the same picture is reused.
void EndOfLevelUIRoot::SetupItem(Ref<HeroUpgradeDefinition> item, bool isMeta) {
  const Ref<MaskedSprite> picture =
      itemObject ? itemObject->GetComponentInChildren<MaskedSprite>(Inactive::Include)
                 : Ref<MaskedSprite>();
  if (picture) {
    picture->Set(SerializableHeroUpgrade(item, 0));
    picture->transform->SetLocalScale(isMeta ? Vec3(1) : Vec3(kPlainItemScale, kPlainItemScale, 1));
    if (!picture->borders.empty()) picture->borders[0].width = isMeta ? kMetaBorderWidth : 0;
    picture->SetDirty();
  }
  for (const Ref<Localize>& label : itemLoc)
    if (label) label->SetTerm(item->nameTerm);
}

Routine<> EndOfLevelUIRoot::CheckpointLostRoutine() {
  co_await WaitUnscaled(kDisappearSeconds);
  const Ref<Animator> animator =
      checkpointObject ? checkpointObject->GetComponent<Animator>() : Ref<Animator>();
  // The reached and lost markers share one object, so the first goes off before the second comes
  // on. That object is switched through its animator, so without an animator it is not switched on
  // here.
  Switch(checkpointReached, false);
  Switch(checkpointLost, true);
  Switch(animator, true);
  if (animator) animator->Play("Lost");
  SoundWrapper::PostEvent(checkpointLostAudio);
  co_await WaitForAnimation(animator);
  Switch(animator, false);
}

// Shows the level's hero only if that very record is among the defenders and alive. The first
// match ends the search, so at most one recruit is shown; without a match the routine returns with
// no wait.
Routine<> EndOfLevelUIRoot::RecruitRoutine(Ref<LevelNode> node) {
  const std::shared_ptr<HeroDefinition> hero =
      node ? node->GetHeroDefinition() : std::shared_ptr<HeroDefinition>();
  if (!hero) co_return;
  for (const Ref<EnglishSquad>& squad : Defenders(PlayedIsland())) {
    if (!squad || squad->hero != hero || !squad->HeroAlive()) continue;
    SoundWrapper::PostEvent(recruitedAudio);
    if (recruitObject) {
      if (const Ref<MaskedSprite> portrait =
              recruitObject->GetComponentInChildren<MaskedSprite>(Inactive::Include);
          portrait && hero->monoHero)
        portrait->Set(*hero->monoHero);
      for (const Ref<BannerPolygon>& banner :
           recruitObject->GetComponentsInChildren<BannerPolygon>())
        banner->Setup(*hero, false);
    }
    if (recruitName) recruitName->SetTerm(hero->nameTerm);
    Ref<SceneObject> trait;
    Ref<SceneObject> companion;
    if (hero->traitUpgrade && hero->traitUpgrade->definition) {
      trait = traitObject;
      for (const Ref<Localize>& label : traitLoc)
        if (label) label->SetTerm(hero->traitUpgrade->definition->nameTerm);
      // The node cannot be null here, because the hero was read from it.
      if (node->LevelStateRecord()->metaReward) companion = metaTraitObject;
    }
    Switch(recruitObject, true);
    Switch(trait, true);
    if (companion) {
      co_await WaitUnscaled(kMetaDelaySeconds);
      Switch(companion, true);
      co_await WaitUnscaled(kMetaDelaySeconds);
    }
    co_await WaitUnscaled(kRewardSeconds);
    SoundWrapper::PostEvent(recruitedDespawnAudio);
    // The companion leaves first, then the trait, then the hero, each followed by its own pause:
    // three pauses with trait and companion, two with the trait alone, one with neither.
    if (trait) {
      if (companion) {
        Play(companion, "Disappear");
        co_await WaitUnscaled(kDisappearSeconds);
      }
      Play(trait, "Disappear");
      co_await WaitUnscaled(kDisappearSeconds);
    }
    Play(recruitObject, "Disappear");
    co_await WaitUnscaled(kDisappearSeconds);
    co_return;
  }
}

Routine<> EndOfLevelUIRoot::EolWinRoutine(Ref<LevelNode> node) {
  const Ref<CoinDispenser> dispenser =
      gameplayManager ? gameplayManager->coinDispenser : Ref<CoinDispenser>();
  if (dispenser) {
    Routine<> payout = dispenser->DispenseCoinsRoutine(false);
    while (payout.Step()) co_yield NextFrame{};
  }
  // The starting height is kept so that the end of this routine can bring the camera back. With a
  // view height of 20, the target rises by 0.2 x 20 = 4 while the rewards are shown.
  const float cameraYpos0 = levelCamera ? levelCamera->targetPanY : 0;
  if (levelCamera) levelCamera->LockPanYPos(cameraYpos0 + kRewardLift * levelCamera->OrthoHeight());

  if (victoryCard) {
    victoryCard->Prepare(node);
    const int coins = dispenser ? dispenser->TotalCoins() : 0;
    if (coins >= 1) {
      Switch(victoryCard->coin, true);
      Switch(victoryCard->coinFlair, true);
      if (victoryCard->coin)
        if (const Ref<Text> label =
                victoryCard->coin->GetComponentInChildren<Text>(Inactive::Include))
          label->SetText(IntStringCache::GetClean(coins));
    } else {
      // With no coins the clip is moved to kCoinlessCardSeconds instead of playing from its start.
      // This has to follow Prepare, which finds the animator and switches the card on.
      if (victoryCard->animator) victoryCard->animator->SetPlaybackTime(kCoinlessCardSeconds);
      Switch(victoryCard->coin, false);
      Switch(victoryCard->coinFlair, false);
    }
    while (victoryCard->Playing()) co_yield NextFrame{};
    Switch(victoryCard, false);
  }

  const Ref<EndOfLevel> end = gameplayManager ? gameplayManager->endOfLevel : Ref<EndOfLevel>();
  const bool isMeta = node && node->LevelStateRecord()->metaReward;
  if (end && end->levelItem) {
    SetupItem(end->levelItem, isMeta);
    Switch(itemObject, true);
    SoundWrapper::PostEvent(itemFoundAudio);
    if (isMeta) {
      co_await WaitUnscaled(kMetaDelaySeconds);
      Switch(metaItemObject, true);
      SoundWrapper::PostEvent(metaItemFoundAudio);
      co_await WaitUnscaled(kMetaDelaySeconds);
    }
    co_await WaitUnscaled(kRewardSeconds);
    SoundWrapper::PostEvent(itemDespawnAudio);
    if (isMeta) {
      Play(metaItemObject, "Disappear");
      co_await WaitUnscaled(kDisappearSeconds);
    }
    // No wait follows this clip here; the object stays on until the clean-up at the end of the
    // routine.
    Play(itemObject, "Disappear");
  }

  // checkpointEvent holds a single value, so a win shows at most one of the two: the saved marker
  // here or the lost one near the end.
  if (end && end->checkpointEvent == Checkpoint::Saved) {
    Switch(checkpointObject, true);
    Switch(checkpointReached, true);
    Switch(checkpointLost, false);
    SoundWrapper::PostEvent(checkpointSavedAudio);
    co_await WaitUnscaled(kRewardSeconds);
    Play(checkpointObject, "Disappear");
  }

  co_await RecruitRoutine(node);

  // The line-up is shown after a win only when a defender has died; one death is enough, so the
  // search stops there.
  bool anyDead = false;
  for (const Ref<EnglishSquad>& squad : Defenders(PlayedIsland())) {
    if (squad && !squad->HeroAlive()) {
      anyDead = true;
      break;
    }
  }
  if (anyDead && victoryHeroLineup) {
    // Prepare fills the row while its object is still off; AnimatedRoutine switches it on and,
    // when done, off again.
    victoryHeroLineup->Prepare(node);
    co_yield NextFrame{};
    Routine<> lineup = victoryHeroLineup->AnimatedRoutine();
    while (lineup.Step()) co_yield NextFrame{};
  }

  if (end && end->checkpointEvent == Checkpoint::Destroyed) co_await CheckpointLostRoutine();

  // Gives the last clips time to play before their objects are switched off.
  co_await WaitUnscaled(kDisappearSeconds);
  for (const Ref<SceneObject>& object :
       {itemObject, metaItemObject, recruitObject, checkpointObject, traitObject, metaTraitObject})
    Switch(object, false);
  // EOLRoutine waits for the camera to come back to this height before it unlocks the pan.
  if (levelCamera) levelCamera->LockPanYPos(cameraYpos0);
}

Routine<> EndOfLevelUIRoot::EolDefeatRoutine(Ref<LevelNode> node) {
  if (defeatCard) {
    defeatCard->Prepare(node);
    while (defeatCard->Playing()) co_yield NextFrame{};
    Switch(defeatCard, false);
  }
  const Ref<EndOfLevel> end = gameplayManager ? gameplayManager->endOfLevel : Ref<EndOfLevel>();
  // A lost checkpoint and a lost item are shown in turn; with neither, the defeat ends with its
  // card.
  if (end && end->checkpointEvent == Checkpoint::Destroyed) co_await CheckpointLostRoutine();
  if (end && end->lostLevelItem) {
    co_await WaitUnscaled(kDisappearSeconds);
    SetupItem(end->lostLevelItem, node && node->LevelStateRecord()->metaReward);
    const Ref<Animator> animator =
        itemObject ? itemObject->GetComponent<Animator>() : Ref<Animator>();
    // The item's object is switched on before its clip is played, and goes off again only after
    // the wait for that clip.
    Switch(animator, true);
    if (animator) animator->Play("Lost");
    SoundWrapper::PostEvent(itemLostAudio);
    co_await WaitForAnimation(animator);
    Switch(animator, false);
  }
}

}  // namespace skerwind
