/*
 * Keeps the tree of transforms and converts between local and world poses. The local pose is what
 * is stored; world reads compose it up the parent chain, and world setters convert into the
 * parent's space and end in the local setters. Those setters, like attaching and detaching, give
 * the transform a new stamp, which outdates the cached matrices of its whole subtree and lists it
 * if watched. The list is shared by the whole process and unlocked, so calls belong on one thread.
 */
#include "engine/core/Transform.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <algorithm>

namespace engine {

namespace {
// The watched transforms that changed since the list was last taken; each knows its place.
std::vector<Transform*>& ChangedWatched() {
    static auto* list = new std::vector<Transform*>(); // never freed: transforms may outlive statics
    return *list;
}
} // namespace

Transform::~Transform() {
    if (m_listIndex == kNotListed) return;
    // Out of the list (the last one takes the place), so that nobody meets a freed transform.
    std::vector<Transform*>& list = ChangedWatched();
    // Moving the last entry into the gap avoids shifting the rest, but its stored index must
    // follow. With [A, B, C], destroying A gives [C, B] and C gets place 0.
    Transform* last = list.back();
    list[m_listIndex] = last;
    last->m_listIndex = m_listIndex;
    list.pop_back();
}

void Transform::List() {
    if (m_listIndex != kNotListed) return;
    std::vector<Transform*>& list = ChangedWatched();
    m_listIndex = static_cast<std::uint32_t>(list.size());
    list.push_back(this);
}

void Transform::TakeWatchedChanges(std::vector<Transform*>& out) {
    std::vector<Transform*>& list = ChangedWatched();
    // Marks are cleared before the handover, so a change made while the caller walks `out` lists
    // the transform again for the next call. From here on the destructor no longer removes it, so
    // pointers in `out` hold only until their transform is destroyed.
    for (Transform* t : list) t->m_listIndex = kNotListed;
    out.clear();
    out.swap(list); // the two buffers take turns, so taking allocates nothing once grown
}

// Does not leave an old parent: callers detach first, or the transform would stay among two sets
// of children. A negative or too large index appends.
void Transform::AttachTo(Transform* parent, int index) {
    m_parent = parent;
    Touch();
    if (!parent) return;
    auto& siblings = parent->m_children;
    if (index < 0 || index > static_cast<int>(siblings.size())) index = static_cast<int>(siblings.size());
    siblings.insert(siblings.begin() + index, this);
}

void Transform::DetachFromParent() {
    if (!m_parent) return;
    std::erase(m_parent->m_children, this);
    m_parent = nullptr;
    Touch();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    // Walks up from the new parent. If this transform were among its ancestors, the tree would
    // close into a loop and every walk to the root would run forever.
    for (Transform* p = parent; p; p = p->m_parent) {
        if (p == this) {
            Log::Error("SetParent: a transform cannot become a child of itself or of its own descendant.", this);
            return;
        }
    }
    GameObject* go = GetGameObject();
    // The world pose, activity and scene depend on the old parent, so they are read before
    // detaching.
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();
    const bool wasActive = go->ActiveInHierarchy();
    // A root's scene decides its tree's; an object that becomes a root stays in its old tree's scene.
    const Scene* scene = go->GetScene();
    DetachFromParent();
    AttachTo(parent, -1);
    if (!parent) go->m_sceneId = scene ? scene->GetHandle() : Runtime::Get().CreationSceneId();
    if (worldPositionStays) {
        SetPositionAndRotation(worldPos, worldRot);
        Vector3 parentScale = parent ? parent->LossyScale() : Vector3::one;
        // World scale 6 under a parent scale of 2 gives local 3. On an axis where the parent's
        // scale is 0 the world value is taken as it is, avoiding a division by zero.
        auto divide = [](float a, float b) { return b == 0.0f ? a : a / b; };
        SetLocalScale(Vector3(divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                              divide(worldScale.z, parentScale.z)));
    }
    // Comes last, so activity callbacks already see the new parent, scene and pose.
    const bool nowActive = go->ActiveSelf() && go->ParentAllowsActive();
    if (nowActive != wasActive) Runtime::Get().OnActiveChanged(go, nowActive);
}

Transform* Transform::GetRoot() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        Log::Error("Transform child index " + std::to_string(index) + " out of bounds.", this);
        return nullptr;
    }
    return m_children[static_cast<std::size_t>(index)];
}

