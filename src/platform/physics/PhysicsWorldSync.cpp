#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"

// Box2D brought up to date with the scene before each query and step: moved transforms synced as
// teleports, changed colliders settled, reshaped fixtures' broad-phase boxes, mass, hinges.

namespace engine {

using physics::Pose2D;
using physics::PoseOf;
using physics::ToB2;
using physics::ToGlm;

void PhysicsWorld::Sync() {
    Impl& w = *_impl;
    const bool moved = Transform::changeCount() != w.syncedChangeCount;
    if (moved)
        for (Rigidbody2D* rb : w.bodies) {
            Rigidbody2D::Link& l = rb->_link;
            const uint64_t version = rb->transform().worldVersion();
            if (version == l.syncedVersion) continue;
            const Pose2D pose = PoseOf(rb->transform());
            l.body->SetTransform(pose.position, pose.angle);  // moved by code: a teleport
            l.previousPosition = ToGlm(pose.position);
            l.previousAngle = pose.angle;
            l.syncedVersion = version;
            ++l.teleports;
            w.hingesDirty = true;
        }
    if (!w.dirty.empty()) {
        auto dirty = std::move(w.dirty);
        w.dirty.clear();
        for (Ref<Collider2D>& ref : dirty) {
            Collider2D* c = ref.Get();
            if (!c || !c->_link.inWorld || !c->_link.dirty) continue;
            c->_link.dirty = false;
            w.Settle(*c);
        }
    }
    if (moved) {
        for (Collider2D* c : w.colliders) {
            Collider2D::Link& l = c->_link;
            const uint64_t version = c->transform().worldVersion();
            if (version == l.syncedVersion) continue;
            // Each change of a transform counts once in it and in all below it: when the collider
            // moved exactly as often as its body, only the body (or something above it) moved and
            // the fixture already sits right in the body's frame.
            if (l.owner) {
                const uint64_t ownerVersion = l.owner->transform().worldVersion();
                if (version - l.syncedVersion == ownerVersion - l.ownerVersion) {
                    l.syncedVersion = version;
                    l.ownerVersion = ownerVersion;
                    continue;
                }
            }
            w.Settle(*c);
        }
        w.syncedChangeCount = Transform::changeCount();
    }
    if (!w.proxiesToRefresh.empty()) {
        std::sort(w.proxiesToRefresh.begin(), w.proxiesToRefresh.end());
        w.proxiesToRefresh.erase(std::unique(w.proxiesToRefresh.begin(), w.proxiesToRefresh.end()),
                                 w.proxiesToRefresh.end());
        // Reshaped fixtures: SetTransform to the same pose moves their broad-phase boxes.
        for (b2Body* body : w.proxiesToRefresh) body->SetTransform(body->GetPosition(), body->GetAngle());
        w.proxiesToRefresh.clear();
    }
    for (Rigidbody2D* rb : w.bodies)
        if (rb->_link.massDirty) UpdateMass(*rb);
    if (w.hingesDirty) SettleHinges();
}

}  // namespace engine
