/*
 * Blends animated values in slots and writes them to the scene. The constructor makes a slot for
 * each property, in the same order, so that a track's property index is also its slot's. For each
 * pose the caller begins a layer, adds its clips, does the same for the layers above and then
 * calls Write, which also resets the slots. Rotations take a detour through `turns`, where the
 * axes of an object come together before they are written.
 */
#include "engine/animation/pose.h"

#include <algorithm>

namespace engine {
namespace {

using Kind = AnimatedProperty::Kind;

// Compares bits, not numbers: a NaN equals the same NaN and is not written again, while 0 and -0
// differ.
template <size_t kSize>
bool CopyIfDifferent(void* to, const void* from) {
  if (std::memcmp(to, from, kSize) == 0) return false;
  std::memcpy(to, from, kSize);
  return true;
}

/// Returns whether that changed anything.
bool Assign(const Type& type, void* to, const void* from) {
  if (type.kind == Type::Kind::Ref) {
    const auto& ref = type.As<RefType>();
    Object* target = ref.Get(from);
    return ref.Get(to) != target && ref.Set(to, target);
  }
  if (type.kind == Type::Kind::String) {
    const auto& text = *static_cast<const std::string*>(from);
    return std::exchange(*static_cast<std::string*>(to), text) != text;
  }
  // Most values are numbers, which a copy of a known size compares and writes in place.
  switch (type.size) {
    case 1:
      return CopyIfDifferent<1>(to, from);
    case 4:
      return CopyIfDifferent<4>(to, from);
    case 8:
      return CopyIfDifferent<8>(to, from);
    default:
      if (std::memcmp(to, from, type.size) == 0) return false;
      std::memcpy(to, from, type.size);
      return true;
  }
}

Vec3 With(Vec3 vector, int axis, float value) {
  vector[axis] = value;
  return vector;
}

}  // namespace

// Slots point into `properties`, which must outlive the pose and not move its elements. A property
// that cannot be bound still takes its slot, so that later indices stay right; without a
// component, Write skips it.
Pose::Pose(const std::vector<AnimatedProperty>& properties, Transform& root) {
  for (const AnimatedProperty& property : properties) {
    Slot& slot = slots.emplace_back(Slot{&property});
    Guarded("an animator", [&] { Bind(slot, root); });
  }
}

void Pose::Bind(Slot& slot, Transform& root) {
  const AnimatedProperty& property = *slot.property;
  const Ref<Transform> object = property.objectPath.empty() ? root : root.Find(property.objectPath);
  if (!object) Fail("{} has no child '{}'", root.sceneObject->Path(), property.objectPath);
  switch (property.kind) {
    case Kind::Position:
      slot.restNumber = object->LocalPosition()[property.axis];
      break;
    case Kind::Scale:
      slot.restNumber = object->LocalScale()[property.axis];
      break;
    case Kind::Rotation:
      // The axes of one object share a turn, so that they end up in one rotation instead of
      // overwriting each other. The index one past the end means that this object has none yet.
      slot.turn = std::ranges::find(turns, object, &Turn::transform) - turns.begin();
      if (slot.turn == turns.size()) turns.push_back({object, object->LocalEuler()});
      // Near zero, so that a fade to a small negative angle does not go the long way round.
      slot.restNumber = DeltaAngle(0, turns[slot.turn].angles[property.axis]);
      break;
    case Kind::Active:
      slot.restValue = std::make_shared<bool>(object->sceneObject->IsActiveSelf());
      break;
    case Kind::Field:
      // Returns early because BindField picks the component itself; the other kinds work on the
      // transform.
      return BindField(slot, *object);
  }
  slot.component = object;
}

// Takes the first component of the class, or of one derived from it, that has the field, and keeps
// the field's present value as the one to go back to.
void Pose::BindField(Slot& slot, Transform& object) {
  const AnimatedProperty& property = *slot.property;
  for (Component* component : object.sceneObject->Components()) {
    if (!component->GetClass().IsA(*property.componentClass)) continue;
    const FieldAddress address = FieldAddress::Find(*component, property.fieldPath);
    if (!address) continue;
    slot.component = component;
    const auto startsIndex = [](char a, char b) { return a == '.' && std::isdigit(b); };
    const std::string& path = property.fieldPath;
    // A dot before a digit, as in "points.2.x", is an index into a list. The address is then not
    // kept, and WriteValue looks it up each time.
    if (std::ranges::adjacent_find(path, startsIndex) == path.end()) slot.field = address.value;
    slot.isEnabled = path == "enabled";
    if (!property.IsNumber()) slot.restValue = property.type->Create();
    Assign(*property.type, slot.restValue ? slot.restValue.get() : &slot.restNumber, address.value);
    return;
  }
  Fail("{} has no {}.{}", object.sceneObject->Path(), property.componentClass->name,
       property.fieldPath);
}

// Counts from 1, since 0 marks a slot that nothing has added to. A call must therefore come before
// the first Add of each pose.
void Pose::BeginLayer(bool additive) {
  ++layer;
  isAdditive = additive;
}

// Mixes a clip into the current layer. Numbers from all clips are blended by weight; the switches
// are taken from the leading clip alone.
void Pose::Add(const AnimationClip& clip, float time, float weight, bool leads) {
  for (const NumberTrack& track : clip.numbers) {
    Slot& slot = slots[track.property];
    if (slot.layer == 0) slot.number = slot.restNumber;
    // The first clip of a layer to reach the slot records what lies below, and the layer's other
    // clips measure from there.
    if (std::exchange(slot.layer, layer) != layer) slot.below = slot.number;
    if (isAdditive) {
      slot.number += track.At(time) * weight;
    } else {
      // With 10 below, a clip at 20 weighing 0.25 gives 12.5, and a second at 40 weighing 0.75
      // adds 22.5 for 35, the weighted mean of the two in either order. A full weight sets the
      // value outright, free of rounding.
      slot.number =
          weight == 1 ? track.At(time) : slot.number + (track.At(time) - slot.below) * weight;
    }
  }
  if (!leads) return;
  for (const SwitchTrack& track : clip.switches) {
    // Only a pointer is kept, so what it points to must last until Write.
    slots[track.property].value = track.At(time);
    slots[track.property].layer = layer;
  }
}

// Ends the pose. A slot that was animated last time but not now gets its rest value once; after
// that both flags are false and others may change the property freely.
void Pose::Write() {
  layer = 0;
  for (Slot& slot : slots) {
    const bool isAnimated = std::exchange(slot.layer, 0) != 0;
    const bool wasAnimated = std::exchange(slot.wasAnimated, isAnimated);
    if ((!isAnimated && !wasAnimated) || !slot.component) continue;
    if (slot.restValue) {
      WriteValue(slot, isAnimated ? slot.value : slot.restValue.get());
    } else {
      WriteNumber(slot, isAnimated ? slot.number : slot.restNumber);
    }
  }
  // Comes after the slots, once all the angles of this pose are in. An axis without a track keeps
  // the angle it had in the turn.
  for (Turn& turn : turns) {
    if (!std::exchange(turn.isAnimated, false) || !turn.transform) continue;
    const Quat rotation = FromEuler(turn.angles);
    if (rotation != turn.transform->LocalRotation()) turn.transform->SetLocalRotation(rotation);
  }
}

// A position or scale is written one axis at a time, with the other two taken from the object as
// it is now. A rotation is only noted here, for the end of Write.
void Pose::WriteNumber(const Slot& slot, float number) {
  const int axis = slot.property->axis;
  const Kind kind = slot.property->kind;
  if (kind == Kind::Field) return WriteValue(slot, &number);
  auto& object = static_cast<Transform&>(*slot.component);
  if (kind == Kind::Rotation) {
    turns[slot.turn].angles[axis] = number;
    turns[slot.turn].isAnimated = true;
  } else if (kind == Kind::Position && object.LocalPosition()[axis] != number) {
    object.SetLocalPosition(With(object.LocalPosition(), axis, number));
  } else if (kind == Kind::Scale && object.LocalScale()[axis] != number) {
    object.SetLocalScale(With(object.LocalScale(), axis, number));
  }
}

void Pose::WriteValue(const Slot& slot, const void* value) {
  Component& component = *slot.component;
  const AnimatedProperty& property = *slot.property;
  if (property.kind == Kind::Active) {
    return component.sceneObject->SetActive(*static_cast<const bool*>(value));
  }
  if (slot.isEnabled) return component.SetEnabled(*static_cast<const bool*>(value));
  // The lookup comes up empty when the path no longer leads anywhere, as in a list that has
  // shrunk, and nothing is written. The component is told only of a real change.
  void* field = slot.field ? slot.field : FieldAddress::Find(component, property.fieldPath).value;
  if (field && Assign(*property.type, field, value)) component.OnFieldsChanged();
}

}  // namespace engine
