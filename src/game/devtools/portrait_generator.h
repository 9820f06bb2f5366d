#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/islandgen/gen_info.h"
#include "game/prelude.h"

namespace skerwind {

/// Makes a row of new faces by mixing hand-made base characters: each is a copy of one base
/// character whose named parts are replaced, level by level, by the same-named parts of another,
/// chosen at random. Parts that share a name (a pair of hands) always come from one base
/// character together. It runs by itself as its developer scene starts.
class PortraitGenerator : public Component {
 public:
  REFLECT(PortraitGenerator, Component);

  static constexpr int kCharacterCount = 100;
  /// Between neighbours in the row.
  static constexpr float kSpacing = 3;

  /// One base character's parts by name, each name's parts in depth-first order.
  struct PartCollection {
    std::map<std::string, std::vector<Ref<Transform>>, std::less<>> dict;

    /// Of the active transforms from `character` down, itself included.
    static PartCollection Of(Ref<Transform> character);
    /// How many parts of that name it has.
    size_t Count(std::string_view name) const;
  };

  /// Its direct children are the base characters.
  Ref<Transform> baseCharacterContainer;
  std::vector<PartCollection> partCollections;

  void OnStart() override;
  /// One collection for each base character, in order.
  void CollectParts();

  /// The row, below an object "GeneratedCharacters" of its own; it logs each step and waits a
  /// frame after it.
  Routine<> Generate();
  /// One character at `localPosition` under `parent`.
  Routine<GenInfo> GenerateRoutine(Ref<Transform> parent, Vec3 localPosition);
  /// Replaces each child of `part` by a base character's parts of its name, then does the same
  /// below each child.
  Routine<GenInfo> Swap(Ref<Transform> character, Ref<Transform> part);

  /// The row made so far; none before the task starts.
  Ref<Transform> generated;
  /// Until the hundredth character is done.
  bool IsGenerating() const { return task.IsRunning(); }

 private:
  RoutineHandle task;
};

}  // namespace skerwind
