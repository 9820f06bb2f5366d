#pragma once

#include <string>
#include <vector>

#include "engine/math/color.h"
#include "game/navigation/fields/flow_field.h"

namespace skerwind::triflow {

/// The worker's half of a faction's presence field. Each `Update` moves the news of every
/// reported entity one edge further, so a vertex k edges away learns of it in k steps.
class Updater {
 public:
  static constexpr float kDecay = 0.96f;  ///< Of the amount, per step.

  Updater(const NavigationMesh& mesh, std::string name, Color color);

  /// A fresh field and no reports. Only while no `Update` runs.
  void Clear();
  /// Takes the first `count` of `additions`; later ones are stale.
  void SetPendingAdditions(const std::vector<Addition>& additions, int count);
  /// As `SetPendingAdditions`, by a swap: `additions` is left holding the reports that the last
  /// step took, as room for the next ones to be written over.
  void TakePendingAdditions(std::vector<Addition>& additions, int count);
  /// Hands the field as the last step left it to `results`. Only while no `Update` runs.
  void ExtractResults(FlowField& results);
  /// Does nothing once the mesh is gone.
  void Update();
  /// The owner calls this on the main thread, between steps, when the mesh has been destroyed.
  void ForgetMesh() { navMesh = nullptr; }
  bool HasMesh() const { return navMesh != nullptr; }

  std::vector<Addition> pendingAdditions;
  FlowField flowField;
  Color color;
  std::string islandName;

 private:
  void Decay(const NavigationMesh& mesh);
  void ProcessPendingAdds();
  void Propagate(const NavigationMesh& mesh);
  void ApplyChanges(const NavigationMesh& mesh);

  const NavigationMesh* navMesh;
  // A copy of the field that the worker makes as its step ends, so that the main thread, which
  // waits for the step, takes it by a swap rather than copying the field itself.
  FlowField handBack;
  bool handBackFresh = false;
};

}  // namespace skerwind::triflow
