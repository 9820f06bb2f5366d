/*
 * Builds small trees of domains and rules from YAML, solves them and checks which values each
 * domain has left. The root of a tree holds the solver; Resolve, run to its end, lets the rules
 * strike values, and where several remain, guessable domains are pinned to one. Tests then look a
 * domain up by its object's name. Rules that cannot be met come out as an exception, whose text is
 * compared. Two tests go a level lower, running Setup alone or taking a guess by hand and passing
 * it on with ReduceArc.
 */
#include <gmock/gmock.h>

#include "game/campaigngen/arc_consistency/arc_consistency_solver.h"
#include "game/campaigngen/arc_consistency/arc_rules.h"
#include "game/campaigngen/arc_consistency/domain.h"
#include "support/engine_test.h"

namespace skerwind::ArcConsistency {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class ArcConsistencyTest : public test::EngineTest {
 protected:
  Ref<ArcConsistencySolver> Solver(const std::string& yaml) {
    return Spawn(yaml)->GetComponent<ArcConsistencySolver>();
  }

  // Finish runs the routine to its end before it returns, so the domains can be read at once and a
  // failed solve throws out of this call.
  static void Solve(ArcConsistencySolver& solver) { solver.Resolve().Finish(); }

  // Finds only DomainBool, not ranges or sums. An unknown name gives a null Ref, and the tests use
  // the result unchecked, so a name must match one in the YAML.
  static Ref<DomainBool> Bool(ArcConsistencySolver& solver, const std::string& name) {
    for (const Ref<DomainBool>& domain : solver.GetComponentsInChildren<DomainBool>()) {
      if (domain->Name() == name) return domain;
    }
    return {};
  }

  // A solve that succeeds gives "solved", so a test that expects an error fails on a readable
  // text.
  static std::string SolveError(ArcConsistencySolver& solver) {
    try {
      Solve(solver);
    } catch (const std::exception& error) {
      return error.what();
    }
    return "solved";
  }
};

// Three yes-or-no candidates under a sum, as the level assignment uses them.
constexpr char kThreeUnderASum[] = R"(
components: {ArcConsistencySolver: }
children:
  - name: Sum
    components:
      ArcRuleSum: {addDomainsFrom: DirectChildren}
      DomainSum:
      ArcRule1: {condition: "A == 1", a: .}
    children:
      - {name: One, components: {DomainBool: }}
      - {name: Two, components: {DomainBool: }}
      - {name: Three, components: {DomainBool: }}
)";

// By default the parameter is the step: 2.5 from 0 to 10 gives five values. As a frequency it is
// the number of values per unit, so 2 gives 10 * 2 + 1 = 21. A count of 4.9 is made whole and
// gives five values again, 2.5 apart.
TEST_F(ArcConsistencyTest, DomainsGenerateTheirValues) {
  const auto range = Make<DomainRange>();
  range->parameter = 2.5f;
  range->PrepareDomain();
  EXPECT_THAT(range->values, ElementsAre(0, 2.5f, 5, 7.5f, 10));
  range->mode = DomainRange::Mode::Frequency;
  range->parameter = 2;
  EXPECT_EQ(range->GenerateValues().size(), 21u);
  range->mode = DomainRange::Mode::Count;
  range->parameter = 4.9f;
  EXPECT_THAT(range->GenerateValues(), ElementsAre(0, 2.5f, 5, 7.5f, 10));

  const auto yesNo = Make<DomainBool>();
  yesNo->PrepareDomain();
  EXPECT_FALSE(yesNo->DefinetlyTrue() || yesNo->DefinetlyFalse());
  // Asked about itself with a value pinned, a domain answers with that value alone, from one list
  // that it uses again. The second call therefore turns what `one` refers to from 1 into 0; copy
  // the result to keep it longer. Asked about another domain, it answers with its full values.
  const std::vector<float>& one = yesNo->GetValues(*yesNo, 1);
  EXPECT_EQ(&yesNo->GetValues(*yesNo, 0), &one);
  EXPECT_THAT(one, ElementsAre(0));
  EXPECT_EQ(&yesNo->GetValues(*range, 0), &yesNo->values);
  // An empty domain must not pass for a decided one: it is neither true nor false.
  yesNo->values.clear();
  EXPECT_FALSE(yesNo->CouldBeTrue() || yesNo->CouldBeFalse() || yesNo->DefinetlyFalse());
  EXPECT_EQ(yesNo->GetDomainString(), "EMPTY");
}

