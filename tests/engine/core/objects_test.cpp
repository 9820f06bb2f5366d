/*
 * Checks how objects run their hooks, die, are found, are posed and are cloned, using small trees
 * built in the test bodies. The hook tests put Probes on objects, switch or destroy those objects,
 * run frames and compare one shared log with the expected order; the fixture empties that log
 * before a test body starts. The pose tests compare results after moves with chosen reads in
 * between, because reading a pose affects when the next move is told. The class and cloning tests
 * lean on the reflected types declared first.
 */
#include "engine/core/clone.h"
#include "engine/core/destroyed_count.h"
#include "engine/core/scene.h"
#include "support/engine_test.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

std::vector<std::string> calls;

struct IMarked {
  virtual ~IMarked() = default;
};

/// Notes each hook, and then does what the test attached to it.
class Probe : public Component, public IMarked {
 public:
  std::map<std::string, std::function<void()>> on;

 private:
  void Note(const std::string& hook) {
    calls.push_back(Name() + "." + hook);
    // Asking first matters: indexing a missing name would insert an empty function, and calling
    // one throws std::bad_function_call.
    if (on.contains(hook)) on[hook]();
  }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void Update() override { Note("update"); }
  void LateUpdate() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
};

struct Cargo {
  REFLECT_FIELDS(Cargo, weights);
  std::vector<float> weights;
};

class Barge : public Component {
 public:
  REFLECT(Barge, Component);
  void Load(int amount) { undeclared += amount; }

  Ref<IMarked> inside;
  Ref<SceneObject> outside;
  std::shared_ptr<Cargo> cargo;
  Event<int> onDocked;
  // Absent from FIELDS below, so a clone starts from the default 0 whatever the source holds.
  int undeclared = 0;
};

DECLARE(Barge) {
  FIELDS(inside, outside, cargo, onDocked);
  OPERATIONS(Load);
}

// A line of classes longer than a class's record of its bases holds.
#define LINK(Name, Base)     \
  class Name : public Base { \
   public:                   \
    REFLECT(Name, Base);     \
  };                         \
  DECLARE(Name) {}
// Link1 to Link10 form one line below Component. Link10b hangs beside Link10 under Link9, and
// Link3b beside Link3 under Link2, which gives pairs of equal depth that must not count as each
// other.
LINK(Link1, Component)
LINK(Link2, Link1)
LINK(Link3, Link2)
LINK(Link4, Link3)
LINK(Link5, Link4)
LINK(Link6, Link5)
LINK(Link7, Link6)
LINK(Link8, Link7)
LINK(Link9, Link8)
LINK(Link10, Link9)
LINK(Link10b, Link9)
LINK(Link3b, Link2)
#undef LINK

/// A transform of a kind beyond the plain one, as a canvas element's is.
class ShapedTransform : public Transform {
 public:
  REFLECT(ShapedTransform, Transform);
};
DECLARE(ShapedTransform) {}

class Objects : public test::EngineTest {
 protected:
  Objects() { calls.clear(); }

  // The active flag is set before the Probe is added, so with active false its create and enable
  // wait until the object is switched on. An object under a parent can be active by its own flag
  // and still wait for that parent.
  static Ref<Probe> Add(const std::string& name, Ref<SceneMember> parent = {}, bool active = true) {
    const auto object = SceneObject::Create(name, parent ? parent->transform : nullptr);
    object->SetActive(active);
    return object->AddComponent<Probe>();
  }
  static std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }
};

TEST_F(Objects, HooksFollowActivationAndTheFrame) {
  const auto a = Add("a", {}, false);
  const auto b = Add("b", a);
  b->SetEnabled(false);
  RunFrames();
  EXPECT_THAT(TakeCalls(), IsEmpty());

  // b is created along with its parent although it is disabled: create waits for an active object,
  // while enable also needs the component's own flag.
  a->sceneObject->SetActive(true);
  EXPECT_THAT(TakeCalls(), ElementsAre("a.create", "a.enable", "b.create"));
  b->SetEnabled(true);
  RunFrames();
  // SetEnabled runs b.enable at once. The frame then goes in phases, both starts, both updates and
  // both late updates, not object by object.
  EXPECT_THAT(TakeCalls(), ElementsAre("b.enable", "a.start", "b.start", "a.update", "b.update",
                                       "a.late", "b.late"));
  a->sceneObject->SetActive(false);
  a->sceneObject->SetActive(true);
  EXPECT_THAT(TakeCalls(), ElementsAre("a.disable", "b.disable", "a.enable", "b.enable"));
  EXPECT_TRUE(b->sceneObject->IsActiveSelf());
}

