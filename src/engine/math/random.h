#pragma once

#include <array>
#include <cstdint>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

/// A stream of random numbers of one's own, for workers and for effects that must not disturb the
/// global stream. Neighbouring seeds give unrelated streams.
class RandomGenerator {
 public:
  /// Everything that decides the draws to come.
  struct State {
    std::array<std::uint32_t, 4> words{};

    friend bool operator==(const State&, const State&) = default;
  };

  explicit RandomGenerator(int seed = 0) { Seed(seed); }

  void Seed(int seed);
  State GetState() const { return state; }
  /// A blank state counts as seed 0.
  void SetState(const State& saved);

  std::uint32_t NextBits();
  /// 0 to 1, both included.
  float Value();
  /// Both ends are included, and may come in either order.
  float Range(float min, float max);
  /// `max` is left out, also when it is the lower one. An empty range gives `min` with no draw.
  int Range(int min, int max);

  Vec2 OnUnitCircle();
  Vec2 InsideUnitCircle();
  Vec3 OnUnitSphere();
  Vec3 InsideUnitSphere();
  /// Every orientation is equally likely.
  Quat Rotation();

 private:
  State state;
};

/// The global stream, for the main thread only. Seeds reproduce only while the order of draws is
/// fixed, so never draw twice in one argument list or on both sides of an operator.
class Random {
 public:
  using State = RandomGenerator::State;

  /// Seeds the stream for a scope, and then puts it back as it was.
  class ScopedSeed {
   public:
    explicit ScopedSeed(int seed) : saved(GetState()) { Seed(seed); }
    ScopedSeed(const ScopedSeed&) = delete;
    ScopedSeed& operator=(const ScopedSeed&) = delete;
    ~ScopedSeed() { SetState(saved); }

   private:
    State saved;
  };

  static RandomGenerator& Generator();

  static void Seed(int seed) { Generator().Seed(seed); }
  static State GetState() { return Generator().GetState(); }
  static void SetState(const State& saved) { Generator().SetState(saved); }

  static float Value() { return Generator().Value(); }
  static float Range(float min, float max) { return Generator().Range(min, max); }
  static int Range(int min, int max) { return Generator().Range(min, max); }
  static Vec2 OnUnitCircle() { return Generator().OnUnitCircle(); }
  static Vec2 InsideUnitCircle() { return Generator().InsideUnitCircle(); }
  static Vec3 OnUnitSphere() { return Generator().OnUnitSphere(); }
  static Vec3 InsideUnitSphere() { return Generator().InsideUnitSphere(); }
  static Quat Rotation() { return Generator().Rotation(); }
};

}  // namespace engine