TEST_F(ArcConsistencyTest, ASumDomainHoldsEveryReachableTotal) {
  const auto solver = Solver(kThreeUnderASum);
  // Setup alone links the sum to its three children. A full solve would also apply "A == 1" to the
  // total, while here the eight combinations still give 0 to 3.
  solver->Setup().Finish();
  const auto sum = solver->GetComponentInChildren<DomainSum>();
  ASSERT_TRUE(sum);
  EXPECT_THAT(sum->GenerateValues(), ElementsAre(0, 1, 2, 3));
}

TEST_F(ArcConsistencyTest, ASumOfOneKeepsItsDomainsOpenUntilOneIsPinned) {
  const auto solver = Solver(kThreeUnderASum);
  Solve(*solver);
  // With the total held at 1, each child can still be 0 or 1 as long as the others make up for it.
  // No child is guessable, so the solve ends with all three open.
  for (const char* name : {"One", "Two", "Three"}) {
    EXPECT_THAT(Bool(*solver, name)->values, ElementsAre(0, 1)) << name;
  }
  // The guess changes only its own domain. OnDomainReduced has to report that before ReduceArc can
  // carry it on: with Two at 1 and the total at 1, nothing is left for One and Three.
  Guess{Bool(*solver, "Two"), 1, 0}.TakeGuess();
  solver->OnDomainReduced(*Bool(*solver, "Two"));
  solver->ReduceArc().Finish();
  EXPECT_TRUE(Bool(*solver, "One")->DefinetlyFalse());
  EXPECT_TRUE(Bool(*solver, "Three")->DefinetlyFalse());
}

TEST_F(ArcConsistencyTest, GuessesFromTheHighestPriorityAndTriesAFailedOneLast) {
  // Only one of the three may be true; each guesses true, Three most eagerly.
  const auto solver = Solver(R"(
components: {ArcConsistencySolver: }
children:
  - name: Sum
    components:
      ArcRuleSum: {addDomainsFrom: DirectChildren}
      DomainSum:
      ArcRule1: {condition: "A == 1", a: .}
    children:
      - {name: One, components: {DomainBool: , GuessableBool: {probability: "1"}}}
      - {name: Two, components: {DomainBool: , GuessableBool: {probability: "2"}}}
      - {name: Three, components: {DomainBool: , GuessableBool: {probability: "3"}}}
  - name: NotThree
    components: {ArcRule1: {condition: "A == 0", a: ../Sum/Three}, ArcRule2: {enabled: false}}
)");
  // Three has the highest priority, but NotThree allows it only 0. Of the others, Two at 2 goes
  // before One at 1 and takes the sum's single 1. The disabled ArcRule2 has neither condition nor
  // operands and does not disturb the solve.
  Solve(*solver);
  EXPECT_TRUE(Bool(*solver, "Two")->DefinetlyTrue());
  EXPECT_TRUE(Bool(*solver, "One")->DefinetlyFalse());
  EXPECT_TRUE(Bool(*solver, "Three")->DefinetlyFalse());
  EXPECT_TRUE(solver->guesses.empty());
  // A second solve reuses the scan.
  const size_t arcs = solver->arcs.size();
  // Were the tree scanned into the same list again, the count of arcs would grow.
  Solve(*solver);
  EXPECT_EQ(solver->arcs.size(), arcs);
}

TEST_F(ArcConsistencyTest, AGuessThatFailsIsMovedToTheFrontAndTheSolveBeginsAgain) {
  // Pinning A true first forces B true, which the third rule forbids together with A.
  const auto solver = Solver(R"(
components: {ArcConsistencySolver: }
children:
  - {name: A, components: {DomainBool: , GuessableBool: {probability: "5"}}}
  - {name: B, components: {DomainBool: , GuessableBool: {probability: "1"}}}
  - name: Rules
    components:
      ArcRule2: {condition: "A == 0 || B == 1", a: ../A, b: ../B}
      ArcRule2#2: {condition: "A + B < 2", a: ../A, b: ../B}
)");
  // Each rule on its own supports both values of A: A at 1 goes with B at 1 in the first and with
  // B at 0 in the second. The clash shows only once A is pinned. With A at 0, B may be 1, as 0 + 1
  // is below 2.
  Solve(*solver);
  EXPECT_TRUE(Bool(*solver, "A")->DefinetlyFalse());
  EXPECT_TRUE(Bool(*solver, "B")->DefinetlyTrue());
}

