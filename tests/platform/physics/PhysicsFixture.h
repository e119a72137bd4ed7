#pragma once
#include <vector>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/EngineFixture.h"

namespace testing_support {

/// Notes every contact its object receives, with the object's pose and velocity at that moment.
class ContactLog : public engine::Behaviour<ContactLog> {
public:
    struct Entry {
        engine::Collision2D collision;
        glm::vec2 position;  // where this object stood when the handler ran
        glm::vec2 velocity;  // its body's velocity then
        uint64_t frame;
    };
    std::vector<Entry> entries;

    void OnCollisionEnter2D(const engine::Collision2D& c) override {
        auto* body = GetComponentInParent<engine::Rigidbody2D>();
        entries.push_back({c, glm::vec2(transform().position()), body ? body->velocity() : glm::vec2(0.0f),
                           engine::Time::frameCount()});
    }
};

/// An engine with physics stepped one fixed step (0.02 s) per frame.
class PhysicsFixture : public EngineFixture {
protected:
    static constexpr float FIXED = 0.02f;

    engine::PhysicsWorld& world() { return engine.Service<engine::PhysicsWorld>(); }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(FIXED);
    }

    engine::SceneObject& Wall(glm::vec2 centre, glm::vec2 size, int layer = engine::Layers::Walls,
                              float angleDegrees = 0.0f) {
        auto& o = Make("Wall");
        o.SetLayer(layer);
        o.transform().SetPosition({centre, 0.0f});
        o.transform().SetEulerAngles({0, 0, angleDegrees});
        o.transform().SetLocalScale({size, 1.0f});
        o.AddComponent<engine::BoxCollider2D>();
        return o;
    }

    engine::SceneObject& Circle(glm::vec2 centre, float radius = 0.5f, int layer = engine::Layers::Default,
                                engine::Transform* parent = nullptr) {
        auto& o = Make("Circle", parent);
        o.SetLayer(layer);
        o.transform().SetPosition({centre, 0.0f});
        o.AddComponent<engine::CircleCollider2D>().SetRadius(radius);
        return o;
    }

    /// A projectile as the game fires one: bouncy, frictionless, no gravity, fixed rotation, a
    /// bullet, launched by an impulse on its unit mass.
    engine::SceneObject& Projectile(glm::vec2 from, glm::vec2 direction, float speed = 33.0f) {
        auto& o = Make("Projectile");
        o.transform().SetPosition({from, 0.0f});
        auto& collider = o.AddComponent<engine::CircleCollider2D>();
        collider.SetRadius(0.5f);
        collider.SetSharedMaterial({0.0f, 1.0f});
        auto& body = o.AddComponent<engine::Rigidbody2D>();
        body.SetGravityScale(0.0f);
        body.SetFreezeRotation(true);
        body.SetInterpolation(engine::RigidbodyInterpolation2D::Interpolate);
        body.SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
        body.AddForce(glm::normalize(direction) * speed, engine::ForceMode2D::Impulse);
        o.AddComponent<ContactLog>();
        return o;
    }
};

}  // namespace testing_support
