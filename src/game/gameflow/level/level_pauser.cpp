/*
 * Holds a level's pause, times the wait before its first wave and names the difficulties. Update
 * watches the buttons, platform messages and the platform overlay and compares them with the last
 * frame, so that the end of a message or overlay can lift a pause. These requests, the loss of a
 * controller and the level's hooks all end in SetPauseInternal, the one place where the pause
 * changes.
 */
#include "game/gameflow/level/level_pauser.h"

#include "game/devtools/console_status.h"

#include <algorithm>
#include <cctype>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_player.h"
#include "engine/math/random.h"
#include "game/campaign/campaign_prefs.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/time/time_manager.h"
#include "game/gameflow/boot/application_environment_init.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/loading/loading_screen.h"
#include "game/gameflow/states/state.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/village.h"
#include "game/input/input_helpers.h"
#include "game/platform/core/base_platform_manager.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/InGame/Pause"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/Resume"},
    {engine::RequireContent::Kind::Text, "UI/COMMON/ERROR"},
    {engine::RequireContent::Kind::Text, "SETTINGS/DIFFICULTY/EASY"},
    {engine::RequireContent::Kind::Text, "SETTINGS/DIFFICULTY/NORMAL"},
    {engine::RequireContent::Kind::Text, "SETTINGS/DIFFICULTY/HARD"},
    {engine::RequireContent::Kind::Text, "SETTINGS/DIFFICULTY/VERY_HARD"}};
}  // namespace

namespace skerwind {

DECLARE(LevelPauser) { FIELDS(pauseButton, unpauseButton); }
DECLARE(LevelPreparePhase) { FIELDS(minDelay, maxDelay); }

namespace {

// Only the arguments are put in lower case, so wanted must be lower case already, and the whole
// argument has to match. The loop works on copies, and unsigned char keeps tolower from getting a
// negative value, which is undefined.
bool HasSwitch(std::string_view wanted) {
  for (std::string argument : ApplicationEnvironmentInit::CommandLine()) {
    std::ranges::transform(argument, argument.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (argument == wanted) return true;
  }
  return false;
}

}  // namespace

void LevelPauser::OnAwake(Ref<IslandGameplayManager> manager) {
  gameplayManager = manager;
  if (HasSwitch("noautopause")) {
    autoPause = false;
    Log::Info("Disabling auto-pause behaviour");
  }
}

void LevelPauser::OnSetup(Ref<Island>) {
  // The set-up runs behind the level's loading card, where the player may already have asked for
  // a pause: that pause holds once the level is on.
  if (std::exchange(pausedUnderCard, false) && isPaused) return;
  SetPauseInternal(false);
}

void LevelPauser::OnWipe(Ref<Island>) {
  pausedUnderCard = false;
  SetPauseInternal(false);
}

void LevelPauser::OnEnable() {
  InputHelpers::OnActiveControllerLost.Add(this, &LevelPauser::OnActiveControllerLost);
}

void LevelPauser::OnDisable() {
  InputHelpers::OnActiveControllerLost.Remove(this, &LevelPauser::OnActiveControllerLost);
}

void LevelPauser::OnActiveControllerLost() {
  if (autoPause) SetPause(true, true);
}

void LevelPauser::SetPause(bool pause, bool uiAudio) {
  if (uiAudio) SoundWrapper::PostEvent(pause ? "UI/InGame/Pause" : "UI/InGame/Resume");
  SetPauseInternal(pause);
}

// Refuses a second change in the same frame, so a pause set by another caller cannot be undone by
// Update at once. The two branches mirror each other: listeners hear of either change while time
// is still stopped and the pause state is on. The time scale must be removed under the owner that
// requested it.
void LevelPauser::SetPauseInternal(bool pause) {
  if (pause == isPaused || pauseFrame == Time::Frame()) return;
  isPaused = pause;
  const Ref<State> pauseState =
      gameplayManager && gameplayManager->states ? gameplayManager->states->pause : Ref<State>();
  if (pause) {
    TimeManager::RequestTimeScale(DelegateOwner(this), 0);
    if (pauseState) pauseState->SetActive(true);
    onPauseChanged(true);
  } else {
    onPauseChanged(false);
    if (pauseState) pauseState->SetActive(false);
    TimeManager::RemoveTimeScale(DelegateOwner(this));
  }
  const Ref<Island> island = gameplayManager ? gameplayManager->island() : Ref<Island>();
  if (island && island->village) {
    for (const Ref<House>& house : island->village->houses)
      if (house) house->SetSuppressAudio(pause);
  }
  pauseFrame = Time::Frame();
}

void LevelPauser::Update() {
  BasePlatformManager* platform = BasePlatformManager::Instance();
  const bool showing = platform && platform->IsShowingMessage();
  const bool overlay = platform && platform->GUIActive();
  const InputPlayer& player = InputPlayer::Get(0);
  // Keys typed into the developer's console are not the player's.
  const bool typing = ConsoleStatus::IsConsoleOpen();
  if (isPaused) {
    if (wasShowingMessage && !showing) {
      SetPause(false, true);
    } else if (!showing && !typing && unpauseByButton && player.ButtonDown(unpauseButton)) {
      SetPause(false, true);
    } else if (wasGUIActiveOnPause && !overlay) {
      // Lifts only a pause that began with the overlay. If the player paused first and opened the
      // overlay later, the flag is still false and closing the overlay leaves the level paused.
      SetPause(false, true);
    }
  } else {
    if (!typing && player.ButtonDown(pauseButton)) {
      SetPause(true, true);
      const Ref<LoadingScreen> card = LoadingScreen::Instance();
      // Reads isPaused again because SetPauseInternal may have refused the change in this frame.
      pausedUnderCard = isPaused && card && card->IsOpen();
    }
    if (overlay && autoPause) {
      wasGUIActiveOnPause = true;
      SetPause(true, true);
    } else {
      wasGUIActiveOnPause = false;
    }
  }
  // Stored after the tests above, which need the previous frame's value to notice that a message
  // has just closed.
  wasShowingMessage = showing;
}

void LevelPreparePhase::OnAwake(Ref<IslandGameplayManager> levelManager) { manager = levelManager; }

// Draws a new wait at each enabling: switched on at 100 with a draw of 4, the wave is due at 104.
void LevelPreparePhase::OnEnable() { startTime = Time::Now() + Random::Range(minDelay, maxDelay); }

void LevelPreparePhase::Update() {
  if (Time::Now() >= startTime && manager) manager->CallFirstWave();
}

// The terms repeat those in kNamedHere, so a new difficulty needs an entry there as well as a case
// here. A value outside the enum falls through the switch and throws.
std::string DifficultyLocTerm(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::None:
      return "UI/COMMON/ERROR";
    case Difficulty::Easy:
      return "SETTINGS/DIFFICULTY/EASY";
    case Difficulty::Normal:
      return "SETTINGS/DIFFICULTY/NORMAL";
    case Difficulty::Hard:
      return "SETTINGS/DIFFICULTY/HARD";
    case Difficulty::VeryHard:
      return "SETTINGS/DIFFICULTY/VERY_HARD";
  }
  throw std::logic_error(fmt::format("Unknown Difficulty {}", static_cast<int>(difficulty)));
}

}  // namespace skerwind
