#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

/// Position, rotation and scale of a scene object, relative to its parent. World values are
/// derived from the chain of parents and cached until something up the chain changes.
/// Euler angles are in degrees and apply Z first, then X, then Y.
class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform() { ClearRenderPose(); }

    SceneObject& gameObject() const { return *_owner; }

    // Local space
    glm::vec3 localPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p);
    glm::quat localRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 localScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s);

    // World space
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    /// World scale, ignoring any skew that rotated, non-uniformly scaled parents may cause.
    glm::vec3 lossyScale() const;
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    void Rotate(const glm::vec3& eulerDegrees);

    // Hierarchy
    Transform* parent() const { return _parent; }
    Transform& root();
    /// Moves this transform under `parent` (nullptr: to the top of its scene). With
    /// worldPositionStays the world pose is kept, otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(_parent ? _parent->childCount() - 1 : 0); }
    /// Unparents every child, keeping their world poses.
    void DetachChildren();
    bool IsChildOf(const Transform& ancestor) const;
    /// The first direct child with this name, or nullptr.
    Transform* Find(const std::string& name) const;

    /// Where this transform is drawn. Normally its world matrix; a body that the physics layer
    /// interpolates is drawn between its last two physics poses, and its children with it, while
    /// game code keeps reading the physics pose through position() and rotation().
    glm::mat4 renderMatrix() const;
    /// Sets the world pose used for drawing only (until cleared or set again).
    void SetRenderPose(const glm::vec3& position, const glm::quat& rotation);
    void ClearRenderPose();

    /// Counts changes to this transform's world pose (its own or an ancestor's), so that systems
    /// holding a copy of the pose (physics bodies) can tell whether it moved.
    uint64_t worldVersion() const;
    /// Counts changes to any transform in the process; a system that syncs copies of poses skips
    /// its scan while this has not moved.
    static uint64_t changeCount();

    static glm::quat Euler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& q);

private:
    friend class SceneObject;
    friend class Engine;
    void MarkDirty();
    void Reparent(Transform* parent);

    SceneObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable glm::mat4 _world{1.0f};
    mutable bool _dirty = true;
    uint64_t _version = 0;
    bool _hasRenderPose = false;
    glm::vec3 _renderPosition{0.0f};
    glm::quat _renderRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