// Switching a on goes down to a2, and a's enable hook switches on a second tree on the way. That
// tree is finished, child included, before a2 has its turn, and a2's hook then switches it off
// again.
TEST_F(Objects, AHookSettlesWhatItSwitchesBeforeTheRestOfItsOwnSwitch) {
  const auto a = Add("a", {}, false);
  const auto a2 = Add("a2", a);
  const auto other = Add("other", {}, false);
  Add("child", other);
  a->on["enable"] = [&] { other->sceneObject->SetActive(true); };
  a2->on["enable"] = [&] { other->sceneObject->SetActive(false); };
  a->sceneObject->SetActive(true);
  EXPECT_THAT(TakeCalls(), ElementsAre("a.create", "a.enable", "other.create", "other.enable",
                                       "child.create", "child.enable", "a2.create", "a2.enable",
                                       "other.disable", "child.disable"));
  a->sceneObject->SetActive(false);
  EXPECT_THAT(TakeCalls(), ElementsAre("a.disable", "a2.disable"));
}

TEST_F(Objects, DestructionWaitsAndRunsEveryHookBeforeAnyHandleBreaks) {
  const auto a = Add("a");
  const auto child = Add("child", a);
  const auto b = Add("b");
  const auto late = Add("late");
  const auto neverActive = Add("never", a, false);
  b->on["destroy"] = [&] { Destroy(late->sceneObject); };
  // The child's own destroy hook has run by then, yet its name must still be readable.
  late->on["destroy"] = [&] { EXPECT_EQ(child->Name(), "child"); };
  for (const auto& probe : {a, b, a}) Destroy(probe->sceneObject);
  EXPECT_TRUE(a);

  RunFrames();
  // The frame also logs starts and updates, which do not matter here. No entry for the object
  // named never is expected, since it was not active and so was not created either.
  std::erase_if(calls, [](const std::string& call) { return !call.ends_with("destroy"); });
  EXPECT_THAT(calls, ElementsAre("a.destroy", "child.destroy", "b.destroy", "late.destroy"));
  EXPECT_FALSE(a || child || late || neverActive);
  // Whatever slot the new Probe takes, the old handle must throw rather than reach the newcomer.
  Add("takes a freed slot");
  EXPECT_THROW(a->Name(), EmptyRefError);
  EXPECT_FALSE(Ref<IMarked>(a));
}

TEST_F(Objects, AnIdIsAliveOnlyWhileItsGenerationHoldsItsSlot) {
  const auto held = Add("held");
  const ObjectId id = held->Id();
  EXPECT_TRUE(id.IsAlive());
  // An id without a generation names nothing, whether its slot is taken or free.
  EXPECT_FALSE(ObjectId{}.IsAlive());
  EXPECT_FALSE((ObjectId{id.slot, 0}.IsAlive()));
  EXPECT_FALSE((ObjectId{id.slot, id.generation + 1}.IsAlive()));
  DestroyNow(held->sceneObject);
  EXPECT_FALSE(id.IsAlive());
  EXPECT_FALSE((ObjectId{id.slot, 0}.IsAlive()));
}

// The hook takes first out from below ship while ship is being switched off or destroyed. It must
// end up active under harbour, and second must still be dealt with although its sibling has left.
TEST_F(Objects, AChildCanMoveToSafetyInItsDisableHook) {
  const auto harbour = Add("harbour");
  for (const bool destroy : {false, true}) {
    const auto ship = Add("ship");
    const auto first = Add("first", ship);
    const auto second = Add("second", ship);
    first->on["disable"] = [&] { first->transform->SetParent(harbour->transform); };
    destroy ? DestroyNow(ship->sceneObject) : ship->sceneObject->SetActive(false);
    EXPECT_TRUE(first->IsActiveAndEnabled());
    EXPECT_FALSE(second && second->IsActiveAndEnabled());
    // first lives on below harbour, and its hook refers to this pass's local variable, so the hook
    // is dropped before that variable goes out of scope.
    first->on.clear();
  }
}

