// Waking order, Start and Update timing, destruction and activation.
#include <gmock/gmock.h>

#include <algorithm>

#include "support/EngineFixture.h"

using namespace engine;
using testing::ElementsAre;
using testing_support::EngineFixture;
using testing_support::Probe;

namespace {

using Journal = std::vector<std::string>;

/// Creates an object (with a probe) the first time it updates.
class Spawner : public Behaviour<Spawner> {
public:
    explicit Spawner(Journal* journal) : journal(journal) {}
    Journal* journal;
    bool spawned = false;
    void Update() override {
        journal->push_back("spawner.Update");
        // The entry above is written on each update, but the object is made on the first one only,
        // so later frames still show a spawner.Update with nothing new behind it.
        if (spawned) return;
        spawned = true;
        // The new object comes to life in the middle of the update pass and writes to the same
        // journal, so its callbacks can be placed exactly against the spawner's own.
        gameObject().engine().CreateObject("late").AddComponent<Probe>(journal);
    }
};

class LifecycleTest : public EngineFixture {};

TEST_F(LifecycleTest, WholeLoadedSceneIsAwakeAndEnabledBeforeAnyStart) {
    engine.RegisterScene("S", [this](Engine& e) {
        SceneObject& a = e.CreateObject("a");
        a.AddComponent<Probe>(&journal);
        e.CreateObject("b", &a.transform()).AddComponent<Probe>(&journal);
        e.CreateObject("c").AddComponent<Probe>(&journal);
        // Nothing wakes while the builder is still filling in the scene.
        EXPECT_TRUE(journal.empty());
    });
    // Index 0 is the scene registered just above. Waking happens inside this call, since no frame
    // has run when the journal is checked.
    engine.LoadSceneNow(0);
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"));

    journal.clear();
    Step();
    // The three Starts come before the first Update, so an Update may rely on the Start of other
    // objects from the same load having run.
    EXPECT_THAT(journal, ElementsAre("a.Start", "b.Start", "c.Start", "a.Update", "b.Update", "c.Update"));
}

TEST_F(LifecycleTest, ObjectMadeDuringUpdateStartsAndUpdatesNextFrame) {
    Make("spawner").AddComponent<Spawner>(&journal);
    Step();
    // Awake and OnEnable run inside AddComponent, right after the spawner's entry. Neither
    // late.Start nor late.Update may appear in this frame.
    EXPECT_THAT(journal, ElementsAre("spawner.Update", "late.Awake", "late.OnEnable"));
    journal.clear();
    Step();
    // The pending Start runs ahead of the whole update pass, which is why late.Start comes before
    // spawner.Update although the spawner is the older object.
    EXPECT_THAT(journal, ElementsAre("late.Start", "spawner.Update", "late.Update"));
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyOnceEnabled) {
    Probe& probe = Make("p").AddComponent<Probe>(&journal);
    // Switched off before the first frame, so the component has had no chance to start yet.
    probe.SetEnabled(false);
    Step(2);
    // Counting one entry keeps the test clear of the other callbacks in the journal, such as the
    // OnDisable that switching off writes.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.Start"), 0);
    probe.SetEnabled(true);
    Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.Start"), 1);
    // Start and the first Update fall in the same frame once the component is enabled.
    EXPECT_EQ(probe.updates, 1);
}

TEST_F(LifecycleTest, DestroyedObjectStaysFindableUntilEndOfFrameThenRefsReadNull) {
    SceneObject& parent = Make("parent");
    SceneObject& child = Make("child", &parent.transform());
    Probe& probe = child.AddComponent<Probe>(&journal);
    // The Refs are taken while the targets are alive. They, and not the plain references, are what
    // may be asked after the teardown below.
    Ref<SceneObject> childRef = &child;
    Ref<Probe> probeRef = &probe;
    Step();

    // Only the parent is named here. The mark has to reach the child and the child's component
    // too, which the two pending checks below confirm.
    Destroy(parent);
    // Still an object, still found by hierarchy queries, but marked.
    EXPECT_TRUE(childRef);
    EXPECT_TRUE(childRef.IsPendingDestroy());
    EXPECT_TRUE(probeRef.IsPendingDestroy());
    EXPECT_EQ(parent.GetComponentsInChildren<Probe>().size(), 1u);
    ASSERT_EQ(parent.transform().childCount(), 1) << "the child stays in its parent until the end of the frame";
    EXPECT_EQ(parent.transform().GetChild(0), &child.transform());

    journal.clear();
    Step();
    // Marked this frame: no Update, then torn down at the end of the frame with its parent.
    EXPECT_THAT(journal, ElementsAre("child.OnDisable", "child.OnDestroy"));
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    // Get gives a real null for a destroyed target and not the old address, so a caller can test
    // the pointer.
    EXPECT_EQ(probeRef.Get(), nullptr);
}

TEST_F(LifecycleTest, ChildrenDestroyedBeforeTheirParentInOneFrameGoWithItInAnyOrder) {
    // A popped bubble, then its whole formation, in the same frame: the children come first in the
    // queue, and the teardown must not look at the parent once it has been freed (the sanitizer
    // build catches that).
    SceneObject& living = Make("living");
    SceneObject& parent = Make("parent", &living.transform());
    std::vector<Ref<SceneObject>> children;
    // Refs are kept because the children die during the test. Index 1 gets a grandchild below and
    // is never destroyed by name, so it has to go with its parent.
    for (int i = 0; i < 4; ++i) children.emplace_back(&Make("child", &parent.transform()));
    SceneObject& grandchild = Make("grandchild", &children[1]->transform());
    Ref<SceneObject> parentRef = &parent, grandchildRef = &grandchild;
    Step();

    // The four requests mix the orders: a child before its parent, a grandchild whose own parent
    // is not named, then the parent, then a child whose parent is already marked.
    Destroy(*children[2]);
    Destroy(grandchild);
    Destroy(parent);
    Destroy(*children[0]);
    Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(grandchildRef);
    for (auto& child : children) EXPECT_FALSE(child);
    // The destroyed branch must also leave the child list of its surviving parent.
    EXPECT_EQ(living.transform().childCount(), 0);
}

TEST_F(LifecycleTest, DestroyedComponentGetsNoFurtherUpdateAndLeavesItsObject) {
    SceneObject& object = Make("o");
    Probe& probe = object.AddComponent<Probe>(&journal);
    Step();
    ASSERT_EQ(probe.updates, 1);
    // This destroys the component alone; the object that carried it has to live on.
    Destroy(probe);
    Step();
    Ref<SceneObject> objectRef = &object;
    EXPECT_TRUE(objectRef);
    EXPECT_EQ(object.GetComponent<Probe>(), nullptr);
    // The single entry comes from the first Step. A second one would mean that the component was
    // updated in the frame that removes it.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "o.Update"), 1);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
    SceneObject& object = Make("o");
    Ref<SceneObject> ref = &object;
    Destroy(object, 0.25f);  // 16 frames of 1/64 s
    // 15 frames make 15/64 = 0.234 s, just short of the delay.
    Step(15);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0.0f);
    // Ten frames at normal speed would add 0.156 s and pass the deadline, so survival here shows
    // that the delay counts scaled time.
    Step(10);
    EXPECT_TRUE(ref) << "time stands still at time scale 0";
    Time::SetTimeScale(1.0f);
    // The sixteenth scaled frame brings the sum to 16/64 = 0.25 s. Both numbers are exact in
    // binary, so rounding cannot shift the frame in which the object goes.
    Step();
    EXPECT_FALSE(ref);
}

