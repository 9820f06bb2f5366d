#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/units/agent_component.h"

namespace engine {
class Mesh;
class Sprite;
}  // namespace engine

namespace skerwind {

class Agent;

/// A part of a unit that changes with the level of its hero's squad. The agent hands the level to
/// every one in its hierarchy, inactive ones too.
struct ILevelComponent {
  virtual ~ILevelComponent() = default;
  virtual void OnSetLevel(Ref<Agent> agent, int level) = 0;
};

/// Marks a unit whose colours follow the level; the colours themselves come from the hero's look.
class LevelColorer : public AgentComponent, public ILevelComponent {
 public:
  REFLECT(LevelColorer, AgentComponent);
  void OnSetLevel(Ref<Agent>, int) override {}

  bool hero = false;
};

/// Raises the event of the level itself: entry 0 for a squad without a class.
class LevelEvent : public Component, public ILevelComponent {
 public:
  REFLECT(LevelEvent, Component);
  void OnSetLevel(Ref<Agent> agent, int level) override;

  std::vector<Event<>> events = std::vector<Event<>>(3);
};

/// Shows the mesh of the level less one, so levels 0 and 1 share the first.
class LevelMesh : public Component, public ILevelComponent {
 public:
  REFLECT(LevelMesh, Component);
  void OnSetLevel(Ref<Agent> agent, int level) override;

  std::vector<Ref<Mesh>> meshes;
};

/// Shows the sprite of the level less one, so levels 0 and 1 share the first.
class LevelSprite : public Component, public ILevelComponent {
 public:
  REFLECT(LevelSprite, Component);
  void OnSetLevel(Ref<Agent> agent, int level) override;

  std::vector<Ref<Sprite>> sprites;
};

/// The entry of a list that a level picks, or -1 when the list has none for it. Levels beyond the
/// list keep its last entry.
int LevelEntry(int index, size_t count);

}  // namespace skerwind
