#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "game/foundation/states/agent_state.h"
#include "game/navigation/fields/flow_field.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/units/agent_component.h"
#include "game/units/attack.h"
#include "game/units/lazy_beats.h"
#include "game/units/worry.h"

namespace engine {
class Animator;
class SphereCollider;
}  // namespace engine

namespace skerwind {

class Body;
class Brain;
class Faction;
class Ragdoller;
class Squad;
class SpriteAnimator;
class BatchedSprite;
class Stun;

/// One unit on the battlefield: a soldier, a hero or a raider. Its squad makes it from a template,
/// names its side and calls `Setup`; the unit loop steps it once a frame from `Spawn` on.
///
/// Everything it does hangs on its tree of states: "Life" ("Alive" or "Dead"), "Navigation"
/// ("Grounded" or a flight), "Spawned", "MoveAnimate", and "AliveAndGrounded", which holds while
/// the first three agree and carries "Exclusives", the slot of the brain, stun and special moves.
/// Positions: `navPos` is mesh-local, `wPos` and `velocity` are world space.
class Agent : public Component {
 public:
  REFLECT(Agent, Component);

  /// A turn request for one update.
  struct Look {
    Vec3 dir{0};
    float speed = 0;      ///< Degrees a second.
    float threshold = 0;  ///< Degrees within which it does not turn.
  };

  /// Hears of a blow that the agent survived.
  /// A part of the unit whose look follows the unit's sprites or level, refreshed on request.
  struct IUpdateVisuals {
    virtual ~IUpdateVisuals() = default;
    virtual void UpdateVisuals() = 0;
  };

  struct IPostAttack {
    virtual ~IPostAttack() = default;
    virtual void PostAttack(const Attack& attack, float addedVelocity, bool& keepGoing) = 0;
  };

  static constexpr float kRadius = 0.12f;  ///< At scale 1.
  /// How far from a house's walls or a beached hull a man's middle keeps, in radii.
  static constexpr float kFootprintMargin = 0.5f;
  /// A man held by walls to less than this share of his step, for more than so many steps in a
  /// row, goes through them until he is out.
  static constexpr float kHeldShare = 0.25f;
  static constexpr int kHeldFrames = 90;
  /// So does one whom hulls have turned in more than `kHeldFrames` steps while he got no further
  /// than this many radii from where they first turned him: one who rocks to and fro in a pocket
  /// between hulls, or between a hull and the water. A man turned only now and then counts afresh
  /// after three times as many steps.
  static constexpr float kHeldReach = 2;
  static constexpr float kChestHeight = 0.23f;  ///< At scale 1.
  static constexpr float kDeadLinger = 8;       ///< Seconds before a dead body is removed.
  static constexpr float kLaunchLift = 0.9f;    ///< The least lift that throws a unit.

  /// Every spawned agent, in order of spawning. The unit loop walks it by index.
  static std::vector<Ref<Agent>> allActive;

  ~Agent() override;

  // Life and combat
  void Setup(const NavPos& at);
  void Spawn();
  /// True when this blow killed the agent.
  bool DealDamage(Attack attack);
  /// Reports the death and removes the unit at once, as the end of a level does.
  void KillImmediate();
  /// Raises `onFinalDeath` and destroys the unit's object, once.
  void FinalDeath();
  /// The unit has been counted out and its object is going.
  bool FinalDeathDone() const { return finalDeathDone; }
  void FillHealth() { health = maxHealth; }
  void Intimidate(float soft, float hard);

  // Position and facing
  void SetNavPos(const NavPos& value) { navPos = value; }
  /// Turns at once to face along the horizontal part of `dir`.
  void SetDirection(Vec3 dir);
  void LookInDirection(Vec3 dir, float speed, float threshold) { look = {dir, speed, threshold}; }
  void LookAt(Vec3 pos, float speed, float threshold) { look = {pos - wPos, speed, threshold}; }
  void ApplyLook();
  void MaybeFixNavPos();
  /// Whether a straight walk over the mesh reaches `other`, who must be alive and grounded.
  bool TriCast(const Ref<Agent>& other) const;

  /// Every spawned agent's frame, once `AgentUpdater::Apply` has begun it: the proximity news, then
  /// each agent's step. An agent whose step throws is removed, unless it leads its squad.
  static void UpdateAllAgents(float dt, float forceDt);
  /// Start loading what a step reads first: of the agent itself, and then, once that has come, of
  /// its parts. The unit loop asks for them a unit or two ahead of the one it steps.
  void PrefetchSelf() const;
  void PrefetchParts() const;
  /// One step of the unit loop; see docs/units.md.
  void FixedUpdateAgent(float dt, float forceDt, float velocityScale);

