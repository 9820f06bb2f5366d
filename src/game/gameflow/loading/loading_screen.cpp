/*
 * Runs loading work behind a full-screen cover, one routine step per frame, and calls back when it
 * is done. A phase starts through one of the static entry points, raises the screen and hands its
 * routines to `RoutineWrapper`, which waits for full cover, steps them in order, lets the queued
 * descriptions play out and closes. Two animators run beside it, one for descriptions and one for
 * hints, and a tracked phase also has a watchdog for stalls. They share the `descriptions` queue,
 * which the work fills and the animator empties. `OnGameAwake` has to run before a phase can
 * begin, as it sets `instance`.
 */
#include "game/gameflow/loading/loading_screen.h"

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content.h"
#include "engine/core/clone.h"
#include "engine/core/memory.h"
#include "engine/core/world.h"
#include "engine/text/localization.h"
#include "game/foundation/threads/work_progress.h"
#include "game/gameflow/states/stack.h"
#include "game/input/input_helpers.h"
#include "game/islandgen/modules/placement_manager.h"
#include "game/islandgen/solver/set_up_shelf.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_save_meta.h"
#include "game/profile/records/campaign_stats.h"
#include "game/profile/records/user_save.h"
#include "game/profile/records/user_settings.h"
#include "game/render/canvas/ui_visibility.h"