TEST_F(Objects, AFailingHookIsLoggedAndTheFrameGoesOn) {
  Add("a")->on["update"] = [] { Ref<Probe>()->Name(); };
  const auto b = Add("b");
  const auto c = Add("c");
  // c comes after b in the update order, so this removes it from a round that has already begun.
  b->on["update"] = [&] { DestroyNow(c->sceneObject); };
  RunFrames();
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Probe on 'a': an empty handle")));
  EXPECT_THAT(calls, testing::Contains("b.late"));
  EXPECT_THAT(calls, testing::Not(testing::Contains("c.update")));
}

// A class is each of its bases and itself, near the root and far below it, and no other.
TEST(Classes, AClassIsItsBasesAndNoOther) {
  // Ordered from the root down, so a class is each entry up to its own place and none after it:
  // Link7, at index 3, is a Link3 (2) but not a Link8 (4).
  const std::vector<const Class*> line{&ClassOf<Component>(), &ClassOf<Link1>(), &ClassOf<Link3>(),
                                       &ClassOf<Link7>(),     &ClassOf<Link8>(), &ClassOf<Link9>(),
                                       &ClassOf<Link10>()};
  for (size_t i = 0; i < line.size(); ++i) {
    for (size_t j = 0; j < line.size(); ++j) {
      EXPECT_EQ(line[i]->IsA(*line[j]), j <= i) << line[i]->name << " against " << line[j]->name;
    }
  }
  for (const Class* branch : {&ClassOf<Link10b>(), &ClassOf<Link3b>()}) {
    EXPECT_TRUE(branch->IsA(ClassOf<Link2>())) << branch->name;
    EXPECT_FALSE(branch->IsA(ClassOf<Link10>())) << branch->name;
    EXPECT_FALSE(ClassOf<Link10>().IsA(*branch)) << branch->name;
  }
  EXPECT_TRUE(ClassOf<Link10b>().IsA(ClassOf<Link9>()));
  // Siblings of equal depth below Link2: depth alone must not decide the answer.
  EXPECT_FALSE(ClassOf<Link3b>().IsA(ClassOf<Link3>()));
  EXPECT_FALSE(ClassOf<Barge>().IsA(ClassOf<Link1>()));
}

// A class counts the destroyed objects of its own and of every class below it, as their handles
// end: not at the call to destroy, and not for a class beside it.
TEST_F(Objects, AClassCountsTheDestroyedBelowItAsTheirHandlesEnd) {
  const std::vector<const Class*> classes{&ClassOf<Link1>(), &ClassOf<Link2>(), &ClassOf<Link3>(),
                                          &ClassOf<Link3b>(), &ClassOf<Link10>()};
  // Only differences are compared, since objects destroyed earlier in the program may already have
  // raised the counts.
  const std::vector<uint64_t> start = [&] {
    std::vector<uint64_t> counts;
    for (const Class* c : classes) counts.push_back(DestroyedCount(*c));
    return counts;
  }();
  const auto since = [&] {
    std::vector<uint64_t> moved;
    for (size_t i = 0; i < classes.size(); ++i)
      moved.push_back(DestroyedCount(*classes[i]) - start[i]);
    return moved;
  };
  const auto deep = SceneObject::Create("deep")->AddComponent<Link10>();
  const auto branch = SceneObject::Create("branch")->AddComponent<Link3b>();
  Destroy(deep->sceneObject);
  EXPECT_THAT(since(), ElementsAre(0, 0, 0, 0, 0)) << "its handles still hold";
  RunFrames();
  ASSERT_FALSE(deep);
  // Link10 lies below Link1, Link2 and Link3, so one object raises those three and its own count;
  // Link3b stays at 0.
  EXPECT_THAT(since(), ElementsAre(1, 1, 1, 0, 1));
  DestroyNow(branch);
  EXPECT_THAT(since(), ElementsAre(2, 2, 1, 1, 1));
  Destroy(branch);
  RunFrames();
  EXPECT_THAT(since(), ElementsAre(2, 2, 1, 1, 1)) << "once for each";
}

TEST_F(Objects, SearchesGoDepthFirstAndWorkBelowASwitchedOffParent) {
  const auto root = Add("root", {}, false);
  const auto a = Add("a", root);
  const auto off = Add("off", root, false);
  const auto belowOff = Add("belowOff", off);
  const auto belowA = Add("belowA", a);
  // The object searched from is taken although it is off, but off is skipped with what lies below
  // it. belowA comes right after a, though it was added last, because the search goes down before
  // it goes on.
  EXPECT_THAT(root->GetComponentsInChildren<IMarked>(), ElementsAre(root, a, belowA));
  EXPECT_THAT(root->GetComponentsInChildren<Probe>(Inactive::Include),
              ElementsAre(root, a, belowA, off, belowOff));
  EXPECT_THAT(belowA->GetComponentsInParent<Probe>(), ElementsAre(belowA, a));
  EXPECT_FALSE(root->GetComponentInChildren<Barge>());
  EXPECT_FALSE(FindFirst<Probe>());
}

