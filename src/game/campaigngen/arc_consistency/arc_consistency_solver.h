#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/campaigngen/arc_consistency/arc.h"
#include "game/prelude.h"

namespace skerwind::ArcConsistency {

/// Decides the domains on its object and below it under the rules there. Propagation takes away
/// every value that has lost its support; where values remain open, guesses are pinned from the
/// highest priority down, each propagated in turn. A guess whose propagation empties a domain is
/// moved to the front, to be tried last, and the solve begins again.
///
/// The hierarchy is scanned once, at the first solve: what is added or switched on later is not
/// seen. Every step of a solve is one step of the routine, so a time slicer can pause it anywhere.
class ArcConsistencySolver : public Component {
 public:
  REFLECT(ArcConsistencySolver, Component);

  /// More attempts than this end the solve with an error.
  static constexpr int kMaxAttempts = 20000;

  Routine<> Setup();
  /// Throws, naming the domain and rule, when the rules cannot be met: when propagation alone
  /// empties a domain, or when the guesses come back to an order already tried.
  Routine<> Resolve();
  /// One attempt; a false step means that a domain was emptied.
  Routine<bool> ConidtionalResolve();
  Routine<bool> ReduceArc();
  Routine<bool> ReduceByGuessing();

  void OnDomainReduced(Domain& domain);
  bool PushToWorklist(Arc& arc);
  void MaybeDebugLog(std::string_view message, const Object& target) const;

  /// For running a solver on its own: as many steps a frame as fit into 16 ms, or one.
  void RunFast();
  void RunSlow();

  bool IsSetUp() const { return setup; }

  std::vector<Ref<Arc>> arcs;
  std::vector<Ref<Domain>> domains;
  std::vector<Ref<IGuessable>> guessables;
  std::vector<Guess> guesses;

 private:
  /// The order of the guesses and of the arcs left waiting decide the next attempt.
  std::vector<const void*> AttemptState() const;
  [[noreturn]] void FailUnmet(std::string_view why) const;

  bool setup = false;
  std::vector<Ref<Arc>> worklist;  ///< A stack: the last pushed comes first.
  bool guessing = false;
  std::string lastEmptied;
};

}  // namespace skerwind::ArcConsistency
