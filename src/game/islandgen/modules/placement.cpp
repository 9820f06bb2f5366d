/*
 * Groups orientations under one placement and answers lookups by cell or by module. The
 * constructor derives its boxes from the first orientation's claims, and later orientations are
 * only appended. With more than one claim, `SetupClaimDict` must run before `GetClaimAt`, which
 * finds its cell through the dictionary.
 */
#include "game/islandgen/modules/placement.h"

namespace skerwind {
namespace {

// The first cell replaces whatever the box held, so cells at x = 2 and x = 4 span 2 to 4 and not 0
// to 4.
void Include(Bounds& box, bool& started, Vec3Int cell) {
  if (!std::exchange(started, true)) box = Bounds(Vec3(cell), kZero);
  box.Encapsulate(Vec3(cell));
}

}  // namespace

Placement::Placement(OrientedModule first) : name(first.name) {
  Append(std::move(first));
  bool started = false;
  for (const Claim& claim : Claims()) {
    Include(bounds, started, claim.pos);
    if (!claim.anyNavigable) continue;
    Include(navigableBounds, navigable, claim.pos);
    for (int side = 0; side < Constants::sideCount; ++side) {
      if (claim.navigable[side]) Include(openBounds, open, claim.pos + Constants::directions[side]);
    }
  }
}

void Placement::Append(OrientedModule variant) { modules.push_back(std::move(variant)); }

void Placement::SetupClaimDict() {
  if (Claims().size() == 1) return;
  claimDict.reserve(Claims().size());
  for (int i = 0; i < std::ssize(Claims()); ++i) claimDict[Claims()[i].pos] = i;
}

const Claim& Placement::GetClaimAt(Vec3Int pos) const {
  return Claims()[Claims().size() == 1 ? 0 : claimDict.at(pos)];
}

const OrientedModule& Placement::GetOrientedModule(Ref<Module> module) const {
  const auto found = std::ranges::find(modules, module, &OrientedModule::module);
  return found == modules.end() ? OrientedModule::Empty() : *found;
}

TransformSettings Placement::GetTransformSettings(Ref<Module> module) const {
  return GetOrientedModule(module).settings;
}

}  // namespace skerwind
