#pragma once

#include <vector>

#include "engine/canvas/layout/placement.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/color.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/gameflow/menu_hooks.h"
#include "game/prelude.h"

namespace engine {
class RectTransform;
}

namespace skerwind {

class CreditsDef;
class CreditsGroupUI;
class IUIVisibility;

/// The credits: a tall column of blocks that scrolls up the screen, each block shown as it comes
/// into view, and a word when the whole column has passed the top.
class CreditsUI : public Component, public IGameSetup {
 public:
  REFLECT(CreditsUI, Component);

  static inline float scrollSpeed = 45;  ///< Canvas units a second of game time.
  /// A block comes on once its upper edge rises above this.
  static constexpr float kRevealEdge = -20;
  static constexpr float kFillShare = 0.4f;

  using TextAlign = CreditsAlign;

  static Ref<CreditsUI> Instance() { return instance; }

  void OnGameAwake() override;
  void Update() override;

  /// Starts the roll over from the bottom, its texts aligned and coloured so.
  static void Roll(TextAlign align, Color color);
  /// Hides the roll; a hidden roll reveals nothing and raises nothing.
  static void Cancel();

  static inline Event<> onCreditsFillScreen;
  /// The rest of the game hears it as `MenuHooks::creditsComplete`.
  static inline Event<>& onCreditsComplete = MenuHooks::creditsComplete;

  Ref<RectTransform> positionTransform;
  /// Never hidden block by block: it shows with the roll, whatever its colour and alignment.
  Ref<RectTransform> headerTransform;
  // What the blocks are built from at set-up: a copy of the template of each group's type, in the
  // definition's order, below `contentParent`.
  Ref<Transform> contentParent;
  Ref<CreditsDef> creditsDef;
  Ref<CreditsGroupUI> companyTemplate;
  Ref<CreditsGroupUI> groupTemplate;
  Ref<CreditsGroupUI> subgroupTemplate;

 private:
  void Start(TextAlign align, Color color);
  void BuildContent();

  static inline Ref<CreditsUI> instance;

  Ref<IUIVisibility> visibility;
  std::vector<Ref<RectTransform>> childBlocks;
  int currentChildBlock = 1;
  bool filledScreen = false;
  float position = 0;
  Alignment textAnchor = Alignment::Top;
  Color color = kWhite;
};

}  // namespace skerwind