TEST_F(Objects, AFindGoesSceneBySceneRootByRootAndItsFirstIsTheFirstOfAll) {
  const auto lasting = Add("lasting");
  const auto off = Add("off", {}, false);
  const auto inScene = Add("inScene");
  const auto below = Add("below", inScene);
  const Ref<Scene> scene = Scene::Create("searched");
  scene->Adopt(inScene->sceneObject);
  scene->Activate();
  // The activated scene's roots come before those outside it, so inScene and below precede
  // lasting, which was made first.
  EXPECT_THAT(FindAll<Probe>(), ElementsAre(inScene, below, lasting));
  EXPECT_THAT(FindAll<Probe>(Inactive::Include), ElementsAre(inScene, below, lasting, off));
  EXPECT_EQ(FindFirst<Probe>(), inScene);
  inScene->sceneObject->SetActive(false);
  EXPECT_EQ(FindFirst<Probe>(), lasting);
  EXPECT_EQ(FindFirst<Probe>(Inactive::Include), inScene);
  lasting->sceneObject->SetActive(false);
  EXPECT_FALSE(FindFirst<Probe>());
}

TEST_F(Objects, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
  const auto parent = Spawn("{position: [1, 2, 3], rotation: [0, 90, 0], scale: 2}")->transform;
  const auto child = Spawn("{position: [5, 2, 3]}")->transform;
  child->SetParent(parent);
  // The child lies 4 along x from the parent. Halved by the scale of 2 and turned back by 90
  // degrees about y, that is 2 along local z, while its world scale and forward stay as they were.
  EXPECT_LT(Distance(child->LocalPosition(), Vec3(0, 0, 2)), 1e-5f);
  EXPECT_LT(Distance(child->WorldScale(), Vec3(1)), 1e-5f);
  EXPECT_LT(Distance(child->Forward(), kForward), 1e-5f);

  const uint32_t version = child->PoseVersion();
  parent->SetLocalPosition({});
  EXPECT_NE(child->PoseVersion(), version);
  EXPECT_LT(Distance(child->Position(), Vec3(4, 0, 0)), 1e-5f);
  EXPECT_THROW(parent->SetParent(child), std::runtime_error);
  child->SetParent({}, Keep::LocalPose);
  EXPECT_LT(Distance(child->Position(), Vec3(0, 0, 2)), 1e-5f);
}

// A world scale is the diagonal of the world matrix turned back by the world rotation, to the bit,
// a sign of zero and an overflow included.
TEST_F(Objects, AWorldScaleIsTheUnturnedMatrixsDiagonalToTheBit) {
  const auto parent = SceneObject::Create("parent")->transform;
  const auto child = SceneObject::Create("child", parent)->transform;
  // From plain to extreme: no change at all, uneven scales with a negative one, a mirroring parent
  // with a zero in the child's scale, and 3e38 times 10, which is more than a float can hold.
  const struct {
    Vec3 parentEuler, parentScale, childEuler, childScale;
  } poses[] = {
      {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}},
      {{10, 73, -41}, {2, 0.5f, 3}, {-33, 12, 190}, {0.7f, 1.3f, -2}},
      {{90, 0, 0}, {-1, 1, 1}, {0, 45, 0}, {0, 1, 4}},
      {{5, 5, 5}, {3e38f, 3e38f, 1}, {1, 2, 3}, {10, 1, 1}},
  };
  for (const auto& pose : poses) {
    parent->SetLocalEuler(pose.parentEuler);
    parent->SetLocalScale(pose.parentScale);
    child->SetLocalEuler(pose.childEuler);
    child->SetLocalScale(pose.childScale);
    for (const Ref<Transform>& at : {parent, child}) {
      const Mat4 unturned = RotationMatrix(Inverse(at->Rotation())) * at->LocalToWorld();
      const Vec3 expected(unturned[0][0], unturned[1][1], unturned[2][2]);
      const Vec3 scale = at->WorldScale();
      // Bytes are compared because == takes -0 and 0 as equal and calls a NaN unequal to itself.
      EXPECT_EQ(std::memcmp(&scale, &expected, sizeof scale), 0)
          << at->Name() << " " << fmt::format("{} against {}", scale, expected);
    }
  }
}

