#pragma once

#include <functional>

#include "engine/core/time.h"
#include "game/prelude.h"

namespace skerwind {

/// A value that is worked out at most once a frame, however many ask. Before the first frame it
/// reads as an empty `T`.
template <class T>
class FrameCache {
 public:
  FrameCache() = default;
  explicit FrameCache(std::function<T()> compute) : compute(std::move(compute)) {}

  const T& Value() const {
    if (frame != Time::Frame()) {
      frame = Time::Frame();
      value = compute();
    }
    return value;
  }
  operator const T&() const { return Value(); }

 private:
  std::function<T()> compute;
  mutable T value{};
  mutable int frame = 0;
};

}  // namespace skerwind
