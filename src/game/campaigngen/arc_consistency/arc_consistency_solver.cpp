/*
 * Narrows the domains, first by propagation and then by pinning guesses. Resolve scans the
 * hierarchy on its first run, collects and sorts the guesses, and runs attempts until one ends
 * without emptying a domain. Within an attempt, arcs come off the shared worklist, and a domain
 * that shrinks puts the arcs of its rules back on. A false step from ReduceArc makes Resolve drop
 * the attempt; the reordered guesses and the arcs still waiting carry over into the next.
 */
#include "game/campaigngen/arc_consistency/arc_consistency_solver.h"

#include <algorithm>
#include <set>

#include "game/campaigngen/arc_consistency/domain.h"
#include "game/foundation/time/time_slicing.h"

namespace skerwind::ArcConsistency {

DECLARE(ArcConsistencySolver) {}

namespace {

/// A formula that fails names the object that holds it.
template <class Part, class Work>
auto Named(Part& part, Work work) {
  try {
    return work();
  } catch (const std::exception& error) {
    const auto* component = dynamic_cast<const Component*>(&part);
    Fail("\"{}\": {}", component ? component->sceneObject->Path() : std::string("?"), error.what());
  }
}

}  // namespace

Routine<> ArcConsistencySolver::Setup() {
  co_yield {};
  for (const Ref<ArcRule>& rule : GetComponentsInChildren<ArcRule>()) {
    if (rule->IsEnabled()) rule->Setup();
  }
  // The loop above makes the arcs, and ArcRuleSum may add a domain there, so the scans must follow
  // it.
  co_yield {};
  arcs = GetComponentsInChildren<Arc>();
  for (const Ref<Arc>& arc : arcs) arc->Setup();
  domains = GetComponentsInChildren<Domain>();
  guessables = GetComponentsInChildren<IGuessable>();
  setup = true;
}

Routine<> ArcConsistencySolver::Resolve() {
  if (!setup) co_await Setup();
  guesses.clear();
  for (const Ref<IGuessable>& guessable : guessables) {
    for (const Guess& guess : Named(*guessable, [&] { return guessable->GetGuesses(); })) {
      guesses.push_back(guess);
    }
  }
  // The highest priority comes last, and guessing starts from the end.
  std::ranges::stable_sort(guesses, {}, &Guess::priority);

  std::set<std::vector<const void*>> tried;
  for (int attempt = 0;; ++attempt) {
    if (attempt >= kMaxAttempts) FailUnmet("it tried too many orders of its guesses");
    // Domains start afresh in each attempt, so a repeated state would lead to the same failure
    // again.
    if (!tried.insert(AttemptState()).second) FailUnmet("every order of its guesses fails");
    guessing = false;
    Routine<bool> conditional = ConidtionalResolve();
    bool failed = false;
    while (conditional.Step()) {
      co_yield {};
      if (!conditional.Current()) {
        failed = true;
        break;
      }
    }
    if (!failed) break;
    // Propagation alone gives the same result in any order: nothing else can help.
    if (!guessing) FailUnmet("its rules leave no value");
  }
  co_yield {};
}

Routine<bool> ArcConsistencySolver::ConidtionalResolve() {
  co_yield true;
  for (const Ref<Domain>& domain : domains) domain->PrepareDomain();
  co_yield true;
  // Arcs left from a dropped attempt keep their flag and their place in the stack, so this adds
  // just the rest.
  for (const Ref<Arc>& arc : arcs) PushToWorklist(*arc);
  co_yield true;
  co_await ReduceArc();
  co_yield true;
  co_await ReduceByGuessing();
  co_yield true;
}

Routine<bool> ArcConsistencySolver::ReduceArc() {
  bool broken = false;
  while (!worklist.empty()) {
    const Ref<Arc> arc = worklist.back();
    worklist.pop_back();
    Domain& domain = *arc->domain;
    ArcRule& rule = *arc->rule;
    bool changed = false;
    // Goes backwards so that erasing a value does not shift those yet to be tested.
    for (int i = static_cast<int>(domain.values.size()) - 1; i >= 0; --i) {
      if (Named(rule, [&] { return rule.Valid(domain, domain.values[i]); })) continue;
      domain.values.erase(domain.values.begin() + i);
      changed = true;
      MaybeDebugLog(domain.Name() + " reduced when applying " + rule.Name(), domain);
      if (domain.values.empty()) {
        broken = true;
        lastEmptied = fmt::format("\"{}\" lost its last value to the rule on \"{}\"", domain.Name(),
                                  rule.Name());
        break;
      }
    }
    if (!broken && changed) OnDomainReduced(domain);
    // Cleared after OnDomainReduced so that the arc does not queue itself: its rule sees the
    // tested value in place of this domain's list, so a second pass would change nothing.
    arc->inWorklist = false;
    co_yield !broken;
  }
}

Routine<bool> ArcConsistencySolver::ReduceByGuessing() {
  for (int i = static_cast<int>(guesses.size()) - 1; i >= 0; --i) {
    const Guess guess = guesses[i];
    if (!guess.TakeGuess()) continue;
    guessing = true;
    MaybeDebugLog("GUESSED " + guess.domain->ToString(), *guess.domain);
    OnDomainReduced(*guess.domain);
    Routine<bool> reduce = ReduceArc();
    while (reduce.Step()) {
      const bool ok = reduce.Current();
      if (!ok) {
        // With guesses [A, B, C], C is pinned first; if B then fails, the list becomes [B, A, C]
        // and the next attempt tries C, A, B. Resolve takes no further step after the false one,
        // so the shifted index is not used again.
        guesses.erase(guesses.begin() + i);
        guesses.insert(guesses.begin(), guess);
      }
      co_yield ok;
    }
  }
  guesses.clear();
  co_yield true;
}

void ArcConsistencySolver::OnDomainReduced(Domain& domain) {
  for (const Ref<Arc>& arc : std::vector(domain.arcs)) {
    PushToWorklist(*arc);
    // The siblings judge the rule's other domains, whose values may have rested on the one just
    // lost.
    for (const Ref<Arc>& sibling : arc->rule->arcs) PushToWorklist(*sibling);
  }
}

bool ArcConsistencySolver::PushToWorklist(Arc& arc) {
  if (arc.inWorklist) return false;
  worklist.push_back(&arc);
  arc.inWorklist = true;
  return true;
}

void ArcConsistencySolver::MaybeDebugLog(std::string_view, const Object&) const {}

void ArcConsistencySolver::RunFast() { StartCoroutineTimed(this, 16, Resolve()); }

void ArcConsistencySolver::RunSlow() { StartRoutine(StepEachFrame(Resolve())); }

std::vector<const void*> ArcConsistencySolver::AttemptState() const {
  std::vector<const void*> state;
  state.reserve(guesses.size() + worklist.size() + 1);
  for (const Guess& guess : guesses) state.push_back(&*guess.domain);
  // The null parts guesses from arcs, so that a different split cannot look like the same state.
  state.push_back(nullptr);
  for (const Ref<Arc>& arc : worklist) state.push_back(&*arc);
  return state;
}

void ArcConsistencySolver::FailUnmet(std::string_view why) const {
  Fail("The rules under \"{}\" cannot be met, for {}: {}", Name(), why, lastEmptied);
}

}  // namespace skerwind::ArcConsistency