namespace skerwind {
namespace {

// The decks of hints that are dealt below.
const RequireContent kNamedHere[] = {
    {RequireContent::Kind::TextStem, LoadingScreen::kHints},
    {RequireContent::Kind::TextStem, LoadingScreen::kTouchHints},
    {RequireContent::Kind::TextStem, LoadingScreen::kPointerHints},
    {RequireContent::Kind::TextStem, LoadingScreen::kPadHints},
    {RequireContent::Kind::TextStem, LoadingScreen::kBetweenRaidsHints}};

// Alpha per second: a hint fades out in about 1/6 s and in over about 1/3 s.
constexpr float kHintFadeOutSpeed = 6;
constexpr float kHintFadeInSpeed = 3;
// Longest frame time, in seconds, that a hint's fade counts. A frame of 0.5 s counts as 0.05, so
// the fade-out moves by 0.3 instead of jumping to its end.
constexpr float kLongestHintStep = 0.05f;
// Exponents that shape the swap of two descriptions. Halfway through, the new text is at 0.5^1.75,
// about 0.30 of its way, and the old at (1.2 * 0.5)^1.5, about 0.46.
constexpr float kIncomingCurve = 1.75f;
constexpr float kOutgoingCurve = 1.5f;
// Makes the old text finish early, at progress 1 / 1.2, about 0.83, while the new one is still
// arriving.
constexpr float kOutgoingLead = 1.2f;

void SetLocalHeight(Text& text, float height) {
  Vec3 position = text.transform->LocalPosition();
  position.y = height;
  text.transform->SetLocalPosition(position);
}

// Other code reads this state to hold back during a load, as `TemporaryCampaign` does in its
// update.
void SetStateLoading(bool on) {
  if (const Ref<Stack> stack = Stack::Instance()) stack->stateLoading->SetActive(on);
}

}  // namespace

DECLARE(LoadingScreen) {
  FIELDS(descriptionText, hintLocText, hintCanvasGroup, textVis, backgroundSolid, hintUpdateTime,
         specialHints);
}

void LoadingScreen::BeginLoadingPhase(std::string description, Action<> completionCallback,
                                      std::vector<Routine<>> routines) {
  Log::Info("LoadingScreen.BeginLoadingPhase {}", description);
  instance->BeginLoadingPhaseInternal(std::move(description), std::move(completionCallback),
                                      std::move(routines), false);
}

// The same as `BeginLoadingPhase`, but with `TrackLoadTime` watching for a stall.
void LoadingScreen::BeginLoadingPhaseWithTrackedTime(std::string description,
                                                     Action<> completionCallback,
                                                     std::vector<Routine<>> routines) {
  Log::Info("LoadingScreen.BeginLoadingPhaseWithTrackedTime {}", description);
  instance->BeginLoadingPhaseInternal(std::move(description), std::move(completionCallback),
                                      std::move(routines), true);
}

void LoadingScreen::UpdateDescription(std::string description) {
  // A phase that shows no text drops its updates. They would otherwise pile up in the queue, and
  // the phase waits for the queue to empty before it closes.
  if (!instance || !instance->textVisibility->IsVisible() || description.empty()) return;
  // A new description counts as progress, so it restarts the stall clock of `TrackLoadTime`.
  WorkProgress::Note();
  instance->descriptions.push_back(std::move(description));
}

const std::string& LoadingScreen::HintTerm() const { return hintLocText->Term(); }

void LoadingScreen::OnCreate() { World::onFocus.Add(this, &LoadingScreen::OnApplicationFocus); }

// Undoes the subscription made in `OnCreate`, so that the world does not call a destroyed screen.
void LoadingScreen::OnDestroy() {
  World::onFocus.Remove(this, &LoadingScreen::OnApplicationFocus);
  UIMenu::OnDestroy();
}

void LoadingScreen::OnApplicationFocus(bool focused) {
  Log::Info("{}", focused ? "True" : "False");
}

void LoadingScreen::OnGameAwake() {
  textVisibility = textVis->GetComponent<IUIVisibility>();
  textVisibility->SetVisible(false, true);
  visibility = GetComponent<IUIVisibility>();
  visibility->SetVisible(false, true);
  backgroundSolidVisibility = backgroundSolid->GetComponent<IUIVisibility>();

  instance = this;
  DealHints();

  hintText = hintLocText->GetComponent<Text>();
  // A second text under the same parent, so that the old and the new description can be on screen
  // together during a swap.
  descriptionText2 = Instantiate(descriptionText, descriptionText->transform->Parent());
  descriptionText2->SetText("test");
  // Taken before any swap changes the alpha; the swaps scale their fades by it.
  defaultDescriptionAlpha = descriptionText->GetColor().a;
}

// Leaves both hidden, so that `textShown` is false for a phase that begins after the screen was
// disabled.
void LoadingScreen::OnDisable() {
  if (textVisibility) textVisibility->SetVisible(false, true);
  if (backgroundSolidVisibility) backgroundSolidVisibility->SetVisible(false, true);
}

void LoadingScreen::BeginLoadingPhaseInternal(std::string description, Action<> completionCallback,
                                              std::vector<Routine<>> routines, bool trackTime) {
  // True when the screen closed in this very frame, as when a phase's callback begins the next
  // one. The two then look like one load: the hint stays and the text is not reset.
  const bool chained = closeTime.IsThisFrame();
  const bool empty = description.empty();
  const bool textShown = textVisibility->IsVisible();
  // A chained phase without a description keeps the text that is already up.
  const bool keepsText = chained && textShown;

  visibility->SetVisible(true, false);
  // Exactly one of the text and the solid background is asked to show. An unchained phase with no
  // description gets the solid one; the same phase chained to one with text keeps the text.
  textVisibility->SetVisible(!empty || keepsText, false);
  backgroundSolidVisibility->SetVisible(empty && !keepsText, false);
  sceneObject->SetActive(true);

  if (!chained) {
    descriptions.clear();
    ShowDescriptionAtOnce(description);
    hintCanvasGroup->alpha = 1;
    DealHints();
    UpdateHint();
  } else if (!empty) {
    // Queued instead of shown at once, so that it slides in over the previous phase's text.
    descriptions.push_back(std::move(description));
  }
  // Started ahead of the wrapper, so the reported time includes the wait for the screen to appear.
  if (trackTime) StartRoutine(TrackLoadTime());
  OpenMenu();
  StartRoutine(RoutineWrapper(std::move(completionCallback), std::move(routines)));
}

// Puts the pair in its resting state: the first text holds the words at height 0 and the second is
// empty and hidden. Each swap starts from here and ends here.
void LoadingScreen::ShowDescriptionAtOnce(const std::string& description) {
  descriptionText->SetText(description);
  descriptionText2->SetText("");
  descriptionText->SetAlpha(1);
  descriptionText2->SetAlpha(0);
  descriptionText->sceneObject->SetActive(true);
  descriptionText2->sceneObject->SetActive(false);
  SetLocalHeight(*descriptionText, 0);
}

// A pad in use wins over the touch setting; without loaded settings the pointer's hints are taken.
std::string_view LoadingScreen::ControlHintsCategory() {
  if (InputHelpers::ControllerTypeIs(ControllerType::Joystick)) return kPadHints;
  const bool touch = Profile::userSettings && Profile::userSettings->GetCursorBehaviour() ==
                                                  UserSettings::CursorBehaviour::Touch;
  return touch ? kTouchHints : kPointerHints;
}

// Either record is enough: a player with a defended island in the statistics gets these hints even
// at turn 0 of a new campaign.
bool LoadingScreen::BetweenRaidsReached() {
  const Shared<UserSave>& user = Profile::userSave;
  const Shared<CampaignSave>& campaign = Profile::campaign;
  return (user && user->stats && user->stats->islandsDefended > 0) ||
         (campaign && campaign->turnCount > 0);
}

void LoadingScreen::DealHints() {
  // The settings are read by now; since the last load the player may have picked up a pad or
  // switched to touch, and may have reached the map.
  const std::string_view controls = ControlHintsCategory();
  const bool betweenRaids = BetweenRaidsReached();
  // An unchanged deck is kept as it stands, so that dealing goes on from where the last load left
  // it.
  if (!hintTerms.empty() && controls == dealtControls && betweenRaids == dealtBetweenRaids) return;
  dealtControls = controls;
  dealtBetweenRaids = betweenRaids;
  hintTerms = Localization::TermsIn(kHints);
  for (std::string& term : Localization::TermsIn(controls)) hintTerms.push_back(std::move(term));
  if (betweenRaids) {
    for (std::string& term : Localization::TermsIn(kBetweenRaidsHints))
      hintTerms.push_back(std::move(term));
  }
  // Built from the whole list, so it has to come after the last term is added.
  hints = SmartShuffler<std::string>(hintTerms);
}

void LoadingScreen::UpdateHint() {
  const std::string current = hintLocText->Term();
  // A deck that holds nothing but the current hint could never give another, so it stays.
  const bool anotherExists =
      std::ranges::any_of(hintTerms, [&](const std::string& term) { return term != current; });
  // Draws until the term differs from the one on screen, since a fresh deck may begin with it.
  // With A and B in the deck and A showing, it goes on until B comes.
  std::string candidate = current;
  while (anotherExists && candidate == current && !candidate.empty()) candidate = hints.Get();
  hintLocText->SetTerm(candidate);
  // Objects that belong to one hint are on only while that hint shows.
  for (const HintData& special : specialHints) {
    if (special.gameObject) special.gameObject->SetActive(special.hintTerm == candidate);
  }
}

// The text's alpha counts only when the text is meant to show; otherwise a phase with the solid
// background would wait for it forever.
bool LoadingScreen::IsFullyShown() const {
  return visibility->Alpha() >= 1 && (!textVisibility->IsVisible() || textVisibility->Alpha() >= 1);
}

Routine<> LoadingScreen::RoutineWrapper(Action<> completionCallback,
                                        std::vector<Routine<>> routines) {
  while (!IsFullyShown()) co_yield NextFrame{};
  // Switched on only once the screen covers everything, with one more frame before the work
  // begins.
  SetStateLoading(true);
  co_yield NextFrame{};

  StartRoutine(DescriptionAnimator());
  StartRoutine(HintAnimator());
  for (Routine<>& routine : routines) {
    if (!routine) continue;
    bool more = true;
    while (more) {
      try {
        // One step per frame keeps the screen animated; a long step holds up the frame it runs in.
        more = routine.Step();
      } catch (const std::exception& exception) {
        // The screen stays up: whatever the phase was for did not happen.
        Log::Exception(exception, "a loading phase");
        // The callback is not called and the loading state stays on, so whatever waits for either
        // does not go ahead.
        co_return;
      }
      co_yield NextFrame{};
    }
    // A finished routine is progress too, even if it noted none itself.
    WorkProgress::Note();
  }
  while (!descriptions.empty()) co_yield NextFrame{};
  // A developer looking at the screen itself keeps it up once the work is done.
  while (dbgInfiniteLoad) co_yield NextFrame{};
  // Behind the screen, a load parses, builds and throws away more than the game then keeps; the
  // solvers' set-ups go too. It goes back on a thread of its own: the level's first frame comes
  // next, and would wait for it.
  if (const Ref<PlacementManager> catalogue = PlacementManager::Instance();
      catalogue && catalogue->setUps) {
    catalogue->setUps->Clear();
  }
  Memory::ReturnFreeAside();

  visibility->SetVisible(false, false);
  SetStateLoading(false);
  CloseMenu();
  // This stops the runner too, but it finishes its step: the callback may begin the next phase.
  StopAllRoutines();
  // Comes last: a phase begun any earlier would have its routines stopped along with these.
  if (completionCallback) completionCallback();
}

// Shows the queued descriptions one after another. The front entry stays in the queue until it has
// slid in and had its pause, which is how `RoutineWrapper` knows that the last one has been seen.
Routine<> LoadingScreen::DescriptionAnimator() {
  co_yield RealSeconds{kDescriptionPause};
  while (true) {
    while (descriptions.empty()) co_yield NextFrame{};
    // Both texts travel by the parent's height. At height 40 and progress 0.5 the new one is at
    // about -28 on its way up to 0, and the old one at about 19 on its way to 40.
    const float height = descriptionText->transform->Parent().As<RectTransform>()->Size().y;
    descriptionText2->SetText(descriptions.front());
    descriptionText2->sceneObject->SetActive(true);
    for (float progress = 0; progress < 1;
         progress += std::min(kLongestSwapStep, kSwapSpeed * Time::UnscaledDelta())) {
      const float incoming = std::pow(progress, kIncomingCurve);
      descriptionText2->SetAlpha(defaultDescriptionAlpha * incoming);
      SetLocalHeight(*descriptionText2, (incoming - 1) * height);
      const float outgoing = std::pow(std::min(kOutgoingLead * progress, 1.0f), kOutgoingCurve);
      descriptionText->SetAlpha(defaultDescriptionAlpha * (1 - outgoing));
      SetLocalHeight(*descriptionText, outgoing * height);
      co_yield NextFrame{};
    }
    // A phase begun meanwhile clears the list, and shows its own text at once.
    if (descriptions.empty()) continue;
    // The first text takes over the new words at the resting place, which also completes the last
    // fraction that the loop leaves out.
    ShowDescriptionAtOnce(descriptions.front());
    co_yield RealSeconds{kDescriptionPause};
    // Checked again because the list may have been cleared during the pause.
    if (!descriptions.empty()) descriptions.erase(descriptions.begin());
  }
}

// Changes the hint every `hintUpdateTime` real seconds, for as long as the phase runs. It ends
// only when the routines are stopped.
Routine<> LoadingScreen::HintAnimator() {
  while (true) {
    co_yield RealSeconds{hintUpdateTime};
    for (float alpha = 1; alpha > 0;
         alpha -= kHintFadeOutSpeed * std::min(Time::UnscaledDelta(), kLongestHintStep)) {
      hintCanvasGroup->alpha = alpha;
      co_yield NextFrame{};
    }
    // The loop can leave a little alpha behind; the term is changed only when nothing of it shows.
    hintCanvasGroup->alpha = 0;
    UpdateHint();
    for (float alpha = 0; alpha < 1;
         alpha += kHintFadeInSpeed * std::min(Time::UnscaledDelta(), kLongestHintStep)) {
      hintCanvasGroup->alpha = alpha;
      co_yield NextFrame{};
    }
    hintCanvasGroup->alpha = 1;
  }
}

// Logs an error when no work has been noted for more than `kStuckSeconds`. It only reports; the
// load goes on.
Routine<> LoadingScreen::TrackLoadTime() {
  const float start = Time::Now();
  // Game time runs on while islands build on other threads, and on a busy machine it can run far
  // ahead of them. So only time in which no work moved counts towards a report.
  float stalledSince = start;
  std::uint64_t progress = WorkProgress::Count();
  while (true) {
    co_yield RealSeconds{kStuckCheckInterval};
    // Any change in the count will do; its size does not matter.
    if (const std::uint64_t now = WorkProgress::Count(); now != progress) {
      progress = now;
      stalledSince = Time::Now();
      continue;
    }
    if (Time::Now() - stalledSince <= kStuckSeconds) continue;
    // There is no crash reporter to hand these to, so the log carries them.
    const Shared<CampaignSave>& campaign = Profile::campaign;
    const Shared<CampaignSaveMeta>& meta = Profile::activeCampaignMeta;
    Log::Info(
        "Profile.campaign.seed {}, Profile.activeCampaignMeta.seed {}, "
        "Profile.campaign.prefs.difficulty {}",
        campaign ? fmt::to_string(campaign->seed) : "none",
        meta ? fmt::to_string(meta->seed) : "none",
        campaign ? std::string(EnumName(campaign->prefs.difficulty)) : "none");
    Log::Info("Loading for {} seconds", Time::Now() - start);
    Log::Error("Loading for too long, stuck?");
    // Restarts the clock, so that a lasting stall is reported once per `kStuckSeconds` or so and
    // not at every check.
    stalledSince = Time::Now();
  }
}

}  // namespace skerwind