/// Destroys another object from its destroy handler.
class Chain : public Behaviour<Chain> {
public:
    Ref<SceneObject> next;
    void OnDestroy() override {
        // An unset or already dead target reads as false and ends the chain, since reaching
        // through an empty Ref throws.
        if (next) Destroy(*next);
    }
};

TEST_F(LifecycleTest, DestructionsRequestedWhileFlushingAreFlushedInTheSamePass) {
    SceneObject& a = Make("a");
    SceneObject& b = Make("b");
    SceneObject& c = Make("c");
    // The links run a to b to c, and c has no Chain of its own, so the requests stop there.
    a.AddComponent<Chain>().next = &b;
    b.AddComponent<Chain>().next = &c;
    Ref<SceneObject> cRef = &c;
    Step();
    Destroy(a);
    // One Step has to carry the whole chain: the teardown of a asks for b, and that of b asks for
    // c. A flush that took only the requests present at its start would leave c alive.
    Step();
    EXPECT_FALSE(cRef);
}

TEST_F(LifecycleTest, DeactivationDisablesSubtreeAndReactivationEnablesIt) {
    SceneObject& root = Make("root");
    SceneObject& child = Make("child", &root.transform());
    Probe& probe = child.AddComponent<Probe>(&journal);
    Step();
    journal.clear();

    root.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own switch is untouched; it is off only through its root, and so comes back with
    // it.
    EXPECT_TRUE(child.activeSelf());
    // OnDisable is written during SetActive itself, as no frame has run since the journal was
    // cleared.
    EXPECT_THAT(journal, ElementsAre("child.OnDisable"));
    Step();
    EXPECT_EQ(probe.updates, 1);

    root.SetActive(true);
    Step();
    EXPECT_EQ(probe.updates, 2);
    // The journal was cleared after the first frame, which held the one Start, so a count of 0
    // rules out a second.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "child.Start"), 0) << "Start runs once in a life";
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
    SceneObject& object = Make("o");
    // Switched off before the probe is added, so AddComponent finds an inactive object and must
    // hold back Awake as well as OnEnable.
    object.SetActive(false);
    object.AddComponent<Probe>(&journal);
    Step();
    EXPECT_TRUE(journal.empty());
    object.SetActive(true);
    // Both callbacks run inside SetActive, with no Step needed in between.
    EXPECT_THAT(journal, ElementsAre("o.Awake", "o.OnEnable"));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDisables) {
    SceneObject& hidden = Make("hidden");
    hidden.SetActive(false);
    SceneObject& o = Make("o");
    o.AddComponent<Probe>(&journal);
    // Drops the waking entries so that the check below sees just what the change of parent causes.
    journal.clear();
    o.transform().SetParent(&hidden.transform());
    EXPECT_FALSE(o.activeInHierarchy());
    EXPECT_THAT(journal, ElementsAre("o.OnDisable"));
}

