#include "engine/gfx/gizmo_view.h"

#include <limits>
#include <map>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/gizmos.h"
#include "engine/gfx/material.h"

namespace engine {

namespace DebugLines {
namespace {

struct Line {
  Vec3 from, to;
  Color color;
  float until;
  bool shown = false;  ///< A line of no duration goes once it has been drawn.
};

std::vector<Line>& Lines() {
  static std::vector<Line> lines;
  return lines;
}

}  // namespace

void Draw(Vec3 from, Vec3 to, Color color, float duration) {
  Lines().push_back({from, to, color, Time::Now() + duration});
}

void Collect(LineBatch& into) {
  const float now = Time::Now();
  std::erase_if(Lines(), [now](const Line& line) { return line.shown && line.until <= now; });
  for (Line& line : Lines()) {
    into.Add(line.from, line.to, line.color);
    line.shown = true;
  }
}

void Clear() { Lines().clear(); }

}  // namespace DebugLines

namespace GizmoView {
namespace {

bool on = false;
Ref<SceneObject> selected;
/// The layer that the world is drawn on; a camera without it draws no world.
constexpr int kDefaultLayer = 0;
constexpr float kTowardCamera = 0.1f;

/// Each camera's lines, kept until its next drawing, which the draw list points into.
std::map<const Camera*, LineBatch>& Kept() {
  static std::map<const Camera*, LineBatch> kept;
  return kept;
}

const RegisterDrawSource kGizmoLines([](const Camera& camera, DrawList& list) {
  if (!on || !camera.cullingMask.Has(kDefaultLayer)) return;
  LineBatch& lines = Kept()[&camera] = CollectFor(const_cast<Camera*>(&camera));
  if (lines.Lines().indices.empty()) return;
  // After everything else of its queue, so that blended things in front still cover them.
  constexpr int kAfterAll = std::numeric_limits<int16_t>::max();
  // Drawn a little toward the camera, so that lines along a surface are not lost in it.
  list.Add(DrawItem{.geometry = &lines.Lines(),
                    .matrix = TranslationMatrix(-kTowardCamera * camera.transform->Forward()),
                    .material = Material::Shared("sprite").Get(),
                    .primitive = Primitive::Lines},
           kAfterAll);
});

}  // namespace

bool IsOn() { return on; }

void SetOn(bool value) {
  on = value;
  if (!on) Kept().clear();
}

void Select(Ref<SceneObject> object) { selected = object; }
Ref<SceneObject> Selected() { return selected; }

LineBatch CollectFor(Ref<Camera> camera) {
  LineBatch lines;
  std::vector<Ref<Scene>> scenes = Scene::All();
  scenes.push_back(Scene::Lasting());
  for (const Ref<Scene>& scene : scenes)
    for (const Ref<SceneObject>& root : scene->Roots())
      if (root->IsActiveInHierarchy()) {
        const bool holdsSelection = selected && selected->transform->Root() == root->transform;
        lines.Append(Gizmos::Collect(camera, root, holdsSelection ? selected : Ref<SceneObject>()));
      }
  DebugLines::Collect(lines);
  return lines;
}

}  // namespace GizmoView
}  // namespace engine
