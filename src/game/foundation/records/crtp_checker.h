#pragma once

#include "engine/core/log.h"
#include "engine/core/type.h"
#include "game/prelude.h"

namespace skerwind::CRTPChecker {

/// For a base that is given its own subclass as `T`: throws when `instance` named another class.
template <class T, class Base>
void Check(const Base& instance) {
  if (dynamic_cast<const T*>(&instance)) return;
  Fail("Type {} must recur itself but recurred {}", ShortTypeName(typeid(instance)),
       ShortTypeName(typeid(T)));
}

}  // namespace skerwind::CRTPChecker
