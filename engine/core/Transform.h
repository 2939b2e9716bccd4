#pragma once
// Position, rotation and scale of a game object, relative to its parent.
// World space is the scene's; local space is the parent's. Angles in degrees.
//
// Change tracking, for systems that mirror transforms (the physics world) and must not redo
// work for what stood still:
// - every change of the local pose, the scale or the parent gives the transform a new change
//   stamp from one process-wide count, so "did anything on this chain change since stamp S"
//   is one integer per node;
// - a watched transform is listed when it gets a new stamp or its object's layer or activity
//   changes, until the list is taken; TakeWatchedChanges hands the list over. A watch stays
//   until Unwatch (the watcher drops the ones it no longer needs when it meets them there).

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
    ENGINE_CLASS(Transform, Component)
public:
    Transform() = default;
    ~Transform() override;

    // ---- Hierarchy ----
    Transform* GetParent() const { return m_parent; }
    /// Re-parents (nullptr: to the scene root). With `worldPositionStays` the world pose is kept,
    /// else the local pose is. Activity callbacks of the moved subtree run inside the call.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* GetRoot();
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    /// nullptr (and a logged error) when out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return m_children; }
    /// Finds a descendant by a slash-separated path of names ("body/wheel_fl"), inactive ones included.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* parent) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // ---- Local pose ----
    const Vector3& LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vector3& p) {
        m_localPosition = p;
        Touch();
    }
    const Quaternion& LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quaternion& q) {
        m_localRotation = q;
        m_keepsReadAngles = false;
        Touch();
    }
    const Vector3& LocalScale() const { return m_localScale; }
    void SetLocalScale(const Vector3& s) {
        m_localScale = s;
        Touch();
    }
    /// Local rotation as Euler angles in 0..360.
    Vector3 LocalEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
    /// As SetLocalEulerAngles, for angles read from a file: the transform also keeps `e` as
    /// given until its rotation is set otherwise, so that the file is written back with the
    /// numbers it held (converting to a quaternion and back changes them by float noise).
    /// The rotation is exactly SetLocalEulerAngles(e)'s. Angles set in code are not kept.
    void SetLocalEulerAnglesAsRead(const Vector3& e) {
        SetLocalEulerAngles(e);
        m_readAngles = e;
        m_keepsReadAngles = true;
    }
    /// The angles SetLocalEulerAnglesAsRead kept while they still give the rotation, else
    /// LocalEulerAngles(): the angles to write to a file.
    Vector3 LocalEulerAnglesToWrite() const { return m_keepsReadAngles ? m_readAngles : LocalEulerAngles(); }

    // ---- World pose ----
    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    /// Approximate world scale (exact without rotated non-uniform parents).
    Vector3 LossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    /// World-space axes of this object.
    Vector3 Forward() const { return Rotation() * Vector3::forward; }
    Vector3 Right() const { return Rotation() * Vector3::right; }
    Vector3 Up() const { return Rotation() * Vector3::up; }
    /// Turns the object so its forward axis points along `direction` (world up kept).
    void SetForward(const Vector3& direction) { SetRotation(Quaternion::LookRotation(direction)); }
    void SetUp(const Vector3& direction) { SetRotation(Quaternion::FromToRotation(Vector3::up, direction)); }
    void SetRight(const Vector3& direction) { SetRotation(Quaternion::FromToRotation(Vector3::right, direction)); }

    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;

    // ---- Conversions ----
    /// Local point to world point (position, rotation and scale).
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    /// Direction: rotation only.
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(Rotation()) * d; }
    /// Vector: rotation and scale.
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    // ---- Motion ----
    void Translate(const Vector3& offset, Space space = Space::Self);
    /// Translates by `offset` given in `relativeTo`'s space (world space when nullptr).
    void Translate(const Vector3& offset, const Transform* relativeTo);
    /// Euler angles in degrees, applied z, x, y.
    void Rotate(const Vector3& eulers, Space space = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up);

    // ---- Change tracking (main thread only) ----
    /// The stamp of this transform's last change of local pose, scale or parent; stamps only
    /// rise, across all transforms.
    std::uint64_t ChangeStamp() const { return m_changeStamp; }
    /// The latest stamp handed out: whatever changes from now on gets a higher one.
    static std::uint64_t LatestChangeStamp() { return s_latestStamp; }
    /// Whether `t` and every parent of it kept their stamps up to `stamp`.
    static bool ChainUnchangedSince(const Transform* t, std::uint64_t stamp) {
        for (; t; t = t->m_parent)
            if (t->m_changeStamp > stamp) return false;
        return true;
    }
    void Watch() { m_watched = true; }
    void Unwatch() { m_watched = false; }
    bool IsWatched() const { return m_watched; }
    /// Moves the watched transforms that changed since the last call into `out` (its old
    /// contents are dropped), each once.
    static void TakeWatchedChanges(std::vector<Transform*>& out);
    /// Lists the transform (when watched) without a new stamp: its object's layer or
    /// activity changed.
    void NoteObjectChange() {
        if (m_watched) List();
    }

private:
    friend class GameObject;
    friend class Runtime;
    void AttachTo(Transform* parent, int index);
    void DetachFromParent();
    void Touch() {
        m_changeStamp = ++s_latestStamp;
        if (m_watched) List();
    }
    void List();

    static constexpr std::uint32_t kNotListed = ~0u;
    inline static std::uint64_t s_latestStamp = 0;

    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vector3 m_localPosition = Vector3::zero;
    Quaternion m_localRotation = Quaternion::identity;
    Vector3 m_localScale = Vector3::one;
    Vector3 m_readAngles = Vector3::zero;
    bool m_keepsReadAngles = false;
    std::uint64_t m_changeStamp = 0;
    // The world matrix as last computed, and the latest stamp when it was: it holds while the
    // chain up to the root has no later stamp, so a transform that stood still costs no
    // matrix products however often its world pose is read.
    mutable Matrix4x4 m_world;
    mutable std::uint64_t m_worldStamp = 0;
    mutable bool m_worldKnown = false;
    bool m_watched = false;
    /// Place in the list of changed watched transforms.
    std::uint32_t m_listIndex = kNotListed;
};

} // namespace engine