TEST_F(Objects, APoseReadBelowAMovedParentIsTheNewOneHoweverLittleWasReadBetween) {
  // A body, its part and the part's tip: moves of the body or the part, each followed by reading
  // only some of the three, and then the tip's pose and how often it told of its moves.
  const auto body = SceneObject::Create("body")->transform;
  const auto part = SceneObject::Create("part", body)->transform;
  const auto tip = SceneObject::Create("tip", part)->transform;
  tip->SetLocalPosition({0, 0, 1});
  int tipMoves = 0;
  tip->onMoved.Add([&] { ++tipMoves; });
  const auto read = [&](std::string_view which) {
    if (which.find('b') != which.npos) (void)body->Position();
    if (which.find('p') != which.npos) (void)part->Position();
    if (which.find('t') != which.npos) (void)tip->Position();
  };
  read("t");
  // The count goes up at the first move after the tip was last read, not at later ones: steps 1 to
  // 3 together give 1, step 4 reads the tip, and step 5 makes it 2.
  const struct {
    Ref<Transform> moved;
    float x;
    std::string_view readAfter;
    int tipMoves;  ///< Told so far.
  } steps[] = {{body, 1, "b", 1}, {body, 2, "bp", 1}, {body, 3, "", 1},
               {part, 1, "t", 1}, {body, 4, "p", 2},  {body, 5, "b", 2},
               {part, 2, "", 2},  {body, 6, "t", 2},  {part, 3, "t", 3}};
  float bodyX = 0, partX = 0;
  for (const auto& step : steps) {
    (step.moved == body ? bodyX : partX) = step.x;
    SCOPED_TRACE(fmt::format("body at {}, part at {}", bodyX, partX));
    step.moved->SetLocalPosition({step.x, 0, 0});
    read(step.readAfter);
    EXPECT_EQ(tipMoves, step.tipMoves);
    // The position is checked only where the step has read the tip anyway, since a check elsewhere
    // would be a read of its own and change the later counts. In step 8 the sum is 6 + 2, so the
    // tip is at (8, 0, 1).
    if (step.readAfter.find('t') != step.readAfter.npos) {
      EXPECT_EQ(tip->Position(), Vec3(bodyX + partX, 0, 1));
    }
  }
}

TEST_F(Objects, ARotationReadAloneLeavesTheRestToBeWorkedOutAndTheMovesToldAsBefore) {
  // The same as above with turns, each followed by reading some of the three's rotations (upper
  // case) or positions, beside a second body of which all is read after every step.
  struct Chain {
    Ref<Transform> body, part, tip;
  };
  const auto make = [](std::string_view name) {
    Chain chain;
    chain.body = SceneObject::Create(fmt::format("{} body", name))->transform;
    chain.part = SceneObject::Create("part", chain.body)->transform;
    chain.tip = SceneObject::Create("tip", chain.part)->transform;
    chain.tip->SetLocalPosition({0, 0, 1});
    return chain;
  };
  // Both chains get the same moves. The one named full is read completely after each step, so it
  // gives the answers that the partly read one must match.
  const Chain read = make("read"), full = make("full");
  int tipMoves = 0;
  read.tip->onMoved.Add([&] { ++tipMoves; });
  (void)read.tip->Position();
  // Reading just the tip's rotation is enough for the next move to be told: step 3 reads T, and
  // step 4 raises the count to 2. Step 5 reads only the part, so step 6 leaves the count at 3.
  const struct {
    bool body;  ///< Else the part.
    float turn;
    float x;
    std::string_view readAfter;
    int tipMoves;
  } steps[] = {{true, 90, 0, "B", 1},  {true, 180, 0, "", 1},  {false, 0, 1, "T", 1},
               {true, 270, 0, "t", 2}, {false, 90, 1, "P", 3}, {true, 270, 2, "T", 3},
               {false, 90, 3, "tb", 4}};
  for (const auto& step : steps) {
    SCOPED_TRACE(fmt::format("{} turned {} at {}, then {}", step.body ? "body" : "part", step.turn,
                             step.x, step.readAfter));
    for (const Chain& chain : {read, full}) {
      const Ref<Transform>& moved = step.body ? chain.body : chain.part;
      moved->SetLocalEuler({0, step.turn, 0});
      moved->SetLocalPosition({step.x, 0, 0});
    }
    for (const char which : step.readAfter) {
      const auto pick = [&](const Chain& chain) {
        const char lower = static_cast<char>(std::tolower(which));
        return lower == 'b' ? chain.body : lower == 'p' ? chain.part : chain.tip;
      };
      const Ref<Transform> at = pick(read), like = pick(full);
      EXPECT_EQ(at->Rotation(), like->Rotation()) << which;
      if (std::islower(which)) EXPECT_EQ(at->Position(), like->Position()) << which;
    }
    EXPECT_EQ(tipMoves, step.tipMoves);
    for (const Ref<Transform>& at : {full.body, full.part, full.tip}) {
      (void)at->Position();
    }
  }
  EXPECT_EQ(read.tip->Position(), full.tip->Position());
  EXPECT_EQ(read.tip->Rotation(), full.tip->Rotation());
}

