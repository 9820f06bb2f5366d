#pragma once

#include <string>
#include <vector>

#include "game/foundation/variation/smart_shuffler.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/input/menus/ui_menu.h"
#include "game/prelude.h"

namespace engine {
class CanvasGroup;
class Localize;
class Text;
}  // namespace engine

namespace skerwind {

class IUIVisibility;

/// Covers the game while it changes from one situation to another: a new game, a load, entering or
/// leaving a level. A phase fades the screen in, switches `stateLoading` on, runs its routines one
/// step a frame, shows what is happening and turns over hints, then fades out, switches
/// `stateLoading` off and calls back. A phase begun in the frame in which the last one closed
/// carries on with the same text on screen. It is a menu, so that while it is up it has the focus
/// and the menus behind it hear nothing.
class LoadingScreen : public UIMenu, public IGameSetup {
 public:
  REFLECT(LoadingScreen, UIMenu);

  /// An object that is shown only while its hint is.
  struct HintData {
    REFLECT_FIELDS(HintData, hintTerm, gameObject);

    std::string hintTerm;
    Ref<SceneObject> gameObject;
  };

  static constexpr float kDescriptionPause = 0.1f;  ///< Seconds of real time around a swap.
  static constexpr float kSwapSpeed = 3.5f;         ///< Of the swap's progress, a second.
  static constexpr float kLongestSwapStep = 0.05f;  ///< Of the swap's progress, a frame.
  /// Of game time in which the work made no step, before a phase is reported.
  static constexpr float kStuckSeconds = 35;
  static constexpr float kStuckCheckInterval = 0.5f;  ///< Seconds of real time.
  /// The text categories of the hints: those of every device; those that name the controls of a
  /// touch screen, of a mouse and keyboard or of a pad, of which the deck takes the player's; and
  /// those of the campaign's map and shop, once the player has been there.
  static constexpr std::string_view kHints = "HINTS";
  static constexpr std::string_view kTouchHints = "HINTS_TOUCH";
  static constexpr std::string_view kPointerHints = "HINTS_POINTER";
  static constexpr std::string_view kPadHints = "HINTS_PAD";
  static constexpr std::string_view kBetweenRaidsHints = "HINTS_BETWEEN_RAIDS";

  /// The category of control hints for what the player plays with: the pad's while the last input
  /// came from one, else the one that the settings' cursor behaviour asks for.
  static std::string_view ControlHintsCategory();
  /// Whether the player has seen the map and its shop: a level won on this profile, or a campaign
  /// whose map has turned.
  static bool BetweenRaidsReached();

  /// `description` is already translated, and may be empty. Absent routines are skipped. Each
  /// routine is stepped once a frame, whatever it yields.
  static void BeginLoadingPhase(std::string description, Action<> completionCallback,
                                std::vector<Routine<>> routines);
  /// The same, and reports a phase that seems stuck: one that goes on and on while neither its
  /// routines nor the work on other threads (`WorkProgress`) move. Slow work is not stuck.
  static void BeginLoadingPhaseWithTrackedTime(std::string description, Action<> completionCallback,
                                               std::vector<Routine<>> routines);
  /// Queues a further description for the running phase, while its text is shown.
  static void UpdateDescription(std::string description);

  static Ref<LoadingScreen> Instance() { return instance; }

  /// The hint on show.
  const std::string& HintTerm() const;

  void OnGameAwake() override;
  void OnCreate() override;
  void OnDestroy() override;
  void OnDisable() override;

  Ref<Text> descriptionText;
  Ref<Localize> hintLocText;
  Ref<CanvasGroup> hintCanvasGroup;
  Ref<SceneObject> textVis;          ///< Carries the visibility of the whole text block.
  Ref<SceneObject> backgroundSolid;  ///< Carries the visibility of a plain opaque background.
  float hintUpdateTime = 8;          ///< Seconds of real time that a hint stays.
  /// For the developer's console: a phase whose work is done keeps the screen up until this is
  /// off again.
  static inline bool dbgInfiniteLoad = false;
  std::vector<HintData> specialHints;

 private:
  void BeginLoadingPhaseInternal(std::string description, Action<> completionCallback,
                                 std::vector<Routine<>> routines, bool trackTime);
  void ShowDescriptionAtOnce(const std::string& description);
  /// Builds the hint deck afresh when the controls that it names have changed.
  void DealHints();
  void UpdateHint();
  void OnApplicationFocus(bool focused);

  Routine<> RoutineWrapper(Action<> completionCallback, std::vector<Routine<>> routines);
  Routine<> DescriptionAnimator();
  Routine<> HintAnimator();
  Routine<> TrackLoadTime();
  bool IsFullyShown() const;

  static inline Ref<LoadingScreen> instance;

  Ref<Text> descriptionText2;
  Ref<Text> hintText;
  Ref<IUIVisibility> visibility;
  Ref<IUIVisibility> textVisibility;
  Ref<IUIVisibility> backgroundSolidVisibility;
  std::vector<std::string> hintTerms;
  SmartShuffler<std::string> hints;
  std::string_view dealtControls;
  bool dealtBetweenRaids = false;
  std::vector<std::string> descriptions;
  float defaultDescriptionAlpha = 1;
};

}  // namespace skerwind
