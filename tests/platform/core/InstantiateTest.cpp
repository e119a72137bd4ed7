// Templates and Instantiate: deep copies, Refs remapped into the copy, assets shared.
#include <memory>

#include <gmock/gmock.h>

#include "support/EngineFixture.h"

using namespace engine;
using testing::ElementsAre;
using testing_support::EngineFixture;
using testing_support::Probe;

namespace {

// Builds templates whose components hold references of several kinds, copies them with Instantiate
// and checks where each reference ends up. References to objects or components inside the template
// must land on their counterparts in the copy, while outside objects and shared assets stay the
// same. Probes write their callbacks to the journal, which shows who woke and when. The later
// tests cover the template's own life and how activity and enabled state carry over to copies.
struct Palette {
    int colour = 0;
};

/// Holds the kinds of reference a template's component can carry.
class Holder : public Behaviour<Holder> {
public:
    Ref<SceneObject> child;                  // inside the template
    Ref<Probe> childProbe;                   // a component inside the template
    std::vector<Ref<SceneObject>> all;       // inside the template, in a container
    Ref<SceneObject> outside;                // a scene object, not part of the template
    std::shared_ptr<const Palette> palette;  // an asset
    int value = 0;
    bool awokeWithChild = false;
    // The check runs inside Awake because a remap done later would leave the same final Refs, yet
    // Awake would have seen the template's child. That child is not below the copy's transform, so
    // the flag would stay false.
    void Awake() override { awokeWithChild = child && child->transform().IsChildOf(transform()); }
};

/// An interface a component implements, held through Ref<Interface>.
struct Pokeable {
    virtual ~Pokeable() = default;
};
// With two bases, the Pokeable part need not sit at the component's own address, so a Ref to the
// interface has to be remapped to the matching part of the copied component.
class PokeableProbe : public Behaviour<PokeableProbe>, public Pokeable {};

/// A component whose copy constructor builds every Ref itself, from raw pointers and objects,
/// instead of copying the Refs: each one still has to land in the copy.
class Rebuilder : public Behaviour<Rebuilder> {
public:
    Rebuilder() = default;
    // Dereferences fromObject, so a template must have that Ref set before it is copied. The other
    // pointers are only passed on.
    Rebuilder(const Rebuilder& other)
        : Behaviour(other),
          fromPointer(other.fromPointer.Get()),
          fromObject(*other.fromObject),
          asInterface(other.asInterface.Get()),
          outside(other.outside.Get()) {
        // Assigning a raw pointer to an already built Ref is a different path from constructing
        // one, so it is exercised separately from the initialisers above.
        assigned = other.assigned.Get();
        // Nothing is reserved, so the vector may move earlier Refs as it grows; the remap has to
        // reach them at their final place.
        for (const Ref<SceneObject>& ref : other.list) list.emplace_back(ref.Get());
        // A short-lived Ref into the template, gone before the copy is finished.
        const Ref<SceneObject> scratch = other.fromPointer.Get();
        scratchWasSet = static_cast<bool>(scratch);
    }

