#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/prelude.h"

namespace skerwind {

/// A branch of the game that is on or off as a whole: the menus, the map, a level. Its flag is its
/// object's own active flag, and its parent, children and siblings are the states on the directly
/// neighbouring objects at game set-up.
class State : public Component, public IGameSetup {
 public:
  REFLECT(State, Component);

  /// A condition on some states. An empty entry never counts as active.
  struct Rule {
    enum class Type {
      Needs,     ///< At least one of them is on.
      CantHave,  ///< None of them is.
    };

    REFLECT_FIELDS(Rule, type, states);

    bool Holds() const;
    /// "Needs A OR B".
    std::string Text() const;

    Type type = Type::Needs;
    std::vector<Ref<State>> states;
  };

  static bool GetCompliance(const std::vector<Rule>& rules);

  /// Its own flag, whatever its ancestors say.
  bool IsActive() const { return sceneObject->IsActiveSelf(); }
  /// Writes the flag and nothing else: no other state follows and no event is raised.
  void SetActiveSilently(bool active) { sceneObject->SetActive(active); }

  /// Coming on switches on its ancestors but not its children. Going off switches off all below it.
  /// The flag is set before any event, and handlers may switch other states at once.
  void SetActive(bool active);
  void SetActiveTrue() { SetActive(true); }
  void SetActiveFalse() { SetActive(false); }
  void Toggle() { SetActive(!IsActive()); }
  /// Off and on again.
  void Reboot();

  Ref<State> Parent() const { return parent; }
  const std::vector<Ref<State>>& Children() const { return children; }
  const std::vector<Ref<State>>& Siblings() const { return siblings; }

  void OnGameAwake() override;
  void Update() override { OnUpdate(); }

  bool exclusive = false;  ///< Coming on switches off all of its siblings, exclusive or not.

  // For code. `OnUpdate` is raised on activation too, and `OnChange` last of all.
  Event<> OnActivate;
  Event<> OnDeactivate;
  Event<> OnUpdate;
  Event<bool> OnChange;
  // For content; each follows its namesake above.
  Event<> onActivate;
  Event<> onDeactivate;

 private:
  void Link();
  bool Cascade(bool active);

  Ref<State> parent;
  std::vector<Ref<State>> children;
  std::vector<Ref<State>> siblings;
};

}  // namespace skerwind
