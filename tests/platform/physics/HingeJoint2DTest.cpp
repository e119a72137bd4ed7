// A hinge pins a body's origin to the world: hits turn the body about it, code moves carry it.
#include <functional>

#include "PhysicsFixture.h"
#include "platform/physics/HingeJoint2D.h"

using namespace engine;
using testing_support::ContactLog;
using testing_support::PhysicsFixture;

namespace {

// Builds a hinged row of bubbles, disturbs it by a hit, a move from code, a driven turn or the
// removal of parts, and checks whether its origin stays where it was pinned. HoldsItsPlace is the
// shared probe: it pushes a body sideways and tells a pinned one from a free one by the distance
// covered, stepping the whole world ten frames as it does so. Destruction takes effect at the end
// of a frame, so the tests step between acting and probing, and again after clearing a case away
// so that the next starts with its place empty.
class HingeTest : public PhysicsFixture {
protected:
    // Hung as the game hangs a formation: dynamic, no gravity, damped, turning about its origin,
    // with a row of bubbles as child colliders.
    SceneObject& Formation(glm::vec2 at, Transform* parent = nullptr, float angularDrag = 3.0f) {
        auto& f = Make("Formation", parent);
        f.transform().SetLocalPosition({at, 0});
        auto& body = f.AddComponent<Rigidbody2D>();
        body.SetGravityScale(0.0f);
        body.SetAngularDrag(angularDrag);
        body.SetMass(12.0f);
        body.SetCenterOfMass({0, 0});
        // Circle places its object in world space, so the bubbles are laid out from the world
        // origin of the body. Under a parent at x 20, a local {0, 5} gives bubbles from 18.5 to
        // 21.5.
        const glm::vec2 origin(f.transform().position());
        for (float x : {-1.5f, -0.5f, 0.5f, 1.5f})
            Circle(origin + glm::vec2(x, 0), 0.5f, Layers::AttachedBubbles, &f.transform());
        f.AddComponent<HingeJoint2D>();
        return f;
    }

    static glm::vec2 Origin(const SceneObject& o) { return glm::vec2(o.transform().position()); }

