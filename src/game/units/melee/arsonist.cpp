/*
 * Takes a raider from the squad's order to a thrown torch. MaybeAct chooses the house, keeps the
 * raider's place in its queue and, once the house grants the throw, activates the throwing state.
 * That state plays the clip, whose events come back through the agent's callbacks: SpawnTorch puts
 * a pooled torch in the hand and Throw releases it at the target. Walking follows the pather's
 * order, and OnDestroy undoes the ties to the house and the brain.
 */
#include "game/units/melee/arsonist.h"

#include "engine/core/transform.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/village/house.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/squads/core/faction.h"
#include "game/squads/raiders/viking_pather_squad.h"
#include "game/units/agent.h"
#include "game/units/melee/torch.h"

namespace skerwind {

DECLARE(Arsonist) { FIELDS(torchTransform); }

namespace {

constexpr float kTurnSpeed = 720;
constexpr float kTurnThreshold = 20;
constexpr float kAtHouse = 0.2f;
constexpr float kEnemyTooClose = 1;

}  // namespace

void Arsonist::Setup() {
  const Ref<Agent> owner = agent();
  if (!owner->brain) return;
  throwing = AgentState::Create("ThrowingTorch", owner->brain->actingState, {.exclusive = true});
  throwing->OnChange.Add(this, [this](bool on) { agent()->SetMoveAnimateInverse(on); });
  throwing->OnActivate.Add(this, [this] {
    const Ref<Agent> owner = agent();
    if (target) owner->SetDirection(target->worldTargetPos - owner->wPos);
    owner->PlayAnimation("Throw");
    owner->onThrow = [this] { Throw(); };
    owner->onStartThrow = [this] { SpawnTorch(); };
  });
  throwing->OnUpdate.Add(this, [this] {
    const Ref<Agent> owner = agent();
    if (target) owner->LookAt(target->worldTargetPos, kTurnSpeed, kTurnThreshold);
    if (owner->AnimationDone()) {
      torch = {};
      throwing->SetActive(false);
    }
  });
  throwing->OnDeactivate.Add(this, [this] {
    // A throw cut short leaves no torch burning in a dead hand.
    if (torch) {
      torch->ReturnToPool();
      torch = {};
    }
  });
}

bool Arsonist::WantsControl() { return pather && pather->WantsControl(); }

void Arsonist::SampleOrder(const NavPos& at, Vec3& dir, float& dist) {
  if (pather) {
    pather->SampleOrder(at, dir, dist);
  } else {
    dir = Vec3(0);
    // Far beyond kAtHouse, so having no order cannot pass for having arrived.
    dist = 100;
  }
}

Ref<House> Arsonist::GetNewTarget(Brain&) {
  const Ref<Agent> owner = agent();
  // An enemy nearer than 1 leaves the raider without a target, and MaybeAct then gives up his
  // place in the queue.
  if (!owner->navPos.OnMain() || owner->enemyDist < kEnemyTooClose || !pather) return {};
  const Ref<House> house = pather->house;
  if (house && house->Intact() && owner->orderDist <= kAtHouse) return house;
  return {};
}

bool Arsonist::MaybeAct(Brain& brain) {
  const Ref<Agent> owner = agent();
  if (!owner->navPos.OnMain()) return false;
  const Ref<House> next = GetNewTarget(brain);
  // The queue is touched only when the choice changes, so a raider who keeps his house keeps his
  // place. LeaveQueue works on the old target and therefore has to run before target is
  // overwritten.
  if (next != target) {
    LeaveQueue();
    if (next) next->AddArsonist(Ref<Component>(this));
  }
  target = next;
  // The house may refuse; the raider then stays queued and asks again at the next call.
  if (!target || !target->TryThrow(Ref<Component>(this))) return false;
  throwing->SetActive(true);
  return true;
}

void Arsonist::SpawnTorch() {
  const Ref<PrefabManager> prefabs = PrefabManager::Instance();
  if (!prefabs || !prefabs->torch) return;
  // An exhausted pool hands out nothing: then there is simply no torch to throw.
  const Ref<Torch> made = prefabs->torch->GetInstance<Torch>();
  if (!made) return;
  torch = made;
  const Ref<Transform> hand = torchTransform ? torchTransform : transform;
  torch->transform->SetParent(hand, Keep::WorldPose);
  torch->transform->SetLocalScale(Vec3(1));
  torch->transform->SetLocalPosition(Vec3(0, 0.1f, 0));
  // This sets the world rotation, not the local one, so the torch starts upright whatever the tilt
  // of the hand.
  torch->transform->SetRotation(Quat());
}

void Arsonist::Throw() {
  if (!torch) return;
  const Vec3 from = torch->transform->Position();
  const Ref<Agent> owner = agent();
  if (owner->faction) {
    // Under the run's container the torch no longer moves with the hand; keeping the world pose
    // leaves it where it was released.
    if (const Ref<Island> island = owner->faction->island(); island && island->runContainer)
      torch->transform->SetParent(island->runContainer, Keep::WorldPose);
  }
  torch->Shoot(from, target);
  // Letting go of the reference keeps the end of the throwing state from returning a torch in
  // flight to the pool.
  torch = {};
}

void Arsonist::ApplyWalk() {
  const Ref<Agent> owner = agent();
  owner->walkDir = owner->orderDir;
  owner->speed = owner->maxSpeed * walkSpeed;
}

void Arsonist::ApplyOrder() {
  const Ref<Agent> owner = agent();
  if (!owner->navPos.Valid()) return;
  ApplyWalk();
  if (owner->navPos.OnMain()) {
    owner->LookInDirection(owner->walkDir, kTurnSpeed, kTurnThreshold);
  } else if (NavigationMesh* deck = owner->navPos.GetNavigationMesh()) {
    // The border vector is in the deck's local space and has to be turned into world space before
    // it is mixed with the deck's forward.
    const Vec3 border = deck->transform->TransformDirection(owner->navPos.GetBorderVector());
    owner->LookInDirection(deck->transform->Forward() - border * 0.2f, kTurnSpeed, kTurnThreshold);
  }
}

void Arsonist::LeaveQueue() {
  if (target) target->RemoveArsonist(Ref<Component>(this));
}

void Arsonist::OnDestroy() {
  LeaveQueue();
  if (const Ref<Agent> owner = agent(); owner && owner->brain) {
    owner->brain->RemoveAction(this);
    // The list holds bare pointers, which would dangle once this is destroyed. The cast matters
    // because the IAgentOrder base can lie at another address than the object itself.
    std::erase(owner->brain->orderList, static_cast<IAgentOrder*>(this));
  }
}

}  // namespace skerwind
