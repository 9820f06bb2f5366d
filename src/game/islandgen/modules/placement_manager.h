#pragma once

#include <memory>
#include <vector>

#include "game/foundation/access/singleton.h"
#include "game/islandgen/modules/placement.h"

namespace skerwind {

class EdgeModules;
class ModuleSet;
class SetUpShelf;

/// Work on a scene as a whole, once all its objects are there.
struct IScenePostprocessor {
  virtual ~IScenePostprocessor() = default;
  virtual void OnPostprocessScene() = 0;
};

/// The catalogue of the "Modules" scene. It prepares itself as the scene loads and is only read
/// afterwards, by any number of solver threads. Waves and their results point into it, so the scene
/// must outlive them.
class PlacementManager : public Singleton<PlacementManager>, public IScenePostprocessor {
 public:
  REFLECT(PlacementManager, Component);

  void OnCreate() override;
  void OnStart() override { sceneObject->SetActive(false); }
  /// Runs the module processors below this object and groups the placements. Only acts once.
  void OnPostprocessScene() override;

  Ref<Transform> moduleFbx;
  Ref<Transform> moduleContainer;
  Ref<Transform> moduleSetContainer;
  std::vector<Ref<Module>> allModules;  ///< Emptied by preparing.
  Ref<EdgeModules> lowEdge;

  std::vector<Placement> all;
  std::vector<Ref<ModuleSet>> moduleSets;
  int maxKeyCount = 0;  ///< Every key of every claim is below this.
  /// The set-ups of the waves that share theirs (`MultiWave::sharesSetUp`), made with it.
  std::shared_ptr<SetUpShelf> setUps;

 private:
  void AddAllModules();
  void MakeKeysDense();
};

}  // namespace skerwind
