#pragma once

#include "engine/core/time.h"
#include "engine/math/scalar.h"
#include "game/prelude.h"

namespace skerwind {

/// Whole seconds of unscaled time since `since`.
inline int WholeSecondsSince(float since) { return TruncateToInt(Time::UnscaledNow() - since); }

/// Adds the time since `since` to `playTime`, and starts counting anew.
inline void BankPlayTime(int& playTime, float& since) {
  playTime += WholeSecondsSince(since);
  since = Time::UnscaledNow();
}

}  // namespace skerwind
