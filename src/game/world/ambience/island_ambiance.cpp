/*
 * Turns the level's state changes, the raiders ashore, the weather, the time scale and the
 * camera's view into sound events and their parameters. State callbacks end the intro and duck or
 * release the waterfalls, while `Update` counts down the intro timer and polls the wind, the heavy
 * raiders and the waterfall routine. `island` is set from `OnSetup` to `OnWipe`, and without it
 * `Update` advances the intro timer alone. The names in `introMusic` and `battleMusic` double as
 * flags: empty means there is nothing to stop.
 */
#include "game/world/ambience/island_ambiance.h"

#include <algorithm>

#include "engine/content/content.h"
#include "engine/core/time.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/time/time_manager.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/end_of_level.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/states/state.h"
#include "game/squads/core/faction.h"
#include "game/squads/raiders/viking_agent.h"
#include "game/units/agent.h"
#include "game/world/ambience/waterfall_splash.h"
#include "game/world/camera/cinematic_camera.h"
#include "game/world/camera/level_camera.h"
#include "game/world/environment/world_weather.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Mus/WhileFighting"},
    {engine::RequireContent::Kind::Sound, "Mus/LastWorldMusic"},
    {engine::RequireContent::Kind::Sound, "Mus/Checkpoint"},
    {engine::RequireContent::Kind::Sound, "Mus/GreenMeadows"},
    {engine::RequireContent::Kind::Sound, "Mus/ResultScreen"},
    {engine::RequireContent::Kind::Sound, "Amb/Waterfall"},
    {engine::RequireContent::Kind::Sound, "Amb/Wind"},
    {engine::RequireContent::Kind::Sound, "Amb/Slow"}};
}  // namespace