TEST_F(ArcConsistencyTest, RulesThatCannotBeMetEndInAnErrorThatNamesThem) {
  const auto never = Solver(R"(
name: Never
components: {ArcConsistencySolver: }
children:
  - {name: Flag, components: {DomainBool: , ArcRule1: {condition: "A > 5", a: .}}}
)");
  // Neither 0 nor 1 is above 5, so the domain runs empty without a guess. The next line solves the
  // same solver again, so one that has failed must fail again with its own name in the text.
  EXPECT_THAT(SolveError(*never), HasSubstr("\"Flag\" lost its last value"));
  EXPECT_THAT(SolveError(*never), HasSubstr("\"Never\""));

  // Three yes-or-no values that must differ pairwise: propagation keeps every value, and every
  // guess fails in every order.
  const auto apart = Solver(R"(
components: {ArcConsistencySolver: }
children:
  - {name: A, components: {DomainBool: , GuessableBool: {probability: "3"}}}
  - {name: B, components: {DomainBool: , GuessableBool: {probability: "2"}}}
  - {name: C, components: {DomainBool: , GuessableBool: {probability: "1"}}}
  - name: Apart
    components:
      ArcRule2: {condition: "A != B", a: ../A, b: ../B}
      ArcRule2#2: {condition: "A != B", a: ../B, b: ../C}
      ArcRule2#3: {condition: "A != B", a: ../A, b: ../C}
)");
  // Pinning A to 1, for example, forces B and C to 0, which breaks the rule between B and C.
  EXPECT_THAT(SolveError(*apart), HasSubstr("every order of its guesses fails"));
}

TEST_F(ArcConsistencyTest, ARelationDemandsNothingOfAFalseDomain) {
  const auto solver = Solver(R"(
components: {ArcConsistencySolver: }
children:
  - name: Needs
    components: {DomainBool: , ArcRuleRelation: {mode: NeedsOne}}
    children:
      - {name: X, components: {DomainBool: , ArcRule1: {condition: "A == 0", a: .}}}
      - {name: Y, components: {DomainBool: , ArcRule1: {condition: "A == 0", a: .}}}
)");
  // Both children are held at 0, so Needs cannot be 1. At 0 it asks for nothing, and the solve
  // ends without an error.
  Solve(*solver);
  EXPECT_TRUE(Bool(*solver, "Needs")->DefinetlyFalse());
}

TEST_F(ArcConsistencyTest, FoldsRunTheirIteratorsUnderTheirGuards) {
  const auto guarded = Solver(R"(
components: {ArcConsistencySolver: }
children:
  - name: Fold
    components:
      ArcRuleN: {whileCondition: "Total > 0", finalCondition: "1", iterator: "Total + Value"}
    children:
      - {name: X, components: {DomainBool: }}
)");
  // The final condition is 1 whatever the total, so it is the while condition that turns down both
  // values of X.
  EXPECT_THAT(SolveError(*guarded), HasSubstr("\"X\" lost its last value"));

  const auto counted = Solver(R"(
components: {ArcConsistencySolver: }
children:
  - {name: Bound, components: {DomainRange: {min: 0, max: 2}}}
  - name: Fold
    components:
      ArcRuleSum1: {min: "A", max: "A", a: ../Bound}
    children:
      - {name: X, components: {DomainBool: , ArcRule1: {condition: "A == 1", a: .}}}
      - {name: Y, components: {DomainBool: }}
)");
  // The smallest and the largest sum are both Bound, so the children's total must equal it. X is
  // held at 1 and Y is open, so the total is 1 or 2 and Bound loses its 0.
  Solve(*counted);
  const auto bound = counted->GetComponentInChildren<DomainRange>();
  EXPECT_THAT(bound->values, ElementsAre(1, 2));
}

}  // namespace
}  // namespace skerwind::ArcConsistency
