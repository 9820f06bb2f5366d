/*
 * Turns state changes into started and stopped sound events. OnStart ties the menu handlers to the
 * global state stack, while BindLevelStates ties the level handlers to a level's own state tree
 * and end-of-level step. From then on control comes in through those events: entering a level
 * starts its music and ambience, running stops the gulls, completion stops the sea, and shutdown
 * stops the ambience again.
 */
#include "game/world/audio/audio_state_listener.h"

#include "engine/content/content.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Mus/UnPauseGame"},
    {engine::RequireContent::Kind::Sound, "Mus/Menu"},
    {engine::RequireContent::Kind::Sound, "Mus/StartGame"},
    {engine::RequireContent::Kind::Sound, "Amb/Seagulls"},
    {engine::RequireContent::Kind::Sound, "Amb/Ocean"},
    {engine::RequireContent::Kind::Sound, "Amb/Wind"},
    {engine::RequireContent::Kind::Sound, "Mus/LevelWon"},
    {engine::RequireContent::Kind::Sound, "Mus/LevelLost"}};
}  // namespace

namespace skerwind {

DECLARE(AudioStateListener) {}

namespace {

void Stop(std::string_view event) { SoundWrapper::PostEvent(event, SoundAction::Stop); }

}  // namespace

void AudioStateListener::OnCreate() { instance = this; }

void AudioStateListener::OnDestroy() {
  // A newer listener may have taken over the instance by now, and the old one must not clear it.
  if (instance.Get() == this) instance = {};
}

void AudioStateListener::OnStart() {
  if (globalBound) return;
  const Ref<Stack> stack = Stack::Instance();
  if (!stack || !stack->stateMeta) return;
  // Set only after the stack and its state are found, so a start without them does not block a
  // later attempt.
  globalBound = true;
  stack->stateMeta->OnActivate.Add(this, &AudioStateListener::EnterMainMenu);
  stack->stateMeta->OnDeactivate.Add(this, &AudioStateListener::ExitMainMenu);
  // The state may already be active. Its activation event has then passed, and the menu music has
  // to be started by hand.
  if (stack->stateMeta->sceneObject->IsActiveInHierarchy()) EnterMainMenu();
}

void AudioStateListener::BindLevelStates(Ref<IslandGameplayManager> manager) {
  const Ref<IslandStateTree> states = manager ? manager->states : Ref<IslandStateTree>();
  if (!states) return;
  if (states->gameStates) states->gameStates->OnActivate.Add(this, &AudioStateListener::EnterLevel);
  if (states->running) states->running->OnActivate.Add(this, &AudioStateListener::LevelStart);
  if (states->EndOfLevel)
    states->EndOfLevel->OnActivate.Add(this, &AudioStateListener::LevelComplete);
  if (states->root) states->root->OnDeactivate.Add(this, &AudioStateListener::LevelShutdown);
  // No check of manager is needed here, since states would be empty without it.
  if (manager->endOfLevel)
    manager->endOfLevel->preProcess.Add(this, &AudioStateListener::OnLevelEnd);
}

void AudioStateListener::ResumeSound() { SoundWrapper::PostEvent("Mus/UnPauseGame"); }

void AudioStateListener::EnterMainMenu() {
  SoundWrapper::PostEvent("Mus/Menu");
  SoundWrapper::SetParameter("Mus/Menu", "ExitGame", 1);
}

void AudioStateListener::ExitMainMenu() { Stop("Mus/Menu"); }

void AudioStateListener::EnterLevel() {
  SoundWrapper::PostEvent("Mus/StartGame");
  SoundWrapper::PostEvent("Amb/Seagulls");
  SoundWrapper::PostEvent("Amb/Ocean");
}

void AudioStateListener::LevelStart() { Stop("Amb/Seagulls"); }

void AudioStateListener::LevelComplete() {
  Stop("Amb/Ocean");
  Stop("Amb/Wind");
}

void AudioStateListener::OnLevelEnd(Ref<Island>, EndOfLevel::Reason reason) {
  switch (reason) {
    case EndOfLevel::Reason::Won:
      SoundWrapper::PostEvent("Mus/LevelWon");
      return;
    case EndOfLevel::Reason::Wiped:
    case EndOfLevel::Reason::Fled:
      SoundWrapper::PostEvent("Mus/LevelLost");
      return;
    // A reason added to the enum needs a case above, or the end of the level throws.
    default:
      throw std::logic_error(
          fmt::format("Unhandled end of level condition ({})", EnumName(reason)));
  }
}

// A level may shut down without having run or completed, so this repeats the stops of LevelStart
// and LevelComplete.
void AudioStateListener::LevelShutdown() {
  Stop("Amb/Seagulls");
  Stop("Amb/Ocean");
  Stop("Amb/Wind");
}

}  // namespace skerwind