  // Animation
  void PlayAnimation(std::string_view anim);
  void PlayAnimation(std::string_view anim, float normalizedTime);
  void PlayAnimation(std::string_view anim, std::function<void()> action);
  /// Animation events.
  void StartThrow();
  void Throw();
  void DoAnimationAction();
  float AnimationTime() const;
  /// The clip started before this step has played to its end.
  bool AnimationDone() const { return !animationChangeFrame && AnimationTime() >= 1; }

  // Setters for state change events.
  void SetDangerous(bool v) { dangerous = v; }
  void SetMoveAnimate(bool v) { moveAnimateState->SetActive(v); }
  void SetMoveAnimateInverse(bool v) { moveAnimateState->SetActive(!v); }
  void SetCollider(bool v);
  void SetColliderInverse(bool v) { SetCollider(!v); }
  void UpdateAliveAndGrounded();
  /// Writes the damage taken into the sprite's blue channel.
  void UpdateColor();
  /// The player squad's selection display changed.
  /// Gives the unit its hero's squad level: a player's unit grows with it, and every level part
  /// of the unit, inactive ones too, follows it.
  void SetLevel(int level);
  /// Refreshes every part of the unit, inactive ones too, whose look follows the unit.
  void UpdateVisuals();
  void SetSelection(bool selected, bool showGodray);
  /// The unit's behaviour of type `T`; one added to its object and set up with the unit when it
  /// has none. An existing one is not set up again.
  template <class T>
  Ref<T> GetOrAddComponent();

  // Derived
  bool IsEnglish() const;
  bool IsViking() const;
  float Scale() const;
  void SetScale(float value);
  float Radius() const { return Scale() * kRadius; }
  /// Steps back out of the houses' walls and the beached hulls that the step from `from` went into.
  void KeepOutOfFootprints(Vec3 from);
  float Area() const { return Radius() * Radius() * 3.2f; }
  float Mass() const;
  float ChestHeight() const;
  Vec3 ChestOffset() const { return Vec3(0, ChestHeight(), 0); }
  Vec3 ChestPos() const;
  Vec3 WChestPos() const { return wPos + ChestOffset(); }
  Vec3 LPos() const { return navPos.Pos(); }
  Vec3 LookDir() const;
  float HealthFraction() const { return health / maxHealth; }
  float TotalIntimidation() const { return hardIntimidation + softIntimidation; }
  bool Intimidated() const { return TotalIntimidation() > 0; }
  /// Own presence over all presence at `navPos`; sampled once a frame.
  float FriendRatio();
  float EnemyRatio() { return 1 - FriendRatio(); }
  /// The agent behind the nearest enemy record, when it stands on the mesh.
  Ref<Agent> EnemyAgent() const;
  Ref<Brain> EnemyBrain() const;
  bool IsAliveAndGrounded() const { return aliveAndGroundedNow; }
  bool IsDead() const { return deadState && deadState->IsActive(); }
  const Shared<AgentState>& RootState() { return stateRoot.RootState(); }
  Ref<SphereCollider> Col();

  // Identity and place
  Ref<Faction> faction;
  Ref<Squad> squad;
  float walkedDistance = 0;

  // Movement
  // All that the pushes' hand-over reads of a unit lies together from here on, on a line's
  // boundary (the unit is gathered on one), and so does all that the frame's first walk reads and
  // writes (`AgentUpdater`), with the unit's place after it: two lines of the unit in all, and
  // the second, which the squads' updates read for the place, is at hand when they follow.
  /// Its object's transform, taken with its parts: the hand-over reads the scale through it, not
  /// through the unit's first line. Empty before the unit is set up, or once that one is gone.
  alignas(64) Ref<Transform> ownTransform;
  NavPos navPos;
  Vec3 walkDir{0};
  float movability = 1;
  float enemyMovability = 1;
  /// The flag of "AliveAndGrounded", echoed here beside what the pushes' hand-over reads: the
  /// searches and walks over many units ask for it far more often than it changes.
  bool aliveAndGroundedNow = false;
  /// Whether its stun has any left to drain (`Stun`): the drain then leaves the stun's lines alone.
  bool stunToDrain = false;
  /// The flags of "Grounded" and "MoveAnimate", echoed as the one above, for the step of every
  /// frame and the body's.
  bool groundedNow = false;
  bool moveAnimateNow = false;
  /// Where the pushes handed back last name it, while they are the ones in hand (`AgentUpdater`).
  uint32_t pushSlot = 0;
  uint32_t pushRound = 0;
  Vec3 force{0};
  /// Cleared as the frame begins, beside the push taken up then.
  float hardIntimidation = 0;
  float softIntimidation = 0;
  Vec3 wPos{0};
  Vec3 velocity{0};
  /// What the frame's proximity news asks of every unit after the flag above, beside it.
  Ref<Brain> brain;
  triflow::Data enemyData;  ///< Written by every step, with the two below.
  float enemyDist = 0;
  Vec3 enemyDir{0};
  float maxSpeed = 2;
  float speed = 2;

