#include "engine/canvas/rect_transform.h"

#include "engine/canvas/canvas_element.h"
#include "engine/canvas/layout/layout.h"
#include "engine/canvas/layout/placement.h"
#include "engine/content/content.h"
#include "engine/content/value_reader.h"
#include "engine/core/type_of.h"

namespace engine {
namespace {

const RegisterObjectKey kRectKey("rect", "RectTransform");

struct AnchorPreset {
  std::string_view name;
  Vec2 min;
  Vec2 max;
};

const AnchorPreset kStretchedPresets[] = {
    {"Fill", {0, 0}, {1, 1}},     {"FillX", {0, 0.5f}, {1, 0.5f}}, {"FillY", {0.5f, 0}, {0.5f, 1}},
    {"FillTop", {0, 1}, {1, 1}},  {"FillBottom", {0, 0}, {1, 0}},  {"FillLeft", {0, 0}, {0, 1}},
    {"FillRight", {1, 0}, {1, 1}}};

}  // namespace

DECLARE(RectTransform) {
  FIELDS(anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
  declare.Field("pos", &Self::anchoredPosition);
  declare.Field("size", &Self::sizeDelta);
  declare.Shorthand("anchor", &Self::ReadAnchor);
  declare.Shorthand("margin", &Self::ReadMargin);
  declare.Shorthand(
      "width", [](Self& self, const Node& node, ValueReader&) { self.sizeDelta.x = node.Float(); });
  declare.Shorthand("height", [](Self& self, const Node& node, ValueReader&) {
    self.sizeDelta.y = node.Float();
  });
  declare.ReadWith([](Self& self, const Node& node, ValueReader& reader) {
    if (node.IsScalar()) return self.ReadAnchor(node, reader);
    if (node.IsList()) return reader.Read(node, self.sizeDelta);
    reader.ReadFields(node, self);
    if (node.Find("position")) self.anchoredPosition = Vec2(self.LocalPosition());
  });
}

RectTransform* RectOf(const SceneObject& object) {
  Transform* transform = object.transform.Get();
  return transform && transform->GetClass().IsA(ClassOf<RectTransform>())
             ? static_cast<RectTransform*>(transform)
             : nullptr;
}

Ref<RectTransform> RectTransform::Create(std::string name, Ref<Transform> parent) {
  const Ref<SceneObject> object = SceneObject::Create(std::move(name), parent);
  if (parent) object->layer = parent->sceneObject->layer;
  const Ref<RectTransform> created = object->AddComponent<RectTransform>();
  created->SetAnchoredPosition(kZero2);
  return created;
}

Rect RectTransform::BoundsIn(const Transform* space) const {
  const Mat4 matrix = space ? space->WorldToLocal() * LocalToWorld() : LocalToWorld();
  const Vec2 center(MultiplyPoint(matrix, {rect.Center(), 0}));
  const Vec2 size =
      glm::abs(Vec2(matrix[0]) * rect.width) + glm::abs(Vec2(matrix[1]) * rect.height);
  return {center - size / 2.0f, size};
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  anchorMin = min;
  anchorMax = max;
  Refresh();
}

void RectTransform::SetPivot(Vec2 value) {
  pivot = value;
  Refresh();
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
  anchoredPosition = value;
  Refresh();
}

void RectTransform::SetSizeDelta(Vec2 value) {
  sizeDelta = value;
  Refresh();
}

void RectTransform::SetOffsets(Vec2 min, Vec2 max) {
  sizeDelta = max - min;
  SetAnchoredPosition(min + sizeDelta * pivot);
}

void RectTransform::SetSize(int axis, float size) {
  sizeDelta[axis] = size - ParentArea().Size()[axis] * (anchorMax - anchorMin)[axis];
  Refresh();
}

void RectTransform::SetInsetAndSize(int axis, float inset, float size) {
  anchorMin[axis] = anchorMax[axis] = axis == kHorizontal ? 0 : 1;
  sizeDelta[axis] = size;
  anchoredPosition[axis] =
      axis == kHorizontal ? inset + size * pivot.x : -inset - size * (1 - pivot.y);
  Refresh();
}

void RectTransform::Fill() {
  sizeDelta = anchoredPosition = kZero2;
  SetAnchors(kZero2, kOne2);
}

RectTransform* RectTransform::ParentRect() const {
  const SceneObject* parent = sceneObject->ParentObject();
  return parent ? RectOf(*parent) : nullptr;
}

void RectTransform::OnEnable() {
  Refresh();
  Layout::MarkDirty(*this);
}

void RectTransform::OnDisable() { Layout::MarkDirty(*this); }

void RectTransform::OnFieldsChanged() {
  Transform::OnFieldsChanged();
  Refresh();
}

void RectTransform::OnLocalPositionSet() {
  anchoredPosition = Vec2(LocalPosition()) - AnchorPoint();
}

Rect RectTransform::ParentArea() const {
  const RectTransform* parent = ParentRect();
  return parent ? parent->rect : Rect();
}

Vec2 RectTransform::AnchorPoint() const {
  const Rect area = ParentArea();
  return area.Min() + area.Size() * (anchorMin + (anchorMax - anchorMin) * pivot);
}

void RectTransform::Refresh() {
  const Vec3 position(AnchorPoint() + anchoredPosition, LocalPosition().z);
  if (position != LocalPosition()) StoreLocalPosition(position);

  const Vec2 size = ParentArea().Size() * (anchorMax - anchorMin) + sizeDelta;
  const Rect fresh(-size * pivot, size);
  if (fresh == rect) return;
  rect = fresh;
  // By index, as what hears of a child's new rectangle may change the children.
  for (size_t i = 0; i < sceneObject->ChildObjects().size(); ++i) {
    if (RectTransform* child = RectOf(*sceneObject->ChildObjects()[i])) child->Refresh();
  }
  if (sceneObject->IsActiveInHierarchy()) AnnounceNewRect();
}

void RectTransform::AnnounceNewRect() {
  Layout::MarkDirty(*this);
  for (size_t i = 0; i < sceneObject->Components().size(); ++i) {
    CanvasElement* element = CanvasElement::From(*sceneObject->Components()[i]);
    if (element && (element->IsRunning() || element->HearsRectWhileDisabled()))
      Guarded("OnRectChanged", [&] { element->OnRectChanged(); });
  }
}

void RectTransform::ReadAnchor(const Node& node, ValueReader& reader) {
  const auto preset = std::ranges::find(kStretchedPresets, node.Text(), &AnchorPreset::name);
  if (preset == std::end(kStretchedPresets)) {
    anchorMin = anchorMax = pivot = AlignmentPoint(reader.Read<Alignment>(node));
    return;
  }
  anchorMin = preset->min;
  anchorMax = preset->max;
  pivot = (anchorMin + anchorMax) / 2.0f;
  sizeDelta *= 1.0f - (anchorMax - anchorMin);
}

void RectTransform::ReadMargin(const Node& node, ValueReader& reader) {
  const Padding margin = reader.Read<Padding>(node);
  const Vec2 low(margin.left, margin.bottom);
  const Vec2 high(margin.right, margin.top);
  for (const int axis : {kHorizontal, kVertical}) {
    if (anchorMin[axis] != anchorMax[axis]) sizeDelta[axis] = -margin.Total(axis);
    anchoredPosition[axis] = LerpUnclamped(low[axis], -high[axis], pivot[axis]);
  }
}

template const Type& TypeOf<Ref<RectTransform>>();

}  // namespace engine