    Ref<SceneObject> fromPointer;
    Ref<Probe> fromObject;
    Ref<Pokeable> asInterface;
    Ref<SceneObject> assigned;
    std::vector<Ref<SceneObject>> list;
    Ref<SceneObject> outside;
    // Shows that the short-lived Ref really held an object, so the case of a Ref that dies during
    // the copy was exercised.
    bool scratchWasSet = false;
};

class InstantiateTest : public EngineFixture {
protected:
    SceneObject& BuildTemplate(SceneObject& outside, std::shared_ptr<const Palette> palette) {
        SceneObject& root = engine.CreateTemplate("Bubble");
        SceneObject& child = engine.CreateObject("Liquid", &root.transform());
        // The offset makes the copy's placement visible: a root placed at (5, 2, 0) puts the child
        // at (5, 3, 0).
        child.transform().SetLocalPosition({0, 1, 0});
        Probe& probe = child.AddComponent<Probe>(&journal);
        Holder& holder = root.AddComponent<Holder>();
        holder.child = &child;
        holder.childProbe = &probe;
        // The root is listed too, so a Ref to the template itself must become a Ref to the copy,
        // not only those to its children.
        holder.all = {&root, &child};
        holder.outside = &outside;
        holder.palette = std::move(palette);
        holder.value = 7;
        return root;
    }
};

TEST_F(InstantiateTest, RefsIntoTheTemplatePointAtTheCopyAndEverythingElseIsShared) {
    SceneObject& outside = Make("Scene thing");
    auto palette = std::make_shared<const Palette>(Palette{3});
    SceneObject& prefab = BuildTemplate(outside, palette);

    // glm takes w first, so this quaternion is the identity and the child's offset is added
    // unrotated.
    SceneObject& copy = Instantiate(prefab, glm::vec3(5, 2, 0), glm::quat(1, 0, 0, 0));
    Holder* holder = copy.GetComponent<Holder>();
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(copy.transform().childCount(), 1);
    SceneObject& copiedChild = copy.transform().GetChild(0)->gameObject();

    EXPECT_EQ(holder->child.Get(), &copiedChild);
    EXPECT_EQ(holder->childProbe.Get(), copiedChild.GetComponent<Probe>());
    EXPECT_THAT(holder->all, ElementsAre(Ref<SceneObject>(&copy), Ref<SceneObject>(&copiedChild)));
    EXPECT_EQ(holder->outside.Get(), &outside);
    EXPECT_EQ(holder->palette.get(), palette.get());
    EXPECT_EQ(holder->value, 7);
    EXPECT_TRUE(holder->awokeWithChild) << "Refs are remapped before the copy wakes";
    EXPECT_EQ(copiedChild.transform().position(), glm::vec3(5, 3, 0));

    // The template is untouched and never woke.
    Holder* original = prefab.GetComponent<Holder>();
    EXPECT_EQ(original->child->transform().parent(), &prefab.transform());
    EXPECT_TRUE(prefab.isTemplate());
    EXPECT_FALSE(copy.isTemplate());
    // One pair of entries comes from the copied child's Probe, which shares the journal pointer.
    // Had the template's Probe woken as well, there would be a second pair.
    EXPECT_THAT(journal, ElementsAre("Liquid.Awake", "Liquid.OnEnable"));
}

TEST_F(InstantiateTest, RefsBuiltFromRawPointersInACopyConstructorPointAtTheCopyToo) {
    SceneObject& outside = Make("Scene thing");
    SceneObject& prefab = engine.CreateTemplate("Formation");
    SceneObject& child = engine.CreateObject("Bubble", &prefab.transform());
    Probe& probe = child.AddComponent<Probe>();
    PokeableProbe& pokeable = child.AddComponent<PokeableProbe>();
    Rebuilder& original = prefab.AddComponent<Rebuilder>();
    original.fromPointer = &child;
    original.fromObject = &probe;
    original.asInterface = &pokeable;
    original.assigned = &child;
    original.list = {&prefab, &child};
    original.outside = &outside;

    SceneObject& copy = Instantiate(prefab);
    ASSERT_EQ(copy.transform().childCount(), 1);
    SceneObject& copiedChild = copy.transform().GetChild(0)->gameObject();
    const Rebuilder& rebuilt = *copy.GetComponent<Rebuilder>();

    EXPECT_EQ(rebuilt.fromPointer.Get(), &copiedChild) << "built from a pointer";
    EXPECT_EQ(rebuilt.fromObject.Get(), copiedChild.GetComponent<Probe>()) << "built from an object";
    // The cast turns the component pointer into the interface pointer that the Ref holds, so both
    // sides compare the same part of the object.
    EXPECT_EQ(rebuilt.asInterface.Get(), static_cast<Pokeable*>(copiedChild.GetComponent<PokeableProbe>()))
        << "an interface built from a pointer";
    EXPECT_EQ(rebuilt.assigned.Get(), &copiedChild) << "assigned a pointer";
    EXPECT_THAT(rebuilt.list, ElementsAre(Ref<SceneObject>(&copy), Ref<SceneObject>(&copiedChild)))
        << "emplaced from pointers";
    EXPECT_EQ(rebuilt.outside.Get(), &outside) << "outside the template: left alone";
    EXPECT_TRUE(rebuilt.scratchWasSet);

    // The template's own Refs still point into the template.
    EXPECT_EQ(original.fromPointer.Get(), &child);
    EXPECT_EQ(original.fromObject.Get(), &probe);
    EXPECT_EQ(original.asInterface.Get(), static_cast<Pokeable*>(&pokeable));
}

TEST_F(InstantiateTest, TemplatesNeverUpdateAndSurviveSceneLoads) {
    engine.RegisterScene("S", [](Engine&) {});
    SceneObject& prefab = engine.CreateTemplate("T");
    prefab.AddComponent<Probe>(&journal);
    // Asking a Ref after the load tells whether the object still exists, which the plain reference
    // could not.
    Ref<SceneObject> ref = &prefab;
    Step(3);
    engine.LoadSceneNow(0);
    Step();
    EXPECT_TRUE(ref);
    // Empty means the template did not even get Awake, in spite of four frames and a scene load.
    EXPECT_TRUE(journal.empty());
}

TEST_F(InstantiateTest, CopiesAreIndependentOfEachOther) {
    SceneObject& outside = Make("o");
    SceneObject& prefab = BuildTemplate(outside, nullptr);
    SceneObject& a = Instantiate(prefab);
    SceneObject& b = Instantiate(prefab);
    EXPECT_NE(a.GetComponent<Holder>()->child.Get(), b.GetComponent<Holder>()->child.Get());
    // Held apart from both copies, so it can show that b's child outlives a.
    Ref<SceneObject> bChild = b.GetComponent<Holder>()->child;
    Destroy(a);
    // Destroy only marks the object; the teardown comes within the frame, so the check needs a
    // Step first.
    Step();
    EXPECT_TRUE(bChild);
}

TEST_F(InstantiateTest, CopyOfAnInactiveTemplateStaysAsleepUntilActivated) {
    SceneObject& prefab = engine.CreateTemplate("T");
    prefab.AddComponent<Probe>(&journal);
    // The inactive state is copied along with the template, so the copy's Awake is put off until
    // SetActive(true) rather than run by Instantiate.
    prefab.SetActive(false);
    SceneObject& copy = Instantiate(prefab);
    EXPECT_TRUE(journal.empty());
    copy.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("T.Awake", "T.OnEnable"));
}

TEST_F(InstantiateTest, DisabledComponentIsCopiedDisabled) {
    SceneObject& prefab = engine.CreateTemplate("T");
    prefab.AddComponent<Probe>(&journal).SetEnabled(false);
    SceneObject& copy = Instantiate(prefab);
    EXPECT_FALSE(copy.GetComponent<Probe>()->enabled());
    // Disabling a component holds back OnEnable but not Awake, as its object is active; compare
    // the inactive object above, which gets neither.
    EXPECT_THAT(journal, ElementsAre("T.Awake"));
}

}  // namespace