// Each step takes the first child with the name and does not go back to try a later namesake.
// Empty parts are skipped, so "a//b" equals "a/b"; an empty path gives nullptr.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* child : current->m_children) {
            if (child->GetGameObject()->GetName() == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// A transform counts as a child of itself; nullptr gives false.
bool Transform::IsChildOf(const Transform* parent) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == parent) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!m_parent) return 0;
    auto it = std::find(m_parent->m_children.begin(), m_parent->m_children.end(), this);
    return static_cast<int>(it - m_parent->m_children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) return;
    Transform* parent = m_parent;
    // The index counts places after removal: in [A, B, C], moving A to 1 gives [B, A, C]. No new
    // stamp is needed, since sibling order does not affect any pose.
    std::erase(parent->m_children, this);
    index = std::clamp(index, 0, static_cast<int>(parent->m_children.size()));
    parent->m_children.insert(parent->m_children.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (m_parent) SetSiblingIndex(static_cast<int>(m_parent->m_children.size()));
}

void Transform::DetachChildren() {
    // A copy, because SetParent erases each child from m_children during the loop.
    const std::vector<Transform*> children = m_children;
    for (Transform* child : children) child->SetParent(nullptr, true);
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    if (m_worldKnown && ChainUnchangedSince(this, m_worldStamp)) return m_world;
    const Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
    m_world = m_parent ? m_parent->LocalToWorldMatrix() * local : local;
    // The latest stamp is stored, not this transform's own: with own stamp 3 and a parent at 7,
    // storing 3 would make the cache look outdated on every read. Stored at 9, it holds until
    // something on the chain gets 10 or more.
    m_worldStamp = s_latestStamp;
    m_worldKnown = true;
    return m_world;
}

Matrix4x4 Transform::WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

Vector3 Transform::Position() const {
    // The own rotation and scale do not move the origin, so the parent's matrix is enough.
    return m_parent ? m_parent->LocalToWorldMatrix().MultiplyPoint3x4(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(m_parent ? m_parent->WorldToLocalMatrix().MultiplyPoint3x4(p) : p);
}

Quaternion Transform::Rotation() const {
    return m_parent ? m_parent->Rotation() * m_localRotation : m_localRotation;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(m_parent ? Quaternion::Inverse(m_parent->Rotation()) * q : q);
}

Vector3 Transform::LossyScale() const {
    if (!m_parent) return m_localScale;
    return Vector3::Scale(m_parent->LossyScale(), m_localScale);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return WorldToLocalMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::TransformVector(const Vector3& v) const { return LocalToWorldMatrix().MultiplyVector(v); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const { return WorldToLocalMatrix().MultiplyVector(v); }

void Transform::Translate(const Vector3& offset, Space space) {
    // A Self offset is rotated but not scaled: one unit forward is one world unit even at scale 2.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Translate(const Vector3& offset, const Transform* relativeTo) {
    SetPosition(Position() + (relativeTo ? relativeTo->TransformDirection(offset) : offset));
}

void Transform::Rotate(const Vector3& eulers, Space space) {
    const Quaternion q = Quaternion::Euler(eulers);
    if (space == Space::Self)
        SetLocalRotation(m_localRotation * q);
    else
        SetRotation(q * Rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
    if (space == Space::Self)
        SetRotation(Rotation() * Quaternion::AngleAxis(angle, axis));
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * Rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    // The same turn moves the position around the point and turns the object, so it keeps the same
    // side towards the point. Half a turn about the up axis through the origin takes (1, 0, 0) to
    // (-1, 0, 0).
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 direction = worldPosition - Position();
    // Squared length: closer than about 1e-6 units there is no usable direction, and the rotation
    // stays.
    if (direction.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target) LookAt(target->Position(), worldUp);
}

} // namespace engine
