#pragma once

#include <concepts>
#include <memory>

#include "engine/core/reflect.h"
#include "game/foundation/records/shared.h"
#include "game/prelude.h"

namespace skerwind {

/// How a `TargetAnimator` moves its value.
template <class T>
class ITargetAnimFuncs {
 public:
  virtual ~ITargetAnimFuncs() = default;

  /// The value after `dt` more seconds.
  virtual T UpdateCurrent(T current, T target, float dt) = 0;
  /// Whether it is near enough to look as if it had arrived.
  virtual bool ShouldTrigger(T current, T target) = 0;
  virtual bool IsDone(T current, T target) = 0;
  /// An idle animator has started to run.
  virtual void OnActivate(T current, T target) {}
};

/// A rule as animators take it. One given by value is copied, so each animator has its own speed.
/// A `shared_ptr` is shared, and a component that is its own rule passes `this`.
template <class T>
class AnimRule : public Shared<ITargetAnimFuncs<T>> {
 public:
  using Funcs = ITargetAnimFuncs<T>;

  AnimRule() = default;
  template <std::derived_from<Funcs> Rule>
  AnimRule(const Rule& rule) : Shared<Funcs>(std::make_shared<Rule>(rule)) {}
  template <std::derived_from<Funcs> Rule>
  AnimRule(std::shared_ptr<Rule> rule) : Shared<Funcs>(std::move(rule)) {}
  /// `rule` must outlive the animator's tree.
  AnimRule(Funcs* rule) : Shared<Funcs>(std::shared_ptr<Funcs>(std::shared_ptr<void>(), rule)) {}
};

/// Closes the gap exponentially, and at a small constant speed besides so that it does arrive.
struct LerpTowards : ITargetAnimFuncs<float> {
  REFLECT_FIELDS(LerpTowards, lerp, moveTowards);

  LerpTowards() = default;
  LerpTowards(float lerp, float moveTowards) : lerp(lerp), moveTowards(moveTowards) {}
  static const AnimRule<float>& Standard();

  float UpdateCurrent(float current, float target, float dt) override;
  bool ShouldTrigger(float current, float target) override;
  bool IsDone(float current, float target) override;

  float lerp = 10;
  float moveTowards = 0.2f;
};

/// `LerpTowards` for vectors.
template <FloatVector V>
struct LerpTowardsVector : ITargetAnimFuncs<V> {
  LerpTowardsVector(float lerp = 10, float moveTowards = 0.2f)
      : lerp(lerp), moveTowards(moveTowards) {}
  static const AnimRule<V>& Standard();

  V UpdateCurrent(V current, V target, float dt) override;
  bool ShouldTrigger(V current, V target) override;
  bool IsDone(V current, V target) override;

  float lerp;
  float moveTowards;
};

extern template struct LerpTowardsVector<Vec2>;
extern template struct LerpTowardsVector<Vec3>;
using LerpTowards2 = LerpTowardsVector<Vec2>;
using LerpTowards3 = LerpTowardsVector<Vec3>;

struct LerpTowardsColor : ITargetAnimFuncs<Color> {
  explicit LerpTowardsColor(float lerp = 10) : lerp(lerp) {}
  static const AnimRule<Color>& Standard();

  Color UpdateCurrent(Color current, Color target, float dt) override;
  bool ShouldTrigger(Color current, Color target) override;
  bool IsDone(Color current, Color target) override;

  float lerp;
};

/// A damped spring, which overshoots.
struct SpringLerp : ITargetAnimFuncs<float> {
  REFLECT_FIELDS(SpringLerp, speed, acceleration, decelerration);

  SpringLerp() = default;
  SpringLerp(float acceleration, float decelerration)
      : acceleration(acceleration), decelerration(decelerration) {}

  float UpdateCurrent(float current, float target, float dt) override;
  bool ShouldTrigger(float current, float target) override;
  bool IsDone(float current, float target) override;
  void OnActivate(float current, float target) override { speed = 0; }

  float speed = 0;
  float acceleration = 150;
  float decelerration = 10;
};

/// Speeds up all the way and stops dead on the target.
struct ZoomPast : ITargetAnimFuncs<float> {
  REFLECT_FIELDS(ZoomPast, speed, acceleration);

  ZoomPast() = default;
  explicit ZoomPast(float acceleration) : acceleration(acceleration) {}

  float UpdateCurrent(float current, float target, float dt) override;
  bool ShouldTrigger(float current, float target) override { return current == target; }
  bool IsDone(float current, float target) override { return current == target; }
  void OnActivate(float current, float target) override { speed = 0; }

  float speed = 0;
  float acceleration = 150;
};

}  // namespace skerwind
