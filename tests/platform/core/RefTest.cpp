// Ref: equality and hashing agree, and reaching through an empty Ref is a clear error.
#include <gmock/gmock.h>

#include <stdexcept>
#include <unordered_set>

#include "support/EngineFixture.h"

using namespace engine;
using testing::HasSubstr;
using testing_support::EngineFixture;
using testing_support::Probe;

namespace {

class RefTest : public EngineFixture {};

TEST_F(RefTest, EqualRefsHashAlikeSoASetHoldsEachTargetOnceAndAllEmptyRefsAsOne) {
    Probe& a = Make("a").AddComponent<Probe>();
    Probe& b = Make("b").AddComponent<Probe>();
    Probe& doomed1 = Make("doomed 1").AddComponent<Probe>();
    Probe& doomed2 = Make("doomed 2").AddComponent<Probe>();
    const Ref<Probe> refA = &a;
    // Six entries: two for a, made in different ways, one for b, two whose targets are about to
    // die, and one never set.
    const Ref<Probe> refs[] = {refA,        Ref<Probe>(a), Ref<Probe>(&b), Ref<Probe>(&doomed1), Ref<Probe>(&doomed2),
                               Ref<Probe>()};
    Destroy(doomed1);
    Destroy(doomed2);
    // The doomed probes go at the end of this frame, so the Refs in the array change from set to
    // empty after they were made.
    Step();
    ASSERT_FALSE(refs[3]);
    ASSERT_FALSE(refs[4]);

    const std::hash<Ref<Probe>> hash;
    // Each pair is tried, an entry with itself included. Unequal Refs may share a hash, so nothing
    // is asked of them.
    for (const Ref<Probe>& x : refs)
        for (const Ref<Probe>& y : refs)
            if (x == y) {
                EXPECT_EQ(hash(x), hash(y));
            }

    const std::unordered_set<Ref<Probe>> set(std::begin(refs), std::end(refs));
    // Six entries shrink to three: a twice counts once, b once, and the two dead Refs and the
    // unset one together once.
    EXPECT_EQ(set.size(), 3u) << "a, b, and one for every Ref that reads as null";
    EXPECT_EQ(set.count(refA), 1u);
    EXPECT_EQ(set.count(Ref<Probe>()), 1u);
    // A Ref whose target has died must find the entry that any other empty Ref finds.
    EXPECT_EQ(set.count(refs[3]), 1u);
}

TEST_F(RefTest, ReachingThroughAnEmptyRefThrowsNamingItsType) {
    Probe& probe = Make("p").AddComponent<Probe>();
    const Ref<Probe> neverSet;
    const Ref<Probe> destroyed = &probe;
    Destroy(probe);
    EXPECT_EQ(destroyed->updates, 0) << "still there until the end of the frame";
    Step();

    // Both ways of being empty must give the same error, so the same checks run on each.
    for (const Ref<Probe>* ref : {&neverSet, &destroyed}) {
        SCOPED_TRACE(ref == &neverSet ? "never set" : "destroyed");
        EXPECT_THROW((void)(*ref)->updates, std::logic_error);
        try {
            (void)**ref;
            // Reached only if the line above did not throw; without it a missing error would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& e) {
            EXPECT_THAT(e.what(), HasSubstr("engine::Ref<testing_support::Probe>"));
        }
    }
}

}  // namespace
