/*
 * Stores each node's position, rotation and scale relative to its parent and derives world values
 * from them. Setters end in MarkDirty, which flags the whole subtree; localToWorldMatrix rebuilds
 * a flagged matrix on the next read, asking the parent for its own first. World-space setters
 * convert into the parent's space and then use the local setters. A render pose is a separate
 * override that affects only renderMatrix, and any move by code drops it. SetParent relinks the
 * tree and can recompute the local values so the object stays where it was.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/core/SceneObject.h"

namespace engine {

namespace {
// Brings an angle into 0 up to but not including 360: -90 gives 270 and 725 gives 5.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // fmod can give 360 for values just below 0; and -0 must read as 0.
    return (d >= 360.0f || d == 0.0f) ? 0.0f : d;
}
}  // namespace

glm::quat Transform::Euler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // Z first, then X, then Y: q = qY * qX * qZ.
    return glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
    float y, x, z;
    // Normalised first because the cast gives a pure rotation only for a unit quaternion. The
    // angles may differ from those given to Euler yet mean the same turn: an X of -30 reads back
    // as 330.
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

namespace {
uint64_t s_changeCount = 0;
}  // namespace

uint64_t Transform::changeCount() { return s_changeCount; }

void Transform::MarkDirty() {
    // Counts transforms touched, not calls: moving a parent with three childless children adds 4.
    ++s_changeCount;
    _dirty = true;
    // Moved by code: drawn where it now is until the physics layer interpolates it again.
    if (_hasRenderPose) ClearRenderPose();
    ++_version;
    // Goes down even where a child is already dirty, since its version must still advance and its
    // render pose must go.
    for (Transform* child : _children) child->MarkDirty();
}

uint64_t Transform::worldVersion() const { return _version; }

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    _localRotation = glm::normalize(q);
    MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const { return ToEuler(_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(Euler(degrees)); }

void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    MarkDirty();
}

const glm::mat4& Transform::localToWorldMatrix() const {
    // A clean matrix implies clean ancestors, because a change to one marks everything below it.
    // Changing local values or the parent without MarkDirty would break that and leave stale
    // matrices.
    if (_dirty) {
        // Scale applies first, then rotation, then translation: with position (10, 0, 0), no
        // rotation and scale 2, the local point (1, 0, 0) lands on (12, 0, 0).
        glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(glm::mat4(1.0f), _localScale);
        _world = _parent ? _parent->localToWorldMatrix() * local : local;
        _dirty = false;
    }
    return _world;
}

namespace {
// Render poses are rare (interpolated bodies only): while none is set, drawing reads the cached
// world matrices directly.
int s_renderPoses = 0;
}  // namespace

glm::mat4 Transform::renderMatrix() const {
    if (s_renderPoses == 0) return localToWorldMatrix();
    // The pose is in world space and replaces the parent chain; it holds no scale, so that comes
    // from lossyScale.
    if (_hasRenderPose)
        return glm::translate(glm::mat4(1.0f), _renderPosition) * glm::mat4_cast(_renderRotation) *
               glm::scale(glm::mat4(1.0f), lossyScale());
    if (!_parent) return localToWorldMatrix();
    // Built on the parent's render matrix, so children of an interpolated body are drawn moving
    // with it.
    return _parent->renderMatrix() * glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
           glm::scale(glm::mat4(1.0f), _localScale);
}

void Transform::SetRenderPose(const glm::vec3& position, const glm::quat& rotation) {
    // Counted only when going from unset to set, so a pose renewed each frame counts once and
    // ClearRenderPose balances it.
    if (!_hasRenderPose) ++s_renderPoses;
    _hasRenderPose = true;
    _renderPosition = position;
    _renderRotation = rotation;
}

void Transform::ClearRenderPose() {
    if (_hasRenderPose) --s_renderPoses;
    _hasRenderPose = false;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& p) {
    // Under an unrotated, unscaled parent at (5, 0, 0), world (7, 0, 0) is stored as local (2, 0,
    // 0).
    SetLocalPosition(_parent ? glm::vec3(glm::inverse(_parent->localToWorldMatrix()) * glm::vec4(p, 1.0f)) : p);
}

glm::quat Transform::rotation() const { return _parent ? _parent->rotation() * _localRotation : _localRotation; }

void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(_parent ? glm::inverse(_parent->rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(Euler(degrees)); }

// Multiplies axis by axis and ignores rotation, so for a rotated child of an unevenly scaled
// parent it differs from the scale held in the matrix.
glm::vec3 Transform::lossyScale() const { return _parent ? _parent->lossyScale() * _localScale : _localScale; }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetRotation(q);
    SetPosition(p);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1.0f));
}

// Multiplied on the right, so the turn is about the transform's own axes.
void Transform::Rotate(const glm::vec3& eulerDegrees) { SetLocalRotation(_localRotation * Euler(eulerDegrees)); }

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

// Changes the links only; the caller must call MarkDirty afterwards. It relies on a child standing
// in its parent's list exactly once.
void Transform::Reparent(Transform* parent) {
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // A transform can't go under itself or its own descendant: that would make a cycle.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        assert(!"SetParent would make a cycle");
        return;
    }
    // Read before Reparent, as all three are derived through the old parent.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    Reparent(parent);
    if (worldPositionStays) {
        if (_parent) {
            const glm::vec3 ps = _parent->lossyScale();
            // World scale 6 under a parent scale of 2 gives 3; an axis where the parent's scale is
            // 0 gets 0 instead of a division by zero.
            _localScale = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                    ps.z != 0 ? worldScale.z / ps.z : 0);
            _localRotation = glm::normalize(glm::inverse(_parent->rotation()) * worldRot);
            _localPosition = glm::vec3(glm::inverse(_parent->localToWorldMatrix()) * glm::vec4(worldPos, 1.0f));
        } else {
            _localScale = worldScale;
            _localRotation = worldRot;
            _localPosition = worldPos;
        }
    }
    // Needed even when the local values were kept, because the new parent changes the world
    // matrix. The owner is told last, so callbacks see the finished pose.
    MarkDirty();
    _owner->OnTransformParentChanged();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

int Transform::siblingIndex() const {
    if (!_parent) return _owner->RootIndex();
    auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // The index counts places after removal: in A, B, C, moving A to 2 gives B, C, A. Values past
    // either end are clamped.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

// Each SetParent call takes the last child off the list, which is what ends the loop; the children
// become roots and keep their world pose.
void Transform::DetachChildren() {
    while (!_children.empty()) _children.back()->SetParent(nullptr, true);
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

// Looks at direct children only and returns the first exact match in sibling order.
Transform* Transform::Find(const std::string& name) const {
    for (Transform* child : _children)
        if (child->gameObject().name == name) return child;
    return nullptr;
}

}  // namespace engine