namespace skerwind {

DECLARE(IslandAmbiance) {
  FIELDS(paused, unpaused, waterfallDuckVolume, waterfallDuckInTime, waterfallDuckOutTime, winMusic,
         waterfallAmb, windAmb, slomoAmbiance, introMusicDelayTime, introMusicRepeatTime);
}

namespace {

constexpr float kMixerSeconds = 0.1f;
constexpr float kWindStep = 0.05f;

}  // namespace

void IslandAmbiance::OnAwake(Ref<IslandGameplayManager> levelManager) {
  // Must run before `manager` is replaced, since it finds the old states through it; it also keeps
  // a repeated awake from adding the handlers twice.
  Unsubscribe();
  manager = levelManager;
  // The first wave is called as the level starts running, and the battle's ducking lasts while
  // it runs; a won level's end has its own music.
  if (const Ref<IslandStateTree> states = manager ? manager->states : Ref<IslandStateTree>()) {
    if (states->running) {
      states->running->OnActivate.Add(this, &IslandAmbiance::OnCallFirstWave);
      states->running->OnDeactivate.Add(this, &IslandAmbiance::OnStopRunning);
    }
    if (states->EndOfLevel) {
      states->EndOfLevel->OnActivate.Add(this, &IslandAmbiance::OnEndOfLevelOn);
      states->EndOfLevel->OnDeactivate.Add(this, &IslandAmbiance::OnEndOfLevelOff);
    }
  }
  TimeManager::onTimeScaleChanged.Add(this, &IslandAmbiance::OnTimeScaleChanged);
}

void IslandAmbiance::Unsubscribe() {
  TimeManager::onTimeScaleChanged.Remove(this, &IslandAmbiance::OnTimeScaleChanged);
  const Ref<IslandStateTree> states = manager ? manager->states : Ref<IslandStateTree>();
  if (!states) return;
  for (const Ref<State>& state : {states->running, states->EndOfLevel}) {
    if (!state) continue;
    state->OnActivate.RemoveAllOf(this);
    state->OnDeactivate.RemoveAllOf(this);
  }
}

void IslandAmbiance::OnDestroy() { Unsubscribe(); }

bool IslandAmbiance::LevelWon() const {
  return manager && manager->endOfLevel &&
         manager->endOfLevel->reason == skerwind::EndOfLevel::Reason::Won;
}

bool IslandAmbiance::HeavyRaiderPresent() const {
  if (!island || !island->vikings) return false;
  const std::vector<Ref<Agent>>& agents = island->vikings->agents;
  // Compares the lists element by element, so a raider added, removed or replaced rebuilds the
  // parts, while an unchanged list costs no component search.
  if (agents != raidersSeen) {
    raidersSeen = agents;
    raiderParts.clear();
    for (const Ref<Agent>& agent : agents) {
      raiderParts.push_back(agent ? agent->GetComponent<VikingAgent>() : Ref<VikingAgent>());
    }
  }
  // The kind is read afresh, as a raider's reference may change under it.
  return std::ranges::any_of(raiderParts, [](const Ref<VikingAgent>& raider) {
    return raider && raider->type() == VikingType::Tank;
  });
}

void IslandAmbiance::OnSetup(Ref<Island> level) {
  island = level;
  waterfallDucked = false;
  // The routine reads `island`, which therefore has to be assigned first. Stepping it at once
  // starts the waterfall sound during setup instead of at the next `Update`.
  waterfallUpdate = WaterfallRoutine();
  waterfallUpdate.Step();
  SoundWrapper::PostEvent(slomoAmbiance);
  SoundWrapper::SetParameter(slomoAmbiance, "Slow", 0);
}

void IslandAmbiance::OnWipe(Ref<Island>) {
  island = {};
  waterfallUpdate = {};
  SoundWrapper::PostEvent(waterfallAmb, SoundAction::Stop);
  SoundWrapper::PostEvent(slomoAmbiance, SoundAction::Stop);
}

void IslandAmbiance::OnEnable() {
  // With a delay of 0 the first `Update` in which game time advances takes the timer below 0 and
  // posts the music; a frame with no time passing leaves it waiting.
  introTimer = introMusicDelayTime;
  SoundWrapper::PostEvent(windAmb);
  SoundWrapper::SetParameter(windAmb, "Intensity", Wind());
}

void IslandAmbiance::OnDisable() {
  EndIntroMusic();
  EndBattleMusic();
  SoundWrapper::PostEvent(windAmb, SoundAction::Stop);
  // `OnTimeScaleChanged` leaves the mixer alone while this component is disabled, so the paused
  // mix has to be undone here.
  if (unpaused) unpaused->TransitionTo(kMixerSeconds);
}

void IslandAmbiance::Update() {
  if (introTimer >= 0) {
    introTimer -= Time::Delta();
    if (introTimer < 0) {
      TriggerIntroMusic();
      // The next track is chosen anew when this runs out, and any overshoot of the timer is
      // dropped.
      introTimer = introMusicRepeatTime;
    }
  }
  if (!island) return;
  UpdateWind();
  UpdateBattleMusic();
  if (waterfallUpdate) waterfallUpdate.Step();
}

float IslandAmbiance::Wind() const {
  const Ref<WorldWeather> weather = WorldWeather::Instance();
  return weather ? weather->Current().wind : 0.0f;
}

void IslandAmbiance::UpdateWind() {
  const float wind = Wind();
  // Measures against the last value sent, not last frame's, so slow drift still gets through:
  // after 0.50 was sent, 0.53 is held back and 0.56 is sent. The initial -1 lets any wind from 0
  // up pass the first time.
  if (std::abs(prevWind - wind) <= kWindStep) return;
  SoundWrapper::SetParameter(windAmb, "Intensity", wind);
  prevWind = wind;
}

// Posts on the change alone, by whether `battleMusic` is empty. Music begun through
// `StartBattleMusic` is subject to the same check, and so stops at the next update that finds no
// heavy raider.
void IslandAmbiance::UpdateBattleMusic() {
  const bool heavyRaiderPresent = HeavyRaiderPresent();
  if (heavyRaiderPresent && battleMusic.empty()) {
    battleMusic = "Mus/WhileFighting";
    SoundWrapper::PostEvent(battleMusic);
  } else if (!heavyRaiderPresent && !battleMusic.empty()) {
    EndBattleMusic();
  }
}

std::string IslandAmbiance::SelectIntroMusic() const {
  const Ref<LevelNode> node = island ? island->levelNode : Ref<LevelNode>();
  if (node) {
    const Ref<Campaign> campaign = node->GetCampaign();
    if (campaign && campaign->EndLevel() == node) return "Mus/LastWorldMusic";
    if (node->HasCheckpoint()) return "Mus/Checkpoint";
    if (const auto& state = node->LevelStateRecord()) {
      for (const LevelObjectReference& reference : state->objectReferences) {
        // The first reference with a name wins; one left unnamed is passed over, so the default
        // can still apply.
        if (reference.key == LevelObjectReference::Key::IntroMusic && !reference.name.empty()) {
          return reference.name;
        }
      }
    }
  }
  return "Mus/GreenMeadows";
}

void IslandAmbiance::TriggerIntroMusic() {
  introMusic = SelectIntroMusic();
  SoundWrapper::PostEvent(introMusic);
}

void IslandAmbiance::EndIntroMusic() {
  if (!introMusic.empty()) {
    SoundWrapper::PostEvent(introMusic, SoundAction::Stop);
    introMusic.clear();
  }
  // Set even when no intro has sounded yet, which cancels a first posting that is still counting
  // down.
  introTimer = -1;
}

void IslandAmbiance::OnCallFirstWave() {
  EndIntroMusic();
  waterfallDucked = true;
}

void IslandAmbiance::StartBattleMusic(const std::string& name) {
  EndBattleMusic();
  battleMusic = name;
  SoundWrapper::PostEvent(battleMusic);
}

void IslandAmbiance::EndBattleMusic() {
  if (!battleMusic.empty()) SoundWrapper::PostEvent(battleMusic, SoundAction::Stop);
  battleMusic.clear();
}

void IslandAmbiance::EndOfLevel(bool active, bool won) {
  if (!won) return;
  playsResultMusic = active;
  SoundWrapper::PostEvent(winMusic, active ? SoundAction::Play : SoundAction::Stop);
}

void IslandAmbiance::OnTimeScaleChanged(float scale) {
  // A full stop does not count as slow motion: a scale of 0.3 gives 1, while 0 and 1 both give 0.
  // The mixer below differs, taking the paused mix at 0 as well as at 0.3. This parameter is sent
  // before the early return, so it stays current while filming or disabled.
  SoundWrapper::SetParameter(slomoAmbiance, "Slow", scale > 0 && scale < 1 ? 1.0f : 0.0f);
  // The filming camera keeps its own mix, the one without the interface.
  if (CinematicCamera::isActive() || !IsActiveAndEnabled()) return;
  MoveMixer(scale < 1);
}

void IslandAmbiance::MoveMixer(bool toPaused) {
  const Ref<AudioSnapshot>& snapshot = toPaused ? paused : unpaused;
  if (snapshot) snapshot->TransitionTo(kMixerSeconds);
}

// Runs for as long as the island stands, one turn per `Update`. The rates are volume per second:
// ducking to 0.5 over 4 seconds gives 0.5 / 4 = 0.125.
Routine<> IslandAmbiance::WaterfallRoutine() {
  const float duckDelta = 1 - waterfallDuckVolume;
  const float duckIn = duckDelta / waterfallDuckInTime;
  const float duckOut = duckDelta / waterfallDuckOutTime;
  const std::vector<Ref<WaterfallSplash>> splashes =
      island->GetComponentsInChildren<WaterfallSplash>(Inactive::Include);
  // Without splashes the routine ends here and the waterfall sound is never posted.
  if (splashes.empty()) co_return;
  SoundWrapper::PostEvent(waterfallAmb);
  const Ref<LevelCamera> camera = LevelCamera::Instance();
  for (const Ref<WaterfallSplash>& splash : splashes) {
    splash->visibility = WaterfallSplash::Visibility::Hidden;
  }
  float master = 1;
  // One splash a turn has its view tested, to spread the cost of the physics casts; with five
  // splashes each is tested every fifth turn.
  for (size_t next = 0;; next = (next + 1) % splashes.size()) {
    const Ref<WaterfallSplash>& splash = splashes[next];
    if (splash && camera && camera->CameraRef()) splash->UpdateVisibility(*camera->CameraRef());
    const float target = waterfallDucked ? waterfallDuckVolume : 1.0f;
    // Unscaled time lets the duck proceed at its usual pace in slow motion or a pause. A target
    // below `master` uses the duck-in rate, otherwise the duck-out rate.
    master =
        MoveTowards(master, target, Time::UnscaledDelta() * (target < master ? duckIn : duckOut));
    float sum = 0;
    // A splash may have gone since the list was made and then counts as silent. The sum has no
    // upper limit: two splashes at 0.2, ducked to 0.5, give 0.2.
    for (const Ref<WaterfallSplash>& each : splashes) sum += each ? each->volume : 0.0f;
    const float volume = master * sum;
    if (volume != prevWaterfallVolume) {
      SoundWrapper::SetParameter(waterfallAmb, "Intensity", volume);
      prevWaterfallVolume = volume;
    }
    co_yield {};
  }
}

}  // namespace skerwind
