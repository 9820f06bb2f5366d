#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/campaign/level_state.h"
#include "game/gameflow/game_setup_hook.h"

namespace skerwind {

/// The payload of one candidate content of a level: what its record refers to when the yes-or-no
/// domain on the assigner's object ends surely true. The names become save keys, so a candidate
/// is never renamed.
class LevelAssigner : public Component {
 public:
  REFLECT(LevelAssigner, Component);

  virtual std::vector<LevelObjectReference> GetAssignments() = 0;
  /// Nothing unless the domain on its object is surely true. Asked also on an inactive object,
  /// whose domain the solver never touches.
  std::vector<LevelObjectReference> MaybeAssign();

  LevelObjectReference::Key key = LevelObjectReference::Key::Misc;
};

/// Refers to one object by its name, and registers it at game set-up so that the name leads back.
class LevelObjectAssigner : public LevelAssigner, public IGameSetup {
 public:
  REFLECT(LevelObjectAssigner, LevelAssigner);

  std::vector<LevelObjectReference> GetAssignments() override;
  void OnGameAwake() override;
  void NameObjectAfterReference();
  void SetReferenceToSelf();

  Ref<Object> objectReference;
};

/// The same for several objects, under one key, in order.
class LevelObjectsAssigner : public LevelAssigner, public IGameSetup {
 public:
  REFLECT(LevelObjectsAssigner, LevelAssigner);

  std::vector<LevelObjectReference> GetAssignments() override;
  void OnGameAwake() override;

  std::vector<Ref<Object>> objectReferences;
};

/// Refers to a text: a tile set's or a music event's name.
class LevelStringAssigner : public LevelAssigner {
 public:
  REFLECT(LevelStringAssigner, LevelAssigner);

  std::vector<LevelObjectReference> GetAssignments() override { return {{key, toAssign}}; }
  void SetNameToString() { sceneObject->SetName(toAssign); }
  void SetStringToName() { toAssign = sceneObject->Name(); }

  std::string toAssign;
};

}  // namespace skerwind
