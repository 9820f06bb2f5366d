/*
 * Drives the end of the campaign as two routines. The level's won state calls OpenMenu with its
 * island, which resets the buttons and starts Animate; that routine greys the picture, plays the
 * card and a possible unlock, then starts the credits and shows the button container last.
 * Continue runs AnimateAway, which fades in the dim image before it completes the level, while
 * replay goes straight to the level leaver. Both buttons cancel the credits first, and OnWipe
 * clears what is still showing when the island goes.
 */
#include "game/hud/endoflevel/won_game_screen.h"

#include "engine/animation/animator.h"
#include "engine/canvas/graphics/canvas_image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/campaign/campaign.h"
#include "game/campaign/level_node.h"
#include "game/foundation/animators/animated_state.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/level/level_leaver.h"
#include "game/gameflow/menu_hooks.h"
#include "game/gameflow/states/state.h"
#include "game/heroes/look/mono_hero.h"
#include "game/hud/endoflevel/end_level_card.h"
#include "game/hud/endoflevel/unscaled_wait.h"
#include "game/hud/island/island_viewfinder.h"
#include "game/input/menus/ui_interactable.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/user_save.h"
#include "game/render/canvas/ui_visibility.h"
#include "game/render/shader_constants_override.h"
#include "game/squads/core/faction.h"
#include "game/squads/player/english_squad.h"
#include "game/world/camera/camera_motion.h"
#include "game/world/camera/level_camera.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "UI/COMMON/CONTINUE"},
    {engine::RequireContent::Kind::Sound, "Mus/GameWin"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/UnlockVeryHard"}};
}  // namespace

