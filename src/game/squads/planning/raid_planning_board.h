#pragma once

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/values_edited.h"
#include "engine/gfx/gizmos.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "game/foundation/access/singleton.h"
#include "game/squads/planning/raid_def.h"

namespace skerwind {

class Agent;
class Longship;
class RaidAgentToken;
class RaidShipToken;
class RaidSquadDef;
class RaidWaveToken;
class Squad;

/// The designers' board on which a raid is laid out by hand: wave tokens, ship tokens in them and
/// the raiders aboard each ship. Positions are the plan. Along a wave's depth a ship's distance is
/// its launch time, 4 seconds a unit; across it, ships that stand close form one group. Nothing in
/// a level uses it: a developer scene shows it, and developer tools edit and export it.
class RaidPlanningBoard : public Singleton<RaidPlanningBoard>, public IValuesEdited {
 public:
  REFLECT(RaidPlanningBoard, Component);

  /// Every wave token below, as the board was made.
  std::vector<Ref<RaidWaveToken>> waves;

  void OnCreate() override;
  /// Keeps the board flat.
  void OnValuesEdited() override;
};

/// A wave or ship token on the board. It keeps itself tidy while edited, draws itself as guides
/// in the gizmo view, and reorders the tokens one level below it.
class RaidToken : public Component, public IDrawGizmos, public IValuesEdited {
 public:
  REFLECT(RaidToken, Component);

  /// Where another token may be dropped onto this one, in its own space.
  virtual Bounds localDropBounds() = 0;
  /// Its level in the plan: 1 for a wave, 2 for a ship.
  virtual int depth() const = 0;
  virtual int bounty() = 0;
  virtual int agentCount() = 0;
  /// The token one level up; none for a wave.
  virtual Ref<RaidToken> parent() const = 0;
  /// The handle it is dragged by, in its own space.
  virtual Vec3 localDragPos() const = 0;
  virtual float dragRadius() const = 0;
  void OnDrawGizmos() override;
  void OnDrawGizmosSelected() override {}
  /// After its children were arranged.
  virtual void OnArrangeChildren() {}
  /// After `parent` has put it at `index` among the tokens it arranged.
  virtual void OnArranged(Ref<RaidToken> parent, int index) {}

  Ref<RaidPlanningBoard> board() const;
  Vec3 worldDragPos() const { return transform->TransformPoint(localDragPos()); }
  /// Whether the world point, taken into this token's space, lies in its drop box.
  bool Contains(Vec3 worldPoint);
  void DrawDragGizmo() const;
  /// Orders the tokens one level below it by their depth along the board, front first.
  void ArrangeChildren();
  /// The same for the tokens of `depth` below `root`, for a root that is no token, such as the
  /// board: each goes to the end of its siblings in order and hears `OnArranged(parent, index)`.
  static void Arrange(Ref<Transform> root, int depth, Ref<RaidToken> parent);

 protected:
  static constexpr float kGuideAlpha = 0.2f;
  /// How flat the drag handle's sphere is drawn.
  static constexpr float kHandleFlatness = 0.1f;

  /// Whether it is the selected object of the gizmo view.
  bool IsSelected() const;
  /// The pen of its drop box: white, yellow when selected, both faint.
  Color GuideColor() const { return (IsSelected() ? kYellow : kWhite).WithAlpha(kGuideAlpha); }
  /// Its drop box and drag handle, in its own space.
  void DrawDropBoxAndHandle();
  float DistanceFromView() const;
};

/// A wave of the plan: the ship tokens below it launch from its front line, a ship's distance
/// behind the line being its launch time.
class RaidWaveToken : public RaidToken {
 public:
  REFLECT(RaidWaveToken, RaidToken);

  static constexpr float width = 8;
  /// Depth of the drop box: 24 seconds of launches.
  static constexpr float kDropDepth = 6;
  /// Waves snap to this grid on the board.
  static constexpr float kSnap = 10;
  /// Ship groups are drawn only from this near.
  static constexpr float kGroupsShownWithin = 30;

  Bounds localDropBounds() override {
    return Bounds(Vec3(0, 0, kDropDepth / 2), Vec3(width, 0, kDropDepth));
  }
  int depth() const override { return 1; }
  int bounty() override;
  int agentCount() override;
  Ref<RaidToken> parent() const override { return {}; }
  Vec3 localDragPos() const override { return Vec3(0, 0, -0.6f); }
  float dragRadius() const override { return 0.5f; }
  void OnDrawGizmos() override;
  /// Snaps it to the board's grid, as each edit does.
  void OnDrawGizmosSelected() override { SnapToGrid(); }
  void OnArranged(Ref<RaidToken> parent, int index) override;
  /// Flattens it, snaps it to the grid and renames it.
  void OnValuesEdited() override;

  Vec3 center() const { return kZero; }
  Vec3 leftTip() const { return Vec3(-width / 2, 0, 0); }
  Vec3 rightTip() const { return Vec3(width / 2, 0, 0); }
  Bounds lineBounds() const { return Bounds(kZero, Vec3(width, 0, 0)); }
  /// Every ship token below it. Gathered once while the game runs, at every call otherwise.
  const std::vector<Ref<RaidShipToken>>& ships();
  /// Seconds from the first ship's launch to the last's.
  float duration();
  /// The time the wave is given: its launch span, a pause, and more for a richer wave.
  float timePadding();

