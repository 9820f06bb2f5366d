#include "engine/canvas/layout/layout.h"

#include "engine/canvas/layout/layout_element.h"
#include "engine/canvas/layout/layout_group.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

/// Layouts that resize each other for ever are left for the next frame after this many rounds.
constexpr int kMaxRounds = 16;

std::vector<Ref<RectTransform>> dirtyRoots;
Ref<RectTransform> rootInWork;

const RegisterSystem kForgetLayouts(Phase::Reset, [] { dirtyRoots.clear(); });

template <class T>
bool HasEnabled(const SceneObject& object) {
  return std::ranges::any_of(object.Components(), [](const Component* component) {
    return component->IsEnabled() && component->GetClass().IsA(ClassOf<T>());
  });
}

int DepthOf(const Ref<RectTransform>& element) {
  int depth = 0;
  for (const SceneObject* at = element->sceneObject.Get(); at; at = at->ParentObject()) ++depth;
  return depth;
}

void Apply(const SceneObject& object, int axis) {
  const auto controllers = object.GetComponents<LayoutController>();
  // An element takes its own size before it shares it out.
  for (const bool groups : {false, true}) {
    for (const Ref<LayoutController>& controller : controllers) {
      const bool isGroup = controller->GetClass().IsA(ClassOf<LayoutGroup>());
      if (controller->IsEnabled() && isGroup == groups) controller->ApplyLayout(axis);
    }
  }
  for (size_t i = 0; i < object.ChildObjects().size(); ++i) {
    if (object.ChildObjects()[i]->IsActiveSelf()) Apply(*object.ChildObjects()[i], axis);
  }
}

}  // namespace

DECLARE(LayoutController) {}

void LayoutController::SetLayoutDirty() {
  if (const RectTransform* rect = RectOf(*sceneObject)) Layout::MarkDirty(*rect);
}

namespace Layout {

LayoutSize Measure(const RectTransform& element, int axis) {
  LayoutSize size{0, 0, 0};
  for (const Component* component : element.sceneObject->Components()) {
    const auto* source = dynamic_cast<const ILayoutSource*>(component);
    if (!source || !component->IsEnabled()) continue;
    const LayoutSize asked = source->MeasureLayout(axis);
    size = {std::max(size.min, asked.min), std::max(size.preferred, asked.preferred),
            std::max(size.flexible, asked.flexible)};
  }
  const Ref<LayoutElement> overruling = element.GetComponent<LayoutElement>();
  if (overruling && overruling->IsEnabled()) size = overruling->Overrule(size, axis);
  size.preferred = std::max(size.preferred, size.min);
  return size;
}

void MarkDirty(const RectTransform& element) {
  const SceneObject* root = element.sceneObject.Get();
  while (root->ParentObject() && HasEnabled<LayoutGroup>(*root->ParentObject()))
    root = root->ParentObject();
  if (!root->IsActiveInHierarchy() || !HasEnabled<LayoutController>(*root)) return;
  const Ref<RectTransform> rect = RectOf(*root);
  if (rect && rect != rootInWork && std::ranges::find(dirtyRoots, rect) == dirtyRoots.end())
    dirtyRoots.push_back(rect);
}

void RebuildNow(RectTransform& element) {
  const Ref<RectTransform> outer = std::exchange(rootInWork, element);
  Guarded("a layout", [&] {
    Apply(*element.sceneObject, kHorizontal);
    Apply(*element.sceneObject, kVertical);
  });
  rootInWork = outer;
}

int RebuildDirty() {
  int rebuilt = 0;
  for (int round = 0; round < kMaxRounds && !dirtyRoots.empty(); ++round) {
    std::vector<Ref<RectTransform>> roots = std::exchange(dirtyRoots, {});
    std::erase_if(
        roots, [](const auto& root) { return !root || !root->sceneObject->IsActiveInHierarchy(); });
    std::ranges::stable_sort(roots, {}, DepthOf);
    for (const Ref<RectTransform>& root : roots) RebuildNow(*root);
    rebuilt += roots.size();
  }
  return rebuilt;
}

}  // namespace Layout
}  // namespace engine