namespace skerwind {

DECLARE(WonGameScreen) {
  FIELDS(winState, islandView, buttonContainer, replayButton, continueButtonLocalize,
         continueButtonLoc, dim, congratulationsCard, veryHardUnlock, fadeTime, postFadeDelay,
         musicLoop, veryHardUnlockSound, preCreditsIslandAnim, postCreditsIslandAnim);
  OPERATIONS(HandleReplayButton, HandleContinueButton);
}

namespace {

// Switches the whole scene object that carries the component; an unset reference is skipped, so
// optional pieces need no test at the call.
void Switch(const Ref<Component>& component, bool active) {
  if (component) component->sceneObject->SetActive(active);
}

// Walks from the island to its node, campaign and save, and a missing link anywhere yields false,
// so replay is offered only when a save is there to permit it.
bool AllowsReplays(const Ref<Island>& island) {
  const Ref<LevelNode> node = island ? island->levelNode : Ref<LevelNode>();
  const Ref<Campaign> campaign = node ? node->GetCampaign() : Ref<Campaign>();
  return campaign && campaign->CampaignSave() && campaign->CampaignSave()->prefs.allowReplays;
}

}  // namespace

void WonGameScreen::OnAwake(Ref<IslandUIManager> hub) {
  sceneObject->SetActive(false);
  manager = hub;
  if (buttonContainer) buttonVisibility = buttonContainer->GetComponent<IUIVisibility>();
  if (replayButton) replayButtonVisibility = replayButton->GetComponent<IUIVisibility>();
  if (buttonVisibility) buttonVisibility->SetVisible(false, true);
  if (replayButtonVisibility) replayButtonVisibility->SetVisible(false, true);
  // The hub is used unchecked here, so it must not be null, whereas the gameplay manager may be
  // missing.
  const Ref<IslandGameplayManager> gameplay = hub->gameplayManager();
  levelCamera = gameplay ? gameplay->levelCamera : Ref<LevelCamera>();
  grayscale = AnimatedState::Create("Gray", root);
  // Only the float callback is given work: it copies the animated value into the shader override
  // on this same object, if there is one.
  grayscale->Subscribe(
      Action<bool>(), Action<float>(this, [this](float value) {
        if (const Ref<ShaderConstantsOverride> grey = GetComponent<ShaderConstantsOverride>())
          grey->alpha = value;
      }));
  Switch(congratulationsCard, false);
  Switch(veryHardUnlock, false);
  Switch(dim, false);
  if (veryHardUnlock) veryHardUnlock->transform->SetLocalPosition(Vec3(0));
  // The final island's end switches the level's won state on; the screen opens over that island.
  if (gameplay && gameplay->states && gameplay->states->gameWon) {
    // The island is looked up when the state activates, not at awake, so the screen opens over
    // whichever island is current then.
    gameplay->states->gameWon->OnActivate.Add(this, [this] {
      const Ref<IslandGameplayManager> level = manager ? manager->gameplayManager() : nullptr;
      if (level && level->island()) OpenMenu(level->island());
    });
  }
}

void WonGameScreen::OpenMenu(Ref<Island> island) {
  wonIsland = island;
  const bool replays = AllowsReplays(island);
  playingCredits = false;
  // CloseMenu removes the blocker with the same pair of arguments, so each opening has to be
  // matched by a close.
  IslandGenerator::AddBlocker(this, this);
  SoundWrapper::PostEvent(musicLoop);
  // An earlier AnimateAway leaves the alpha at 1, and OnWipe only switches the image off, so the
  // value is reset here.
  SetDimAlpha(0);
  if (buttonVisibility) buttonVisibility->SetVisible(false, true);
  if (replayButtonVisibility) replayButtonVisibility->SetVisible(replays, true);
  if (replayButton) replayButton->sceneObject->SetActive(replays);
  if (continueButtonLocalize) continueButtonLocalize->SetTerm("UI/COMMON/CONTINUE");
  if (winState) winState->SetActive(true);
  sceneObject->SetActive(true);
  StartRoutine(Animate());
  if (continueButtonLocalize) continueButtonLocalize->SetTerm(continueButtonLoc);
  UIMenu::OpenMenu();
}

void WonGameScreen::OpenMenu() {
  throw std::logic_error("calling WonGameScreen with no parameter!");
}

void WonGameScreen::CloseMenu() {
  sceneObject->SetActive(false);
  IslandGenerator::RemoveBlocker(this, this);
  UIMenu::CloseMenu();
}

void WonGameScreen::OnWipe(Ref<Island>) {
  Switch(dim, false);
  CancelCredits();
  if (grayscale) {
    grayscale->SetActive(false);
    // Switching off only sets the target; forcing it there ends the fade at once, so that the next
    // island does not begin partly grey.
    grayscale->ForceToTarget();
  }
  // A wipe can also come when this screen is not open, and then there is no menu to close.
  if (IsOpen()) CloseMenu();
  wonIsland = {};
}

// The grey state hangs on this root, so its fade advances through this call.
void WonGameScreen::Update() { root.Update(); }

bool WonGameScreen::IsGrey() const { return grayscale && grayscale->IsActive(); }

void WonGameScreen::SetDimAlpha(float alpha) {
  if (!dim) return;
  // The colour is read and written back whole, so that only its alpha changes and the tint set in
  // the content stays.
  Color color = dim->GetColor();
  color.a = alpha;
  dim->SetColor(color);
}

void WonGameScreen::RollCredits() {
  if (MenuHooks::rollCredits) MenuHooks::rollCredits(CreditsAlign::Left, kBlack);
  MenuHooks::creditsComplete.Add(this, &WonGameScreen::OnCreditsComplete);
  // Set even where no hook rolls the credits, because CancelCredits tests this flag before it
  // takes the listener off again.
  playingCredits = true;
  if (manager && manager->islandViewfinder() && islandView)
    manager->islandViewfinder()->Push(islandView, preCreditsIslandAnim);
}

void WonGameScreen::OnCreditsComplete() {
  if (manager && manager->islandViewfinder() && islandView)
    manager->islandViewfinder()->Remove(islandView, postCreditsIslandAnim);
  // The listener takes itself off, so the next roll can add it afresh without being called twice.
  MenuHooks::creditsComplete.Remove(this, &WonGameScreen::OnCreditsComplete);
  if (continueButtonLocalize) continueButtonLocalize->SetTerm(continueButtonLoc);
}

void WonGameScreen::CancelCredits() {
  // HandleContinueButton cancels and AnimateAway cancels again; the cleared flag makes the second
  // call do nothing.
  if (!playingCredits) return;
  playingCredits = false;
  if (MenuHooks::cancelCredits) MenuHooks::cancelCredits();
  MenuHooks::creditsComplete.Remove(this, &WonGameScreen::OnCreditsComplete);
}

void WonGameScreen::HandleReplayButton() {
  CancelCredits();
  SoundWrapper::PostEvent(musicLoop, SoundAction::Stop);
  const Ref<IslandGameplayManager> level = manager ? manager->gameplayManager() : nullptr;
  if (level && level->levelLeaver) level->levelLeaver->ReplayLevel();
}

void WonGameScreen::HandleContinueButton() {
  CancelCredits();
  StartRoutine(AnimateAway());
}

Routine<> WonGameScreen::Animate() {
  if (levelCamera) levelCamera->FocusOnIsland(false, kFocusMargin);
  grayscale->SetActive(true);
  co_await WaitUnscaled(kCardDelaySeconds);
  if (congratulationsCard) {
    // Prepare comes before Playing is polled; without an island the card is given a null node.
    congratulationsCard->Prepare(wonIsland ? wonIsland->levelNode : Ref<LevelNode>());
    while (congratulationsCard->Playing()) co_yield NextFrame{};
    Switch(congratulationsCard, false);
  }
  const Shared<UserSave> user = Profile::userSave;
  const Shared<CampaignSave> save = Profile::campaign;
  // Both values must be Hard: the campaign just won and the highest difficulty the user has
  // reached. Once the block has raised maxDifficulty to VeryHard, a later win on hard fails the
  // second test and shows no unlock.
  if (user && save && save->prefs.difficulty == Difficulty::Hard &&
      user->maxDifficulty == Difficulty::Hard) {
    co_await WaitUnscaled(kUnlockDelaySeconds);
    SoundWrapper::PostEvent(veryHardUnlockSound);
    Switch(veryHardUnlock, true);
    co_await WaitForAnimation(veryHardUnlock);
    Switch(veryHardUnlock, false);
    // Raised only after the animation, so a routine stopped before this point leaves the user at
    // Hard, and the next win on hard plays the unlock again.
    user->maxDifficulty = Difficulty::VeryHard;
    user->campaignPrefs.difficulty = Difficulty::VeryHard;
    Profile::SaveUserSave();
  }
  grayscale->SetActive(false);
  if (levelCamera) {
    levelCamera->UnlockPanYPos();
    if (const Ref<CameraZoomer> zoomer = levelCamera->GetComponent<CameraZoomer>())
      zoomer->lockZoom = false;
  }
  RollCredits();
  // Shown last, so that continue is not offered while the card or the unlock is still playing.
  if (buttonVisibility) buttonVisibility->SetVisible(true);
}

Routine<> WonGameScreen::AnimateAway() {
  if (buttonVisibility) buttonVisibility->SetVisible(false);
  CancelCredits();
  Switch(dim, true);
  // Each frame adds its share of fadeTime: at 4 seconds and 60 frames a second that is 1/240, so
  // the fade takes about 240 frames. It counts unscaled time, so slow motion does not lengthen it.
  float a = 0;
  while (a < 1) {
    SetDimAlpha(a);
    co_yield NextFrame{};
    a += Time::UnscaledDelta() / fadeTime;
  }
  // The loop leaves once a reaches 1 without writing that value, so full opacity is set here.
  SetDimAlpha(1);
  if (wonIsland && wonIsland->english) {
    for (const Ref<Squad>& member : wonIsland->english->allSquads) {
      const Ref<EnglishSquad> squad = member.As<EnglishSquad>();
      if (!squad || !squad->hero || !squad->hero->monoHero) continue;
      // The look routine is stepped by hand to its end before the next squad's begins, so the
      // level is not completed until each hero's sprite has been updated. This runs after the
      // fade, when the dim image is already opaque.
      Routine<> look = squad->hero->monoHero->UpdateAliveSprite(squad->HeroAlive(), false);
      while (look.Step()) co_yield NextFrame{};
    }
  }
  co_await WaitUnscaled(postFadeDelay);
  const Ref<IslandGameplayManager> level = manager ? manager->gameplayManager() : nullptr;
  if (level && level->levelLeaver) level->levelLeaver->CompleteLevel();
}

}  // namespace skerwind