  // Health and combat
  float maxHealth = 1;
  float health = 1;
  bool shield = false;
  bool dangerous = false;
  std::optional<LazyBeats> beats;
  std::optional<Worry> rangeWorry;

  // Written by every step
  float orderDist = 0;
  Vec3 orderDir{0};

  // Cached parts
  Ref<Body> body;
  Ref<Stun> stun;
  Ref<Ragdoller> ragdoller;
  Ref<Animator> animator;
  Ref<SpriteAnimator> spriteAnimator;
  Ref<BatchedSprite> batchedShadow;
  Ref<SceneObject> shadow;  ///< Set on the template.
  bool animationChangeFrame = false;
  Look look;

  AgentStateRoot stateRoot{16};
  Shared<AgentState> aliveAndGrounded;
  Shared<AgentState> spawned;
  Shared<AgentState> exclusives;
  Shared<AgentState> lifeState;
  Shared<AgentState> deadState;
  Shared<AgentState> aliveState;
  Shared<AgentState> navigationState;
  Shared<AgentState> groundedState;
  Shared<AgentState> moveAnimateState;

  void OnDestroy() override;

 private:
  /// The flat direction of the last look and its rotation: a unit that keeps looking one way
  /// asks for the same rotation frame after frame. While it holds that look, the rotation that it
  /// found within the threshold, and that threshold.
  struct LookedAlong {
    Vec3 flat{std::numeric_limits<float>::quiet_NaN()};
    Quat rotation = kNoRotation;
    bool held = false;
    float heldWithin = 0;
    Quat heldAt = kNoRotation;
  };
  LookedAlong lookedAlong;

  void CacheParts();
  /// Stops the states' echoes into this unit, as it must before it goes or makes them anew.
  void EchoNoMore();
  /// A raider takes its faction's colour, a player's unit its hero's, brightened.
  void SetDebugColor();
  void BuildStateTree();
  void GroundStep(float dt, float forceDt, float velocityScale);
  void Walk(Vec3& pos, float dt);
  void SlideOrBounce(const Edge& edge, Vec3 localVelocity, const NavigationMesh& mesh);
  void DeadUpdate();
  /// To `kept`, or out by another side where the mesh's border closes that way.
  void StepOutOfFootprints(Vec3 kept, float margin, bool hulls);

  Ref<SphereCollider> _col;
  int friendRatioFrame = -1;
  int heldByWalls = 0;        ///< Steps in a row that walls have held him back.
  int turnedByHulls = 0;      ///< Steps in which hulls turned him since `turnedAt`.
  int turnedSteps = 0;        ///< Steps since hulls first turned him at `turnedAt`.
  Vec3 turnedAt{0};           ///< Where hulls first turned him, on his mesh.
  bool throughWalls = false;  ///< Squeezing through walls that held him too long.
  float friendRatio = 0.5f;
  bool finalDeathDone = false;

  // What only a blow, a death, an animation's event or a display reads comes last, past all that
  // a step reads: the unit's lines that every frame touches stay fewer.
 public:
  std::string hurtSound;
  std::vector<Ref<AgentComponent>> agentComponents;
  std::vector<IAttackResponder*> attackResponders;
  std::vector<IPostAttack*> postAttacks;
  /// Its colour in developers' sketches; a raider takes its side's as it is set up.
  Color uniqueDebugColor{1, 1, 1, 1};

  Event<> onFinalDeath;
  /// Raised by `SetSelection`: the agent, whether it is selected, whether a light beam should show.
  Event<Ref<Agent>, bool, bool> onAgentSelected;
  std::function<void()> onStartThrow;
  std::function<void()> onThrow;
  std::function<void()> animationAction;
};

template <class T>
Ref<T> Agent::GetOrAddComponent() {
  if (const Ref<T> found = GetComponent<T>()) return found;
  const Ref<T> made = sceneObject->template AddComponent<T>();
  static_cast<IAgentSetup&>(*made).Setup(Ref<Agent>(this));
  return made;
}

}  // namespace skerwind
