/*
 * Runs attract mode from the events of the `Timeout`. Expiry blocks island generation and turns on
 * the state, the camera and the film; a reset undoes this and turns on `resetState`. The component
 * is enabled only in between, when `Update` watches for the end of the film or for another state
 * taking over.
 */
#include "game/gameflow/attract/demo_attract_mode.h"

#include "engine/content/content.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/camera.h"
#include "engine/video/video_player.h"
#include "game/gameflow/attract/idle_timeout.h"
#include "game/gameflow/states/state.h"
#include "game/input/menus/ui_manager.h"
#include "game/islandgen/pipeline/island_generator.h"

namespace skerwind {

DECLARE(DemoAttractMode) { FIELDS(cameraReference, attractState, resetState); }

bool DemoAttractMode::PlayVideo() {
  const Ref<DemoAttractMode> mode = FindFirst<DemoAttractMode>(Inactive::Include);
  if (!mode || !mode->timeout) return false;
  mode->timeout->ExpireTimeout();
  // This relies on the expiry event having run `OnTimedOut` by now, which sets `vidStarted`.
  return mode->vidStarted;
}

void DemoAttractMode::OnCreate() {
  videoPath = (engine::Content::BakedFolder() / videoFile).string();
  timeout = GetComponent<Timeout>();
  if (timeout) {
    timeout->OnTimedOut.Add(this, &Self::OnTimedOut);
    timeout->OnTimerReset.Add(this, &Self::OnTimerReset);
  }
  if (cameraReference) {
    videoPlayer = cameraReference->GetComponent<engine::VideoPlayer>();
    if (videoPlayer) videoPlayer->sceneObject->SetActive(false);
  }
  // It runs only while attract mode is on.
  SetEnabled(false);
}

void DemoAttractMode::OnDestroy() {
  if (timeout) {
    timeout->OnTimedOut.RemoveAllOf(this);
    timeout->OnTimerReset.RemoveAllOf(this);
  }
  // Destruction in the middle of attract mode must not leave the blocker behind.
  Release();
}

void DemoAttractMode::OnTimedOut() {
  // `blocking` pairs each added blocker with one removal, so a second expiry before a release adds
  // none.
  if (!std::exchange(blocking, true)) IslandGenerator::AddBlocker(this, this);
  onAttractModeTriggered();
  if (attractState) attractState->SetActive(true);
  if (const Ref<UIManager> manager = UIManager::Instance()) manager->CloseAll();
  // The player sits on the camera's object, which has to be active before `Play`.
  SetCameraOn(true);
  if (videoPlayer) {
    videoPlayer->url = videoPath;
    videoPlayer->Play();
    vidStarted = videoPlayer->IsPlaying();
  }
  SetEnabled(true);
}

void DemoAttractMode::Update() {
  if (!attractState || !attractState->IsActive()) {
    // Something else took the screen: the next level must not wait for its island behind a
    // blocker that nobody removes.
    Release();
    SetCameraOn(false);
    vidStarted = false;
    SetEnabled(false);
    return;
  }
  // The film's end takes the same way out as input: the reset fires `OnTimerReset`, which leaves
  // attract mode. A film that never started does not count as ended.
  if (videoPlayer && vidStarted && !videoPlayer->IsPlaying() && timeout) timeout->ResetTimer();
}

void DemoAttractMode::OnTimerReset() {
  // The timer also resets on ordinary input during play, and that must not switch the game to
  // `resetState`.
  if (!attractState || !attractState->IsActive()) return;
  Release();
  if (resetState) resetState->SetActive(true);
  SetCameraOn(false);
  SetEnabled(false);
  vidStarted = false;
}

void DemoAttractMode::Release() {
  if (std::exchange(blocking, false)) IslandGenerator::RemoveBlocker(this, this);
}

void DemoAttractMode::SetCameraOn(bool on) {
  if (!cameraReference) return;
  cameraReference->sceneObject->SetActive(on);
  if (!on && videoPlayer) videoPlayer->Stop();
}

}  // namespace skerwind