  std::vector<Ref<RaidShipToken>> GetShipTokens() const;
  /// The ships in groups: across the wave, a gap of more than `kGroupGap` between two ships'
  /// hulls parts them.
  std::vector<std::vector<Ref<RaidShipToken>>> GetGroupedShips();
  static constexpr float kGroupGap = 0.5f;
  /// The wave as a plan's record: each group from its centre ship outwards.
  WaveDef GetWaveDef();
  /// "Wave " and its bounty.
  void SetName();

 private:
  void SnapToGrid();

  std::vector<Ref<RaidShipToken>> cachedShips;
  bool shipsGathered = false;
};

/// The templates of the longships that the ship tokens below it sail in.
class RaidShipList : public Component {
 public:
  REFLECT(RaidShipList, Component);

  std::vector<Ref<Longship>> longships;

  /// The first template, whatever the number of raiders; none for an empty list.
  Ref<Longship> GetLongship(int agentCount) const;
};

/// A longship of the plan, with its raiders as agent tokens on its own object.
class RaidShipToken : public RaidToken {
 public:
  REFLECT(RaidShipToken, RaidToken);

  /// Units of depth on the board to seconds of launch time.
  static constexpr float kSecondsPerUnit = 4;
  static constexpr float kNoShipRadius = 0.3f;
  static constexpr float kNoShipLength = 0.7f;
  /// How far ahead of the token its hull begins.
  static constexpr float kHullAhead = 0.4f;
  static constexpr float kDropMargin = 0.1f;
  /// The hull and each raider are drawn only from this near; farther, boxes.
  static constexpr float kHullShownWithin = 40;

  Bounds localDropBounds() override;
  int depth() const override { return 2; }
  int bounty() override;
  int agentCount() override;
  /// The nearest wave above it.
  Ref<RaidToken> parent() const override;
  Vec3 localDragPos() const override { return kZero; }
  float dragRadius() const override { return 0.2f; }
  void OnDrawGizmos() override;
  /// Spreads the agent tokens along the hull, each at the middle of its share.
  void OnArrangeChildren() override;
  void OnArranged(Ref<RaidToken> parent, int index) override { SetName(); }
  /// Flattens it, tidies its wave and renames it.
  void OnValuesEdited() override;

  Ref<RaidWaveToken> wave() const { return parent().As<RaidWaveToken>(); }
  /// The nearest list of ships, on its own object or above.
  Ref<RaidShipList> shipDef() const;
  /// The list's first ship; none without a list, or with an empty one.
  Ref<Longship> ship() const;
  /// The ship's capsule; `kNoShipRadius` and `kNoShipLength` without a ship.
  float radius() const;
  float length() const;
  std::string shipName() const;
  /// The nearest squad of raiders, on its own object or above.
  Ref<RaidSquadDef> squadDef() const;
  Ref<Squad> squadPrefab() const;
  /// Seconds after the wave's start: its depth on the board, to the nearest second.
  int localTime() const;
  /// Moves it to that launch time, none earlier than 0; only inside a wave.
  void localTime(int seconds);
  std::string localTimeString() const { return fmt::format("{} s", localTime()); }
  std::vector<Ref<RaidAgentToken>> agents() const;
  /// The hull on the board, in its own space, just ahead of the token.
  Bounds shipBounds() const;
  /// "EMPTY", or each agent token's count and raiders' name: "3 Sword, 1 Tank".
  std::string agentSummary() const;

  ShipDef GetShipDef() const;
  /// The ship's name, its launch time and who is aboard.
  void SetName();

 private:
  int CrewCount() const;
  void DrawHull(Color color) const;
  void DrawCrew() const;
};

/// So many raiders of one kind aboard the ship token on the same object.
class RaidAgentToken : public Component, public IValuesEdited {
 public:
  REFLECT(RaidAgentToken, Component);

  static constexpr float kNoAgentRadius = 0.12f;

  Ref<Agent> agent;
  int count = 1;
  /// Its place along the ship, in the ship's space; the ship's arranging sets it.
  float depth = 0;

  float agentRadius() const;
  float agentDiameter() const { return 2 * agentRadius(); }
  /// The raiders' colour in guides; white without a template.
  Color agentColor() const;
  std::string agentName() const;
  /// The bounty of one raider; 0 for a template that is no raider.
  int agentBounty() const;
  int totalBounty() const { return agentBounty() * count; }
  /// Its place in the world: on its ship, at its depth.
  Vec3 worldPosition() const;
  /// The raiders as a block round `worldPosition`; none across for a count of 0 or less.
  Bounds bounds() const;
  /// Columns of the block: ⌈√count / 2⌉; and enough rows for everyone.
  int columns() const;
  int rows() const;
  float area() const { return agentDiameter() * static_cast<float>(count) * agentDiameter(); }
  Ref<RaidShipToken> ship() const { return GetComponent<RaidShipToken>(); }

  ShipLoadDef GetShipLoadDef() const;
  /// Tidies its ship.
  void OnValuesEdited() override;
};

}  // namespace skerwind
