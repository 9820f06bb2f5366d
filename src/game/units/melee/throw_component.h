#pragma once

#include <string>

#include "engine/core/event.h"
#include "game/foundation/states/agent_state.h"
#include "game/units/agent_component.h"
#include "game/units/brain.h"

namespace skerwind {

struct IThrowable;

/// Lets a unit throw what it was handed (a hero's bomb) at a point: it holds the thing hidden in
/// its hand, and as a brain action turns, plays "Throw", shows it at the clip's start event and
/// throws it at the throw event ("ThrowingSomething", under the brain's "Acting"). A throw cut
/// short drops it.
class ThrowComponent : public AgentComponent, public IBrainAction {
 public:
  REFLECT(ThrowComponent, AgentComponent);

  /// `object` must be a component that is an `IThrowable`.
  void BeginThrowing(const Ref<Component>& object, Vec3 target, std::string sound = {});
  bool MaybeAct(Brain& brain) override;
  bool IsPreparingThrow() const { return Held() != nullptr; }
  /// The throw clip's events.
  void SpawnTorch();
  void Throw();
  void Drop();

  Ref<Transform> attachmentTransform;
  std::string defaultThrowSound = "Sfx/Torch/Throw";
  Shared<AgentState> throwing;
  IThrowable* throwable = nullptr;
  Ref<Component> throwableObject;  ///< The thing itself, which may be destroyed meanwhile.
  Vec3 worldSpaceTarget{0};
  std::string audioOverride;
  Event<> onThrowRelease;
  Event<> onThrowComplete;

 protected:
  void Setup() override;

 private:
  IThrowable* Held() const { return throwableObject ? throwable : nullptr; }
  void Forget();
};

}  // namespace skerwind