    // Pushes the body sideways for a few steps: a pinned origin stays put, a free one moves 0.6.
    bool HoldsItsPlace(SceneObject& o) {
        auto& body = *o.GetComponent<Rigidbody2D>();
        const glm::vec2 before = Origin(o);
        body.SetVelocity({3, 0});
        Frames(10);
        body.SetVelocity({0, 0});
        const float moved = glm::length(Origin(o) - before);
        // The span between the two limits fails outright, so a pin that gives way a little can't
        // pass as either answer.
        EXPECT_TRUE(moved < 1e-3f || moved > 0.5f) << "neither pinned nor free: moved " << moved;
        return moved < 1e-3f;
    }
};

TEST_F(HingeTest, AnOffCentreHitTurnsTheBodyAboutItsPinAndItSettles) {
    struct Case {
        const char* name;
        bool hinged;
    };
    // The run without a hinge is the control: it shows that this same hit is strong enough to
    // carry the body off, so no drift in the pinned run means something.
    for (const Case c : {Case{"pinned", true}, Case{"without its hinge", false}}) {
        SCOPED_TRACE(c.name);
        auto& formation = Formation({0, 5});
        auto& body = *formation.GetComponent<Rigidbody2D>();
        if (!c.hinged) Destroy(*formation.GetComponent<HingeJoint2D>());
        Frames();
        const glm::vec2 pin = Origin(formation);
        // A fast shot from below into the rightmost bubble; it goes once it has hit.
        Ref<SceneObject> shot = &Projectile({1.5f, 0}, {0, 1});
        float drift = 0.0f, peak = 0.0f;
        for (int i = 0; i < 250; ++i) {  // five seconds
            Frames();
            // Once marked, the shot is gone by the end of the next frame and the Ref turns false,
            // which guards the log read here and proves the hit below. It covers the 4 units to
            // the bubble in about seven steps.
            if (shot && !shot->GetComponent<ContactLog>()->entries.empty()) Destroy(*shot);
            drift = std::max(drift, glm::length(Origin(formation) - pin));
            peak = std::max(peak, body.rotation());
        }
        EXPECT_FALSE(shot) << "it hit";
        if (!c.hinged) {
            EXPECT_GT(drift, 0.1f) << "the hit carries a free body off";
        } else {
            EXPECT_LT(drift, 1e-3f);
            EXPECT_GT(peak, 2.0f) << "pushed up on its right, it turns anticlockwise";
            const float settled = body.rotation();
            Frames(50);
            EXPECT_NEAR(body.rotation(), settled, 1e-2f) << "at rest under its damping";
            EXPECT_LT(glm::length(Origin(formation) - pin), 1e-3f);
        }
        Destroy(formation);
        Frames();
    }
}

TEST_F(HingeTest, MovingTheObjectOrItsParentFromCodeMovesThePin) {
    struct Case {
        const char* name;
        bool moveParent;
        int frames;  // the 25 units down are spread over this many frames
    };
    const Case cases[] = {
        {"the parent jumps", true, 1},
        {"the parent glides", true, 25},
        {"the object itself glides", false, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& phase = Make("Phase");
        auto& formation = Formation({0, 5}, &phase.transform());
        // A twin left where it is shows how the body would have turned without the move.
        auto& still = Make("Still phase");
        // At x 20 the twin spans 18 to 22, clear of the moving row at -2 to 2, so the two can't
        // touch.
        still.transform().SetPosition({20, 0, 0});
        auto& twin = Formation({0, 5}, &still.transform());
        for (SceneObject* f : {&formation, &twin}) f->GetComponent<Rigidbody2D>()->SetAngularVelocity(60.0f);
        Frames();

        Transform& moved = c.moveParent ? phase.transform() : formation.transform();
        const glm::vec3 start = moved.localPosition();
        for (int i = 1; i <= c.frames; ++i) {
            // Worked out from the start each time, so rounding doesn't add up. In a glide, frame
            // 10 puts the object 10 units down, with its world y at -5; the jump does all 25 in
            // one frame.
            moved.SetLocalPosition(start - glm::vec3(0, 25.0f * static_cast<float>(i) / c.frames, 0));
            Frames();
            EXPECT_NEAR(formation.transform().position().y, 5.0f - 25.0f * static_cast<float>(i) / c.frames, 1e-3f)
                << "frame " << i;
        }
        // Each move is a teleport: it turns on as its twin does, and the angle comes through too.
        auto& body = *formation.GetComponent<Rigidbody2D>();
        auto& twinBody = *twin.GetComponent<Rigidbody2D>();
        // Without this, two bodies that had both come to rest would agree and the comparisons
        // below would prove nothing.
        EXPECT_GT(twinBody.angularVelocity(), 10.0f) << "still turning";
        EXPECT_NEAR(body.angularVelocity(), twinBody.angularVelocity(), 1e-3f);
        EXPECT_NEAR(body.rotation(), twinBody.rotation(), 1e-3f);
        Frames(50);  // no spring back to the old pin
        EXPECT_NEAR(formation.transform().position().x, 0.0f, 1e-3f);
        EXPECT_NEAR(formation.transform().position().y, -20.0f, 1e-3f);
        EXPECT_TRUE(HoldsItsPlace(formation)) << "pinned at its new place";
        Destroy(phase);
        Destroy(still);
        Frames();
    }
}

TEST_F(HingeTest, MoveRotationTurnsAPinnedBodyToTheAngleGiven) {
    // The entry turn: from half a turn back to upright over 2.5 s, a step at a time, as damped
    // as formations get and not damped at all.
    for (float drag : {0.0f, 5.0f}) {
        SCOPED_TRACE(drag);
        auto& formation = Formation({0, 5}, nullptr, drag);
        auto& body = *formation.GetComponent<Rigidbody2D>();
        formation.transform().SetEulerAngles({0, 0, 180});
        // The half turn is set through the transform, so a frame is run for the body to take it up
        // before the turn is driven.
        Frames();
        const glm::vec2 pin = Origin(formation);
        float lag = 0.0f, drift = 0.0f;
        for (int i = 1; i <= 125; ++i) {
            const float target = 180.0f - 180.0f * static_cast<float>(i) / 125.0f;
            // Asked for again before each step, as the target moves 1.44 degrees a frame: 178.56
            // after the first, 0 after the last.
            body.MoveRotation(target);
            Frames();
            // The remainder folds whole turns away, so a body at 359.99 against a target of 0
            // counts as 0.01 behind and not as 359.99.
            lag = std::max(lag, std::abs(std::remainder(body.rotation() - target, 360.0f)));
            drift = std::max(drift, glm::length(Origin(formation) - pin));
        }
        EXPECT_LT(lag, 1e-2f) << "degrees behind at worst";
        EXPECT_LT(drift, 1e-3f);
        // With no further target given, leftover spin would show here, above all with zero drag,
        // where nothing would slow it.
        Frames(25);
        EXPECT_NEAR(std::remainder(body.rotation(), 360.0f), 0.0f, 1e-2f) << "and stays there";
        Destroy(formation);
        Frames();
    }
}

TEST_F(HingeTest, ThePinComesAndGoesWithTheHingeAndItsBody) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> act;
        bool pinned;
    };
    const Case cases[] = {
        {"as built", [](SceneObject&) {}, true},
        {"hinge disabled", [](SceneObject& f) { f.GetComponent<HingeJoint2D>()->SetEnabled(false); }, false},
        {"hinge destroyed", [](SceneObject& f) { Destroy(*f.GetComponent<HingeJoint2D>()); }, false},
        {"hinge disabled, moved away, enabled again: pinned where it went",
         [this](SceneObject& f) {
             f.GetComponent<HingeJoint2D>()->SetEnabled(false);
             // With the hinge off, 5 units/s for ten steps carries the body 1 unit to the right.
             // It is stopped before the hinge comes back, so the new pin belongs at x 1 and not at
             // the old 0.
             f.GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
             Frames(10);
             f.GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
             f.GetComponent<HingeJoint2D>()->SetEnabled(true);
         },
         true},
        {"body disabled and enabled again",
         [this](SceneObject& f) {
             f.GetComponent<Rigidbody2D>()->SetEnabled(false);
             Frames();
             f.GetComponent<Rigidbody2D>()->SetEnabled(true);
         },
         true},
        {"object deactivated and activated again",
         [this](SceneObject& f) {
             f.SetActive(false);
             Frames();
             f.SetActive(true);
         },
         true},
        {"body destroyed, a new one added under the hinge later",
         [this](SceneObject& f) {
             Destroy(*f.GetComponent<Rigidbody2D>());
             // The old body has to be gone before a new one is added, which leaves the hinge for a
             // while with nothing to hold.
             Frames();
             f.AddComponent<Rigidbody2D>().SetGravityScale(0.0f);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& formation = Formation({0, 5});
        // Lets the pin take hold first, so that the act works on a joint in use and not on one
        // still being set up. The frame after the act lets removals finish before the probe.
        Frames();
        c.act(formation);
        Frames();
        EXPECT_EQ(HoldsItsPlace(formation), c.pinned);
        Destroy(formation);
        Frames();
    }
}

TEST_F(HingeTest, TakingHingesAndBodiesAwayInAnyOrderLeavesNothingBehind) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& phase, SceneObject& formation)> act;
    };
    // Both helpers look the component up at the time of the call, so they can only be used while
    // it is still attached.
    auto body = [](SceneObject& f) -> Rigidbody2D& { return *f.GetComponent<Rigidbody2D>(); };
    auto hinge = [](SceneObject& f) -> HingeJoint2D& { return *f.GetComponent<HingeJoint2D>(); };
    const Case cases[] = {
        {"body, then hinge",
         [&](SceneObject&, SceneObject& f) {
             Destroy(body(f));
             Destroy(hinge(f));
         }},
        {"hinge, then body",
         [&](SceneObject&, SceneObject& f) {
             Destroy(hinge(f));
             Destroy(body(f));
         }},
        {"body, hinge a frame later",
         [&](SceneObject&, SceneObject& f) {
             Destroy(body(f));
             // The hinge now outlives its body by a frame and is then destroyed alone.
             Frames();
             Destroy(hinge(f));
         }},
        {"the object", [](SceneObject&, SceneObject& f) { Destroy(f); }},
        {"its parent", [](SceneObject& phase, SceneObject&) { Destroy(phase); }},
        {"deactivated, then destroyed",
         [this](SceneObject&, SceneObject& f) {
             f.SetActive(false);
             Frames();
             Destroy(f);
         }},
        {"body disabled, then the object destroyed",
         [&](SceneObject&, SceneObject& f) {
             body(f).SetEnabled(false);
             Destroy(f);
         }},
    };
    // A neighbour pinned throughout must not feel any of it.
    auto& neighbour = Formation({10, 5});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Held by a Ref because one case destroys the phase itself; the check at the end of the
        // loop then skips the second Destroy.
        Ref<SceneObject> phase = &Make("Phase");
        auto& formation = Formation({0, 5}, &phase->transform());
        Frames();
        c.act(*phase, formation);
        // The first frame carries out the destruction, the second steps the world without the
        // removed parts.
        Frames(2);
        EXPECT_TRUE(HoldsItsPlace(neighbour));
        if (phase) Destroy(*phase);
        Frames();
    }
}

TEST_F(HingeTest, ACopyIsPinnedWhereItIsMadeAndOutlivesItsOriginal) {
    auto& original = Formation({0, 5});
    Frames();
    auto& copy = Instantiate(original, {8, 5, 0}, glm::quat(1, 0, 0, 0));
    Frames();
    EXPECT_TRUE(HoldsItsPlace(copy));
    // A copy still tied to the original's pin would be held or drawn towards x 0. Holding still
    // isn't enough, so the place is checked as well.
    EXPECT_NEAR(Origin(copy).x, 8.0f, 1e-3f);
    EXPECT_TRUE(HoldsItsPlace(original));
    EXPECT_NEAR(Origin(original).x, 0.0f, 1e-3f);
    Destroy(original);
    Frames();
    // The two pins must be separate: taking the original away may not free the copy.
    EXPECT_TRUE(HoldsItsPlace(copy));
}

}  // namespace
