#pragma once

#include <string>
#include <vector>

#include "engine/gfx/mesh.h"
#include "engine/math/quaternion.h"
#include "game/campaign/campaign.h"
#include "game/foundation/states/agent_state.h"
#include "game/input/level/click_passer.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/units/agent.h"
#include "game/units/agent_component.h"
#include "game/units/level_parts.h"

namespace skerwind {

/// Where a unit is drawn, as against where it is simulated. The body hops after its agent in short
/// steps, one half of the walk clip each, and slides with it while it is knocked about.
///
/// States: "Hop" ("Standing" or "Stepping") and "Slide", under the agent's "Grounded".
class Body : public AgentComponent, public ILevelComponent, public IPassedClick {
 public:
  REFLECT(Body, AgentComponent);

  static constexpr float kBaseStepSeconds = 0.4f;
  static constexpr float kStepSecondsPerLength = 0.08f;

  Vec3 WalkDelta() const { return walkDelta; }
  bool Moving() const { return moving; }
  /// Ends a step at once, where the body stands.
  void StopStep();

  /// The flags of "Hop" and "Stepping", echoed here beside the unit's handle, which the step and
  /// the upright walk of every frame read first (`AgentState::EchoTo`).
  bool hoppingNow = false;
  bool steppingNow = false;
  bool footstepSoundsEnabled = true;
  std::string baseMoveSoundRef = "Sfx/Unit01/Move";
  /// An extra footstep per squad level, entry level + 1; empty for none.
  std::vector<std::string> moveSoundLevelOverlay;
  /// The extra footstep of the unit's level; empty for none.
  std::string layeredMoveSoundRef;

  void OnSetLevel(Ref<Agent> agent, int level) override;
  /// Hands a click on the unit to its squad's receiver, when there is one.
  void OnPassedClick(Ref<ClickPasser> passer, const PointerEvent& event,
                     const RaycastHit& hit) override;
  /// Lays the shadow down on the ground where the body stands now.
  void UpdateRotation();
  /// Half way between the ground's normal at `pos` and straight up, in its mesh's frame.
  static Quat ShadowRotationAt(const NavPos& pos);
  /// Lays the shadow down where the frame's update left that to a step that did not come.
  void SettleShadow();

  Quat CurrentShadow() const { return currentShadow; }
  bool Local() const { return local; }

  Shared<AgentState> hopping;
  Shared<AgentState> sliding;
  Shared<AgentState> stepping;
  Shared<AgentState> standing;

  float step = 1;      ///< 0 at the start of a step, 1 at its end.
  float stepTime = 1;  ///< Seconds.
  bool alternating = false;

  /// How deep in the grass the picture stands: 1 in flight, the ground's own where it lands.
  void SetGrass(float grass);

  ~Body() override;

 protected:
  void Setup() override;

 private:
  float SpeedFactor();
  void SetWalkDelta(Vec3 value);
  void StepUpdate();
  void StandUpdate();
  void SlideUpdate();
  void FollowVelocity(Vec3& point);
  void ApplyShadow();
  /// `ShadowRotationAt`, worked out again only for a new place: a unit that stands, or that is
  /// pushed by less than its place's rounding, asks it of the same place frame after frame.
  Quat ShadowAt(const NavPos& pos);
  void KeepUpright();
  /// Stops the states' echoes into this body.
  void EchoNoMore();

  NavPos endPos;
  Vec3 anchor{0};
  Vec3 startPos{0};
  Vec3 walkDelta{0};
  bool moving = false;
  bool local = true;
  Quat startShadow = kNoRotation;
  Quat endShadow = kNoRotation;
  Quat currentShadow = kNoRotation;
  bool shadowOwed = false;  ///< Upright on the island, the shadow waits for the step's own write.
  float startGrass = 0.5f;
  float endGrass = 0.5f;
  /// The place that `ShadowAt` was last asked of, and its answer.
  struct ShadowFound {
    bool known = false;
    const Tri* tri = nullptr;
    Vec2 posXZ{0};
    Quat rotation = kNoRotation;
  };
  ShadowFound shadowFound;
};

/// Tints a mesh the unit carries (a shield's face, a cap) with a colour taken from its sprite
/// sheet, so that each look of a unit gets its own.
class BodyColoredMesh : public AgentComponent,
                        public Agent::IUpdateVisuals,
                        public Campaign::ICampaignDestroy {
 public:
  REFLECT(BodyColoredMesh, AgentComponent);

  void UpdateVisuals() override;
  void OnCampaignDestroy(Campaign& campaign) override;
  void OnDestroy() override;

  Color color{1, 1, 1, 1};

 private:
  void DropMesh();
  Ref<Mesh> mesh;  ///< Its own copy.
};

}  // namespace skerwind
