/*
 * Decides which modules belong to a set and records it on both sides, the set listing its modules
 * and the module its sets. `PreProcessModules` does this by testing cells against the set's boxes
 * and runs the set's rules on each member as it joins. The rest serves editing: recentring the
 * set's origin, drawing its boxes, and finding the set from a component on the same object.
 */
#include "game/islandgen/modules/module_set.h"

#include "game/islandgen/modules/module.h"
#include "game/islandgen/rules/set_rule.h"

namespace skerwind {

DECLARE(ModuleSet) {
  FIELDS(color, defaultMode, bounds);
  OPERATIONS(CenterPivot);
}
DECLARE(ModuleSetComponent) {}

bool ModuleSet::ContainsModule(const Module& module) const {
  return !module.isNull &&
         std::ranges::any_of(module.sets, [&](const auto& set) { return set.Id() == Id(); });
}

void ModuleSet::PreProcessModules(std::span<const Ref<Module>> candidates) {
  cachedName = Name();
  // Fetched before the loop, which applies them to members as they are found.
  rules = GetComponents<SetRule>();
  for (const Ref<Module>& module : candidates) {
    if (module->isNull || !Encloses(*module)) continue;
    modules.push_back(module);
    module->sets.push_back(this);
    // The module's set key is hashed from its sets' names, so a new set makes the cached one
    // stale.
    module->MarkDirty();
    for (const Ref<SetRule>& rule : rules) rule->OnPreProcess(*module);
  }
}

bool ModuleSet::Encloses(const Module& module) const {
  // Carries cell positions from the module's space through the world's into the set's, where the
  // boxes are defined. Only a cell's centre is tested: one that merely overlaps a box does not
  // count.
  const Mat4 moduleToSet = transform->WorldToLocal() * module.transform->LocalToWorld();
  return std::ranges::any_of(module.cells, [&](const Module::Cell& cell) {
    const Vec3 point = MultiplyPoint(moduleToSet, cell.pos);
    return std::ranges::any_of(bounds, [&](const Bounds& box) { return box.Contains(point); });
  });
}

void ModuleSet::CenterPivot() {
  if (bounds.empty()) return;
  // Growing from the first box, not from a default one, keeps the origin out of the result unless
  // a box covers it.
  Bounds whole = bounds.front();
  for (const Bounds& box : bounds) whole.Encapsulate(box);
  // For an unrotated, unscaled set whose boxes centre on x = 2.4, the origin moves by 2 and the
  // centre becomes 0.4, the same place in the world.
  const Vec3 shift(RoundToInt(whole.center));
  transform->SetPosition(transform->Position() + shift);
  for (Bounds& box : bounds) box.center -= shift;
}

void ModuleSet::OnDrawGizmos() {
  constexpr float kFaint = 0.2f;
  // Also sets the gizmo matrix and colour that the lines below draw with.
  DrawBoxes(color * Color(1, 1, 1, kFaint));
  if (IsEnabledByDefault()) return;
  for (const Bounds& box : bounds) {
    const Vec3 min = box.Min();
    const Vec3 max = box.Max();
    // Two diagonals cross out the floor of each box, which marks the set as disabled by default.
    Gizmos::DrawLine(min, {max.x, min.y, max.z});
    Gizmos::DrawLine({max.x, min.y, min.z}, {min.x, min.y, max.z});
  }
}

void ModuleSet::DrawBoxes(Color pen) const {
  constexpr float kGap = 0.04f;
  Gizmos::matrix = transform->LocalToWorld();
  Gizmos::color = pen;
  // Drawn slightly small, so that the outlines of boxes that touch stay apart: a side of 2 is
  // drawn as 1.96.
  for (const Bounds& box : bounds) Gizmos::DrawWireCube(box.center, box.Size() - kGap);
}

Ref<ModuleSet> ModuleSetComponent::GetModuleSet() {
  // A search that finds nothing is not remembered, so the next call looks again.
  if (!moduleSet) moduleSet = GetComponent<ModuleSet>();
  return moduleSet;
}

}  // namespace skerwind
