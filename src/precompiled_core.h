// The library headers and the engine's core headers, which nearly every file of the engine, the
// game, the lab and the tests includes, compiled once. They change seldom, and a change to one of
// them rebuilds nearly everything anyway.
#pragma once

#include "precompiled.h"

#include "engine/core/asset.h"
#include "engine/core/bytes.h"
#include "engine/core/class.h"
#include "engine/core/component.h"
#include "engine/core/delegate.h"
#include "engine/core/enum_names.h"
#include "engine/core/event.h"
#include "engine/core/for_each.h"
#include "engine/core/lifetime.h"
#include "engine/core/log.h"
#include "engine/core/math_records.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/core/scene_member.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/type.h"
#include "engine/core/type_of.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/math/gradient.h"
#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/math/scalar.h"
#include "engine/math/vector.h"

namespace engine::detail {

/// Never called. What it uses is instantiated once, in the precompiled header, rather than again in
/// each of the many files that use it: the library's templates over the engine's commonest types.
inline void InstantiatedOnce(const Event<>& event, const Action<>& action) {
  std::unique_ptr<Object> object(static_cast<Object*>(nullptr));
  std::optional<std::string> text;
  std::optional<int> number(0);
  std::optional<std::vector<int>> numbers;
  std::shared_ptr<const std::string> ownedText;
  std::shared_ptr<const std::string> sharedText(ownedText);
  std::shared_ptr<const std::vector<Binding>> bindings;
  std::shared_ptr<const std::vector<Binding>> sharedBindings(bindings);
  std::vector<float> floats{0.0f};
  std::vector<int> ints;
  ints.resize(1);
  std::vector<std::string> texts;
  std::vector<Delegate<std::string()>> describers;
  Event<float> onFloat;
  Event<int> onInt;
  Delegate<float()> getFloat;
  Action<bool> onFlag;
  event();
  action();
  // What the default members of the game's commonest classes build in every file that includes
  // them: an empty event, an empty or counted list of numbers, a text kept in a pointer.
  Event<> fresh;
  std::optional<int> none;
  std::optional<std::string> named(std::string{});
  std::optional<std::vector<int>> counted(std::vector<int>(1));
  std::shared_ptr<const std::string> keptText;
  keptText = ownedText;
  glm::vec2 point;
  point = glm::vec2();
  std::vector<std::pair<std::string_view, double>> timings;
}

}  // namespace engine::detail