TEST_F(LifecycleTest, HierarchyQueriesAreDepthFirstInSiblingOrder) {
    SceneObject& root = Make("root");
    SceneObject& a = Make("a", &root.transform());
    // The probes are added in the order a1, b, a, so a result in order of creation would differ
    // from the expected order in the hierarchy.
    Make("a1", &a.transform()).AddComponent<Probe>();
    SceneObject& b = Make("b", &root.transform());
    b.AddComponent<Probe>();
    a.AddComponent<Probe>();
    SceneObject& off = Make("off", &root.transform());
    off.AddComponent<Probe>();
    off.SetActive(false);

    std::vector<std::string> names;
    for (Probe* p : root.GetComponentsInChildren<Probe>()) names.push_back(p->gameObject().name);
    // An object comes before its own children, and a whole branch before the next sibling. The
    // inactive one is left out by default.
    EXPECT_THAT(names, ElementsAre("a", "a1", "b"));
    // Passing true takes inactive objects in as well: a, a1, b and off make 4.
    EXPECT_EQ(root.GetComponentsInChildren<Probe>(true).size(), 4u);
    // The search upwards begins at the object itself; no ancestor of a has a probe here.
    EXPECT_EQ(a.GetComponentInParent<Probe>(), a.GetComponent<Probe>());
}

}  // namespace