// A pose follows the transform above it through a new parent, a transform replaced above or at
// it, and a copy of the whole.
TEST_F(Objects, APoseFollowsWhateverTransformIsAboveIt) {
  const auto body = SceneObject::Create("body");
  const auto part = SceneObject::Create("part", body->transform);
  const auto tip = SceneObject::Create("tip", part->transform);
  part->transform->SetLocalPosition({0, 0, 1});
  tip->transform->SetLocalPosition({0, 1, 0});
  // Adding a transform replaces the one the object had, so the children must follow the new one
  // from here on.
  body->AddComponent<ShapedTransform>();
  ASSERT_TRUE(body->transform.As<ShapedTransform>());
  body->transform->SetLocalPosition({2, 0, 0});
  EXPECT_EQ(tip->transform->Position(), Vec3(2, 1, 1));
  part->AddComponent<ShapedTransform>();
  body->transform->SetLocalPosition({3, 0, 0});
  EXPECT_EQ(tip->transform->Position(), Vec3(3, 1, 1));
  EXPECT_EQ(tip->transform->Parent(), part->transform);

  const Ref<SceneObject> copy = Instantiate(body);
  copy->transform->SetLocalPosition({5, 0, 0});
  EXPECT_EQ(copy->transform->Find("part/tip")->Position(), Vec3(5, 1, 1));
  EXPECT_EQ(tip->transform->Position(), Vec3(3, 1, 1));

  part->transform->SetParent({}, Keep::LocalPose);
  EXPECT_FALSE(part->transform->Parent());
  body->transform->SetLocalPosition({4, 0, 0});
  // Cut off from body, the part keeps (0, 0, 1) as its world position, so moving body to 4 no
  // longer reaches the tip.
  EXPECT_EQ(tip->transform->Position(), Vec3(0, 1, 1));
  tip->transform->SetParent(body->transform, Keep::LocalPose);
  EXPECT_EQ(tip->transform->Position(), Vec3(4, 1, 0));
}

TEST_F(Objects, CloningCopiesALiveObjectDeeplyAndRemapsWhatIsInside) {
  const auto dock = SceneObject::Create("dock");
  // Spawned inactive, so that neither the Probe added below nor its copy runs a hook, which the
  // last check relies on.
  const auto barge =
      Spawn("{active: false, components: {Barge: {onDocked: Load}}}")->GetComponent<Barge>();
  barge->inside = Add("added later", barge);
  barge->outside = dock;
  barge->cargo = std::make_shared<Cargo>(Cargo{{1, 2}});
  barge->undeclared = 7;

  const Ref<Barge> copy = Instantiate(barge, dock->transform);
  copy->cargo->weights[0] = 9;
  copy->onDocked(3);
  EXPECT_THAT(barge->cargo->weights, ElementsAre(1, 2));
  // A reference into the copied tree leads to the copy's own child, while one leading out of it,
  // to dock, stays as it was.
  EXPECT_EQ(copy->inside, copy->transform->Find("added later")->GetComponent<Probe>());
  EXPECT_EQ(copy->outside, dock);
  // The copy's event called the copy's Load: the default 0 plus 3. The source keeps its 7.
  EXPECT_EQ(copy->undeclared, 3);
  EXPECT_EQ(barge->undeclared, 7);
  EXPECT_THAT(calls, IsEmpty());
}

}  // namespace
}  // namespace engine
