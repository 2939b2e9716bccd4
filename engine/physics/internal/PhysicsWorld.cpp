/*
 * Mirrors the engine's colliders and rigid bodies into a Bullet world, steps it, writes poses back
 * and answers casts. Each collider and body has a slot; SyncAll compares the slots with the scene
 * and rebuilds, moves or reinserts what differs, so it has to run before Bullet steps. PhysicsStep
 * then applies the requested inputs, lets Bullet solve and gathers contact pairs, which
 * DeliverContacts turns into callbacks. Between steps objects may show interpolated poses, which
 * RestoreInterpolated takes back before the next step. Casts share two member buffers, so a result
 * lasts only until the next cast.
 */
#include "engine/physics/internal/PhysicsWorld.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Mesh.h"
#include "engine/data/PhysicMaterial.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/internal/ExactCasts.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine::physics_detail {

namespace {

// Contact points closer than this count as touching for collision callbacks (metres).
constexpr btScalar kContactOffset = btScalar(0.01);
// Casts that report a hit this early along their length started inside the collider.
constexpr btScalar kStartFraction = btScalar(1e-6);
// Lower bound in metres for box half extents and for sphere and capsule radii, so that a size or
// scale of zero still gives a shape with some volume.
constexpr btScalar kMinExtent = btScalar(1e-4);
// Bullet adds this margin around a convex hull's points. The points are not pulled in to make up
// for it.
constexpr btScalar kHullMargin = btScalar(0.01);

btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
Vector3 ToEngine(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Quaternion ToEngine(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }
// A btTransform can't carry scale, so the pose's scale is dropped here; BuildShape puts it into
// the shape and its offset instead. The rotation is normalized because a product of many local
// rotations drifts away from unit length.
btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation).normalized(), ToBt(p.position)); }

// Compares exactly, without a tolerance, so that the smallest write to a transform is noticed. A
// NaN never equals itself, so a pose with one counts as changed on each look.
bool SameVector(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// Leaves the scale out: a change of scale needs a new shape and is checked against builtScale
// instead. A rotation and its negative count as different here, although they turn the same way.
bool SamePose(const Pose& a, const Pose& b) {
    return SameVector(a.position, b.position) && a.rotation.x == b.rotation.x && a.rotation.y == b.rotation.y &&
           a.rotation.z == b.rotation.z && a.rotation.w == b.rotation.w;
}

// Pose of `t` in the frame of `ancestor` (the world when nullptr), composed from the local
// poses. Always the same arithmetic, so an unchanged hierarchy reads back bit for bit.
Pose RelativePose(const Transform* t, const Transform* ancestor) {
    Pose p;
    // Works upwards from the object, applying each transform's scale, then its rotation, then its
    // translation. A child at x = 1 under an unrotated parent with scale 2 at x = 5 ends up at 2 *
    // 1 + 5 = 7.
    for (const Transform* n = t; n && n != ancestor; n = n->GetParent()) {
        p.position = n->LocalRotation() * Vector3::Scale(n->LocalScale(), p.position) + n->LocalPosition();
        p.rotation = n->LocalRotation() * p.rotation;
        // Scales multiply axis by axis. The shear that a rotated child under a non-uniform scale
        // would show can't be expressed in a Pose and is left out.
        p.scale = Vector3::Scale(n->LocalScale(), p.scale);
    }
    return p;
}

Vector3 Abs(const Vector3& v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Bullet calls the child pair callback as a plain function with no World at hand, so the matrix is
// reached through this pointer. The World constructor sets it to its own member.
const CollisionMatrix* g_matrix = nullptr;

// BuildShape stores the slot in the shape's user pointer. The compounds made by CreateRigidBody
// and the temporary triangles made by Bullet carry none and give nullptr.
const ColliderSlot* SlotOfShape(const btCollisionShape* shape) {
    return shape ? static_cast<const ColliderSlot*>(shape->getUserPointer()) : nullptr;
}

// The collider a contact wrapper belongs to: the innermost shape that carries a slot
// (triangles of a mesh belong to the mesh's shape).
const ColliderSlot* SlotOfWrapper(const btCollisionObjectWrapper* w) {
    for (; w; w = w->m_parent)
        if (const ColliderSlot* slot = SlotOfShape(w->getCollisionShape())) return slot;
    return nullptr;
}

// Compound children of different layers: the matrix decides per child pair.
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    // A body's broadphase bits are the union of its children's layers, so a pair of bodies can
    // pass that filter while some of their children must not touch. Those child pairs are dropped
    // here.
    const ColliderSlot* sa = SlotOfShape(a);
    const ColliderSlot* sb = SlotOfShape(b);
    // A side without a slot can't be judged, so the pair goes through; GatherContacts checks the
    // matrix again for each contact point.
    if (!sa || !sb || !g_matrix) return true;
    return g_matrix->Collides(sa->layer, sb->layer);
}

// For 0.4 and 0.8 the modes Minimum, Multiply, Maximum and Average give 0.4, 0.32, 0.8 and 0.6. An
// unknown value is treated as Average.
float Combine(float a, float b, PhysicMaterialCombine mode) {
    switch (mode) {
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
    case PhysicMaterialCombine::Average:
    default: return (a + b) * 0.5f;
    }
}

// The material values of one side of a contact. The defaults stand in for a collider without a
// material.
struct Surface {
    float friction = 0.6f;
    float bounce = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

Surface SurfaceOf(const ColliderSlot* slot) {
    Surface s;
    // Only the dynamic friction is taken from the material, as a Bullet contact point has a single
    // sliding friction value. The material is read again for each added point, so an edited one
    // takes effect with the next new point.
    const PhysicMaterial* m = slot && slot->collider ? slot->collider->SharedMaterial() : nullptr;
    if (m) {
        s.friction = std::max(0.0f, m->dynamicFriction);
        // A bounce above 1 would give back more speed than came in and add energy at each hit, so
        // it is kept within 0 to 1. Friction has no upper limit.
        s.bounce = std::clamp(m->bounciness, 0.0f, 1.0f);
        s.frictionCombine = m->frictionCombine;
        s.bounceCombine = m->bounceCombine;
    }
    return s;
}

// Friction and bounce of each new contact point from the two colliders' materials; of two
// different combine modes the later one in the enum (Maximum > Multiply > Minimum > Average)
// wins.
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                    const btCollisionObjectWrapper* w1, int, int) {
    // Bullet calls this only when at least one of the two objects has CF_CUSTOM_MATERIAL_CALLBACK
    // set, which Insert and CreateRigidBody take care of. Without the flag the points would keep
    // Bullet's own combined values.
    const Surface a = SurfaceOf(SlotOfWrapper(w0));
    const Surface b = SurfaceOf(SlotOfWrapper(w1));
    cp.m_combinedFriction = Combine(a.friction, b.friction, std::max(a.frictionCombine, b.frictionCombine));
    cp.m_combinedRestitution = Combine(a.bounce, b.bounce, std::max(a.bounceCombine, b.bounceCombine));
    return true;
}

// Decides for two whole Bullet objects whether they may form a pair at all. It must stay cheap and
// depend only on ObjectInfo, because the broadphase asks before any shape is looked at.
bool PairAllowed(const ObjectInfo& a, const ObjectInfo& b) {
    if (!a.body && !b.body) return false; // static against static never reports
    // The followers of a body carry the same body pointer as its compound, so a body never meets
    // its own triggers or its own mesh followers.
    if (a.body && a.body == b.body) return false;
    // Both directions have to agree. For a body these bits are unions over its children, so
    // passing here doesn't yet mean that a given child pair may collide.
    if (!(a.layerBits & b.collidesWith) || !(b.layerBits & a.collidesWith)) return false;
    // Two solid objects that nothing can push, such as a kinematic body and a static wall, have
    // nothing to solve. With a trigger among them the pair is still needed for its events.
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    return true;
}

// Takes the place of Bullet's group and mask test; that is why objects are added with all group
// and mask bits set. Bullet asks when it creates a pair, so changed filter data reaches existing
// pairs only after the object is taken out and added again.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const auto* a = static_cast<const ObjectInfo*>(o0->getUserPointer());
        const auto* b = static_cast<const ObjectInfo*>(o1->getUserPointer());
        return a && b && PairAllowed(*a, *b);
    }
};

// Bullet's world with our two hooks: velocities are recorded before the solver touches
// them (impact speeds), and our drag and spin limit apply after the solver and before the
// poses move, so that they act on this step's motion.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(World& owner, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), m_owner(owner) {}

    void solveConstraints(btContactSolverInfo& info) override {
        m_owner.BeforeSolve();
        btDiscreteDynamicsWorld::solveConstraints(info);
    }

protected:
    void integrateTransforms(btScalar step) override {
        m_owner.BeforeIntegrate(step);
        btDiscreteDynamicsWorld::integrateTransforms(step);
    }

private:
    World& m_owner;
};

// Bullet's primitive shapes are centred on their own origin, so the collider's scaled centre is
// added as a translation. BuildShape sets no offset for meshes, whose scaled points are already in
// the collider's frame.
btTransform ShapeOffset(const ColliderSlot& slot) { return btTransform(btQuaternion::getIdentity(), slot.shape.offset); }

// The collider's frame (its object's position and rotation) in the world.
btTransform ColliderFrame(const ColliderSlot& slot) {
    if ((slot.mode == SlotMode::Child || slot.mode == SlotMode::Wheel) && slot.owner && slot.owner->body) {
        // Bullet's body transform sits at the centre of mass and follows the principal axes.
        // Multiplying by the inverse of com leads back to the frame of the body's object, in which
        // child and wheel poses are stored.
        const btTransform object = slot.owner->body->getWorldTransform() * slot.owner->com.inverse();
        return object * btTransform(ToBt(slot.pose.rotation).normalized(), ToBt(slot.pose.position));
    }
    // Static colliders and followers store their world pose directly.
    return ToBt(slot.pose);
}

// Tests a world point against the shape, with the surface counted as inside. An open triangle mesh
// has no inside, so it answers false, as does a slot without a shape.
bool PointInside(const ColliderSlot& slot, const btVector3& world) {
    if (!slot.shape.shape || slot.shape.triangleMesh) return false;
    // Neither frame carries a scale, so distances measured after this transform are still metres
    // and can be compared with the shape's sizes.
    const btVector3 p = ColliderFrame(slot).invXform(world) - slot.shape.offset;
    const btCollisionShape* shape = slot.shape.shape.get();
    switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        return std::fabs(p.x()) <= h.x() && std::fabs(p.y()) <= h.y() && std::fabs(p.z()) <= h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
        const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
        return p.length2() <= r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        const int axis = capsule->getUpAxis();
        const btScalar half = capsule->getHalfHeight();
        btVector3 q = p;
        // Takes away the part of the coordinate that lies along the core segment and leaves the
        // distance vector from its nearest point. With half = 1, a point 1.5 along the axis keeps
        // 0.5 and one at 0.7 keeps 0, after which a sphere test is enough.
        q[axis] = q[axis] - btClamped(q[axis], -half, half);
        return q.length2() <= capsule->getRadius() * capsule->getRadius();
    }
    default:
        // A convex hull is tested against its outward face planes: one plane with the point in
        // front of it is enough to be outside. The 1e-5 absorbs rounding for points on a face.
        for (const btVector4& plane : slot.shape.planes)
            if (plane.x() * p.x() + plane.y() * p.y() + plane.z() * p.z() + plane.w() > btScalar(1e-5)) return false;
        // Without planes the loop rejects nothing, so an empty list has to count as outside.
        return !slot.shape.planes.empty();
    }
}

// Collects handles before the first call, because a callback may add or destroy components and
// thereby change the list that is being walked.
void CallBehaviours(GameObject* go, const std::function<void(MonoBehaviour*)>& call) {
    std::vector<Handle<MonoBehaviour>> targets;
    for (const auto& c : go->Components())
        if (auto* b = ClassCast<MonoBehaviour>(c.get())) targets.emplace_back(b);
    for (const Handle<MonoBehaviour>& h : targets) {
        MonoBehaviour* b = h.Get();
        // Checked again right before each call: an earlier callback of this very loop may have
        // destroyed this behaviour or switched its object off.
        if (!b || b->IsDestroyPending()) continue;
        GameObject* owner = b->GetGameObject();
        if (!owner || !owner->ActiveInHierarchy()) continue;
        Guarded(b, [&] { call(b); });
    }
}

// A pair is delivered after the step that found it, and colliders can be destroyed in between. The
// first one whose handle still resolves stands for the whole side.
Collider* FirstLive(const std::vector<Handle<Collider>>& colliders) {
    for (const Handle<Collider>& h : colliders)
        if (Collider* c = h.Get()) return c;
    return nullptr;
}

// The objects that hear about a pair on one side: its colliders' objects, then its body's.
std::vector<Handle<GameObject>> Receivers(const World::Side& side) {
    std::vector<Handle<GameObject>> out;
    auto add = [&](GameObject* go) {
        if (!go) return;
        // An object with several touching colliders, or one that also holds the body, is listed
        // once and so hears of the pair once.
        for (const Handle<GameObject>& h : out)
            if (h.Get() == go) return;
        out.emplace_back(go);
    };
    for (const Handle<Collider>& h : side.colliders)
        if (Collider* c = h.Get()) add(c->GetGameObject());
    if (Rigidbody* rb = side.body.Get()) add(rb->GetGameObject());
    return out;
}

// The receivers are fixed before the first call, while their activity is checked just before each
// one's turn, since an earlier receiver can deactivate a later one.
void Deliver(const World::Side& side, const std::function<void(MonoBehaviour*)>& call) {
    for (const Handle<GameObject>& h : Receivers(side))
        if (GameObject* go = h.Get(); go && go->ActiveInHierarchy()) CallBehaviours(go, call);
}

// Builds the view that one side gets of a pair: the other side's collider, object and body, with
// velocities and normals turned to suit. A pair is stored once, as seen from a, so b gets
// everything mirrored.
Collision MakeCollision(const World::Pair& pair, bool forA, bool withContacts) {
    const World::Side& other = forA ? pair.b : pair.a;
    Collision c;
    Collider* otherCollider = FirstLive(other.colliders);
    c.collider = otherCollider;
    c.gameObject = otherCollider ? otherCollider->GetGameObject() : nullptr;
    c.rigidbody = other.body;
    // Exit events stop here: they name the other side but carry no contacts and no impact
    // velocity.
    if (!withContacts) return c;
    // Each side gets its own velocity minus the other's. If a moves at 3 m/s into a static b, a
    // sees 3 and b sees -3 along that axis.
    c.relativeVelocity = forA ? pair.relativeVelocity : -pair.relativeVelocity;
    c.contacts.reserve(pair.contacts.size());
    for (const World::Contact& k : pair.contacts) {
        ContactPoint p;
        p.point = k.point;
        // The stored normal points from b toward a. Flipping it for b means that each receiver
        // sees a normal pointing toward itself.
        p.normal = forA ? k.normal : -k.normal;
        p.separation = k.separation;
        p.thisCollider = forA ? k.a : k.b;
        p.otherCollider = forA ? k.b : k.a;
        c.contacts.push_back(p);
    }
    return c;
}

// ---- Casts ---------------------------------------------------------------------------------

// Bullet's ray test for convex shapes closes in on the surface with a tolerance that grows
// with the shape: on a 4 km ground box it misses rays cast down from a metre above, and it
// misses rays that start close to large spheres and capsules. Those three shapes get a
// closed-form test instead, in double precision in the shape's own frame.
bool HasExactRayTest(const btCollisionShape* shape) {
    const int type = shape ? shape->getShapeType() : INVALID_SHAPE_PROXYTYPE;
    // Bullet's X and Z capsules report the same type as the upright one, so the capsule case
    // covers all three axes; getUpAxis tells them apart later.
    return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

Vec3d ToDouble(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 ToBt(const Vec3d& v) {
    return btVector3(static_cast<btScalar>(v.x), static_cast<btScalar>(v.y), static_cast<btScalar>(v.z));
}

// Slab test against the box of half extents `h` about the origin; the origin is outside it.
bool BoxEntry(const Vec3d& origin, const Vec3d& segment, const btVector3& h, RayEntry& entry) {
    // The part of the segment inside all slabs handled so far, as fractions of its length; axis is
    // the slab entered last. Starting at x = -3 with a segment of 4 and a half extent of 1, t0 is
    // 0.5 and t1 is 1, so the ray enters halfway with normal -x.
    double enter = 0, exit = 1;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (segment[i] == 0) {
            // A ray parallel to this slab is either outside it over its whole length or not
            // limited by it. Handling it here also avoids a division by zero.
            if (std::fabs(origin[i]) > h[i]) return false;
            continue;
        }
        double t0 = (-h[i] - origin[i]) / segment[i];
        double t1 = (h[i] - origin[i]) / segment[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    // No slab was entered after the start, so the origin lies in or on the box. That counts as no
    // entry.
    if (axis < 0) return false;
    entry.fraction = enter;
    entry.normal = Vec3d{};
    // The entered face looks against the motion: a ray going in +x hits the face whose normal is
    // -x.
    entry.normal[axis] = segment[axis] > 0 ? -1 : 1;
    return true;
}

// A capsule is a cylinder along `axis` (half length `half`) and a sphere on each end; the
// ray enters it where it first enters one of them. The origin is outside it.
bool CapsuleEntry(const Vec3d& origin, const Vec3d& segment, int axis, double half, double radius, RayEntry& entry) {
    bool hit = false;
    Vec3d o = origin, d = segment;
    // Without the components along the axis this is a ray against a circle in the plane across it.
    // Solving for a distance of radius gives a * t * t + 2 * b * t + c = 0, so the 2 cancels out
    // of the root below.
    o[axis] = 0;
    d[axis] = 0;
    const double a = d.Dot(d);
    const double b = o.Dot(d);
    const double c = o.Dot(o) - radius * radius;
    const double disc = b * b - a * c;
    // For a ray along the axis a is zero, and such a ray can only enter through one of the end
    // spheres.
    if (a > 0 && disc >= 0) {
        // The smaller root is the entry, the larger one the exit. A negative entry means that the
        // ray starts within the endless cylinder but beyond an end, where an end sphere has to
        // answer.
        const double t = (-b - std::sqrt(disc)) / a;
        if (t >= 0 && t <= 1 && std::fabs(origin[axis] + segment[axis] * t) <= half) {
            entry.fraction = t;
            // The offset from the axis at the entry. Its length is the radius, not 1; ExactRayTest
            // normalizes it.
            entry.normal = o + d * t;
            hit = true;
        }
    }
    // The inner half of each end sphere is hidden in the cylinder. A ray that reaches it has
    // entered the capsule somewhere else before, at a smaller fraction, so keeping the smallest
    // fraction gives the true entry.
    for (double end : {-half, half}) {
        Vec3d centre;
        centre[axis] = end;
        RayEntry cap;
        if (SphereEntry(origin, segment, centre, radius, cap) && (!hit || cap.fraction < entry.fraction)) {
            entry = cap;
            hit = true;
        }
    }
    return hit;
}

// A cast from `from` to `to` in the frame of a shape placed at `frame`: its start and its
// span there. Into the frame by the transposed basis; no float rounding of large coordinates.
struct LocalCast {
    Vec3d origin, segment;
};
// A fraction along the cast is the same in the shape's frame as in the world, as the frame only
// turns and shifts. This holds only for a basis without scale, because the transpose is used as
// the inverse.
LocalCast ToShapeFrame(const btTransform& frame, const btVector3& from, const btVector3& to) {
    const btMatrix3x3& basis = frame.getBasis();
    // The subtraction is done in double before anything is rotated. Around 10 km from the origin
    // neighbouring floats are about 1 mm apart, so rounding a transformed end point there would
    // visibly shift a short ray.
    const Vec3d relative = ToDouble(from) - ToDouble(frame.getOrigin());
    const Vec3d span = ToDouble(to) - ToDouble(from);
    LocalCast local;
    for (int i = 0; i < 3; ++i) {
        const Vec3d column{basis[0][i], basis[1][i], basis[2][i]};
        local.origin[i] = column.Dot(relative);
        local.segment[i] = column.Dot(span);
    }
    return local;
}

// A direction of the shape's frame, turned into the world's.
Vec3d Rotate(const btMatrix3x3& basis, const Vec3d& v) {
    return {ToDouble(basis[0]).Dot(v), ToDouble(basis[1]).Dot(v), ToDouble(basis[2]).Dot(v)};
}

// The exact entry of the ray from `from` (outside the shape) to `to` into a box, sphere or
// capsule placed at `frame`, with the world-space point and unit normal; false when it misses.
bool ExactRayTest(const btCollisionShape& shape, const btTransform& frame, const btVector3& from, const btVector3& to,
                  btScalar& fraction, btVector3& point, btVector3& normal) {
    const auto [origin, segment] = ToShapeFrame(frame, from, to);
    RayEntry entry;
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        // The extents the rest of the world uses too (mass, the inside test): the collider's size.
        const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        if (!BoxEntry(origin, segment, h, entry)) return false;
        break;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
        const double r = static_cast<const btSphereShape&>(shape).getRadius();
        if (!SphereEntry(origin, segment, Vec3d{}, r, entry)) return false;
        break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        if (!CapsuleEntry(origin, segment, capsule.getUpAxis(), capsule.getHalfHeight(), capsule.getRadius(), entry))
            return false;
        break;
    }
    default: return false;
    }
    fraction = static_cast<btScalar>(entry.fraction);
    // The point is taken on the world-space ray itself rather than turned back from the shape's
    // frame, which avoids another rounding.
    point = ToBt(ToDouble(from) + (ToDouble(to) - ToDouble(from)) * entry.fraction);
    // The entry normals come in different lengths, the side of a capsule for example with its
    // radius, and are made unit length here before they are turned into the world.
    normal = ToBt(Rotate(frame.getBasis(), entry.normal * (1 / std::sqrt(entry.normal.Dot(entry.normal)))));
    return true;
}

// Sweeps a sphere exactly against the triangles of a mesh near its path (Bullet's general
// convex sweep costs about a microsecond a triangle); keeps the nearest touch, in the mesh's
// frame.
struct MeshSweep final : btTriangleCallback {
    // Meshes of up to this many triangles are looked at whole: walking Bullet's tree costs
    // about as much as sweeping ten triangles.
    static constexpr std::size_t kWholeMeshTriangles = 32;

    // Prepares the box around the whole sweep: both end centres, widened by the radius on each
    // side. TestWhole uses it to skip triangles cheaply.
    MeshSweep(const LocalCast& local, btScalar r) : cast(local), radius(r) {
        const Vec3d end = cast.origin + cast.segment;
        for (int i = 0; i < 3; ++i) {
            boxMin[i] = std::min(cast.origin[i], end[i]) - radius;
            boxMax[i] = std::max(cast.origin[i], end[i]) + radius;
        }
    }

    // The triangles Bullet's tree finds near the path.
    void processTriangle(btVector3* triangle, int, int) override {
        Test(ToDouble(triangle[0]), ToDouble(triangle[1]), ToDouble(triangle[2]));
    }

    // Every triangle whose box meets the box the sphere sweeps through.
    void TestWhole(const ShapeData& mesh) {
        const std::vector<btScalar>& v = mesh.meshVertices;
        auto corner = [&](int index) {
            const std::size_t i = static_cast<std::size_t>(index) * 3;
            return Vec3d{v[i], v[i + 1], v[i + 2]};
        };
        // The indices need no range check here, since BuildShape keeps only triangles whose three
        // indices are valid.
        for (std::size_t t = 0; t + 2 < mesh.meshIndices.size(); t += 3) {
            const Vec3d a = corner(mesh.meshIndices[t]), b = corner(mesh.meshIndices[t + 1]),
                        c = corner(mesh.meshIndices[t + 2]);
            bool apart = false;
            // One axis on which the boxes lie apart is enough to skip the triangle. Boxes that
            // just touch are still tested.
            for (int i = 0; i < 3 && !apart; ++i)
                apart = std::max({a[i], b[i], c[i]}) < boxMin[i] || std::min({a[i], b[i], c[i]}) > boxMax[i];
            if (!apart) Test(a, b, c);
        }
    }

    // Keeps the earliest touch. Of two triangles touched at the same fraction, such as neighbours
    // sharing an edge, the one tested first stays.
    void Test(const Vec3d& a, const Vec3d& b, const Vec3d& c) {
        TriangleContact contact;
        if (SweepSphereTriangle(cast.origin, cast.segment, radius, a, b, c, contact) &&
            (!hit || contact.fraction < nearest.fraction)) {
            nearest = contact;
            hit = true;
        }
    }

    LocalCast cast;
    double radius = 0;
    Vec3d boxMin, boxMax;
    bool hit = false;
    // Holds a result only once hit is set.
    TriangleContact nearest;
};

// The collider a cast result stands for: the object's own, or the compound child it names.
ColliderSlot* SlotOfResult(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* shapeInfo) {
    const auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
    if (!info) return nullptr;
    // Static objects and followers name their collider directly. A body's info names none, as its
    // shape is a compound of several.
    if (info->collider) return info->collider;
    if (!info->body || !shapeInfo) return nullptr;
    // For a compound Bullet puts the index of the child shape into m_triangleIndex. It can be used
    // on children because Insert and Extract keep that list in the same order as the compound.
    const int child = shapeInfo->m_triangleIndex;
    if (child < 0 || child >= static_cast<int>(info->body->children.size())) return nullptr;
    return info->body->children[static_cast<std::size_t>(child)];
}

// One cast: its inputs and the world's hit buffers. Bullet's callbacks reach it by reference
// and call it directly (no std::function: a cast must not allocate).
struct CastQuery {
    btVector3 from, to, direction;
    // Zero means a ray; a larger value a sphere sweep. The two take different ways through Record.
    btScalar radius = 0;
    const World::CastOptions& options;
    std::vector<World::CastHit>& found;
    // Colliders that a sweep touches at its very start. Hits on them may already be in found or
    // still arrive, so Cast removes them once the sweep has ended.
    std::vector<ColliderSlot*>& startsInside;

    // A first check on the whole object. A body's layer bits are the union of its children's, so
    // SlotPasses repeats the layer test for the collider that was really hit.
    bool ObjectPasses(const btCollisionObject* o) const {
        const auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
        if (!info) return false;
        if (!(info->layerBits & static_cast<std::uint32_t>(options.layerMask))) return false;
        if (!options.hitTriggers && info->trigger) return false;
        // This also skips the ignored body's triggers and mesh followers, which are objects of
        // their own but carry the same body pointer.
        if (options.ignoreBody && info->body == options.ignoreBody) return false;
        return true;
    }

    bool SlotPasses(const ColliderSlot& slot) const {
        // The mask is made unsigned before the shift, so a mask of -1 for all layers brings in
        // zeros from the left. Layer 3 passes when bit 3 of the mask is set.
        if (!((static_cast<std::uint32_t>(options.layerMask) >> slot.layer) & 1u)) return false;
        return options.hitTriggers || !slot.trigger;
    }

    // A ray's broadphase candidate: boxes, spheres and capsules (the object's own shape or a
    // body's children) are tested exactly here. True when Bullet must test the rest.
    bool OfferToRay(const btCollisionObject* o) {
        const auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
        const btCollisionShape* shape = o->getCollisionShape();
        if (info->collider) {
            if (!HasExactRayTest(shape)) return true;
            TestExactly(*info->collider, *shape, o->getWorldTransform());
            return false;
        }
        if (!info->body || !shape->isCompound()) return true;
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        const std::vector<ColliderSlot*>& children = info->body->children;
        // The two counts are the same as long as children and compound are changed together; the
        // smaller one keeps both lookups in range.
        const int count = std::min(compound->getNumChildShapes(), static_cast<int>(children.size()));
        bool rest = false;
        for (int i = 0; i < count; ++i) {
            const btCollisionShape* child = compound->getChildShape(i);
            if (!HasExactRayTest(child)) {
                // Bullet can only be given the whole compound, so it will test the exact children
                // a second time. Record drops those repeated hits.
                rest = true;
                continue;
            }
            TestExactly(*children[static_cast<std::size_t>(i)], *child,
                        o->getWorldTransform() * compound->getChildTransform(i));
        }
        return rest;
    }

    // A sphere's broadphase candidate: triangle meshes are swept exactly here (front faces
    // only; a touch at the start rules the collider out). True when Bullet must sweep it.
    bool OfferToSweep(const btCollisionObject* o) {
        // A body's info has no collider, so compounds go to Bullet's own sweep; concave meshes
        // never sit in a compound.
        ColliderSlot* slot = static_cast<const ObjectInfo*>(o->getUserPointer())->collider;
        if (!slot || !slot->shape.triangleMesh || !slot->shape.shape) return true;
        if (!SlotPasses(*slot)) return false;
        const btTransform& frame = o->getWorldTransform();
        MeshSweep sweep(ToShapeFrame(frame, from, to), radius);
        // There are three indices to a triangle, so the limit of 32 triangles is compared as 96
        // indices.
        if (slot->shape.meshIndices.size() <= 3 * MeshSweep::kWholeMeshTriangles) {
            sweep.TestWhole(slot->shape);
        } else {
            // A little wider than the sphere, for the rounding of the path into the mesh's frame.
            const btScalar reach = radius * btScalar(1.0001) + btScalar(1e-4);
            static_cast<btBvhTriangleMeshShape*>(slot->shape.shape.get())
                ->performConvexcast(&sweep, frame.invXform(from), frame.invXform(to),
                                    btVector3(-reach, -reach, -reach), btVector3(reach, reach, reach));
        }
        if (!sweep.hit) return false;
        // Touching at the start is not a hit but rules the collider out, as it does for shapes
        // that Bullet sweeps itself.
        if (sweep.nearest.fraction <= kStartFraction) {
            startsInside.push_back(slot);
            return false;
        }
        const btMatrix3x3& basis = frame.getBasis();
        // The touch is given in the mesh's frame. The point is turned and then moved by the
        // frame's origin, the normal only turned.
        Keep(*slot, static_cast<btScalar>(sweep.nearest.fraction),
             ToBt(ToDouble(frame.getOrigin()) + Rotate(basis, sweep.nearest.point)), ToBt(Rotate(basis, sweep.nearest.normal)));
        return false;
    }

    void TestExactly(ColliderSlot& slot, const btCollisionShape& shape, const btTransform& frame) {
        // A collider the ray starts inside (or on) is skipped, as for every other shape.
        if (!SlotPasses(slot) || PointInside(slot, from)) return;
        btScalar fraction = 1;
        btVector3 point, normal;
        if (ExactRayTest(shape, frame, from, to, fraction, point, normal)) Keep(slot, fraction, point, normal);
    }

    // Takes the hits that Bullet finds by itself, with point and normal already in world space.
    void Record(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* shapeInfo, btScalar fraction,
                const btVector3& point, const btVector3& normal) {
        ColliderSlot* slot = SlotOfResult(o, shapeInfo);
        if (!slot || !SlotPasses(*slot)) return;
        // A sweep can't use PointInside, as the sphere may overlap a collider while its centre is
        // outside. A hit at the very start of the path is the sign for that.
        if (radius > 0) {
            if (fraction <= kStartFraction) {
                startsInside.push_back(slot);
                return;
            }
        } else if (HasExactRayTest(slot->shape.shape.get())) {
            return; // a compound's child that OfferToRay tested exactly
        }
        Keep(*slot, fraction, point, normal);
    }

    // One hit per collider: its nearest.
    void Keep(ColliderSlot& slot, btScalar fraction, const btVector3& point, const btVector3& normal) {
        // A collider can be hit several times, for example on several triangles. It keeps one
        // entry, which a nearer hit replaces, so found never holds the same slot twice.
        for (World::CastHit& h : found) {
            if (h.slot != &slot) continue;
            if (fraction < h.fraction) h = World::CastHit{&slot, fraction, point, normal};
            return;
        }
        found.push_back(World::CastHit{&slot, fraction, point, normal});
    }
};

// Bullet says with each hit whether its normal is in the object's frame or already in the world's;
// turning a world normal again would spoil it.
btVector3 WorldNormal(const btCollisionObject* o, const btVector3& normal, bool inWorldSpace) {
    return inWorldSpace ? normal : o->getWorldTransform().getBasis() * normal;
}

struct RayCallback final : btCollisionWorld::RayResultCallback {
    // Triangles seen from behind don't count as hit, which matches the front-face rule of the
    // sphere sweep.
    explicit RayCallback(CastQuery& q) : query(q) { m_flags = btTriangleRaycastCallback::kF_FilterBackfaces; }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // More than a filter: OfferToRay tests the exact shapes and records their hits as a side
        // effect. It returns false for objects finished that way, so Bullet leaves them alone.
        return query.ObjectPasses(o) && query.OfferToRay(o);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        query.Record(r.m_collisionObject, r.m_localShapeInfo, r.m_hitFraction, query.from.lerp(query.to, r.m_hitFraction),
                     WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace));
        return m_closestHitFraction; // keep collecting: starting inside rules a collider out later
    }
    CastQuery& query;
};

// btCollisionWorld::rayTest over objects found beforehand instead of the broadphase's walk:
// each object whose broadphase box the ray crosses, by the broadphase's own test on the same
// box, goes to the callback as Bullet's walk would hand it on (the order does not matter: a
// cast keeps each collider's nearest hit and sorts them).
void RayTestObjects(const btVector3& from, const btVector3& to, const std::vector<btCollisionObject*>& objects,
                    btCollisionWorld::RayResultCallback& callback) {
    // The direction must not be zero, as it is normalized next; Cast returns early for casts
    // without length.
    btVector3 direction = to - from;
    direction.normalize();
    btVector3 inverse;
    unsigned int signs[3];
    for (int i = 0; i < 3; ++i) {
        // Bullet's slab test multiplies by the inverse direction. A component of zero gets a huge
        // value in place of an infinite one, which could turn into NaN when multiplied by zero.
        inverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
        signs[i] = inverse[i] < btScalar(0);
    }
    // With a unit direction this is the ray's length in metres, the upper limit for the distances
    // in the box test.
    const btScalar lambdaMax = direction.dot(to - from);
    btTransform fromFrame, toFrame;
    fromFrame.setIdentity();
    fromFrame.setOrigin(from);
    toFrame.setIdentity();
    toFrame.setOrigin(to);
    for (btCollisionObject* o : objects) {
        if (callback.m_closestHitFraction == btScalar(0)) return;
        // This cast holds only because World uses a btDbvtBroadphase, whose proxies are
        // btDbvtProxy. The leaf's box is the one the tree itself would test.
        const auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
        const btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
        btScalar tmin = 1;
        if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0, lambdaMax)) continue;
        // Asked only after the box test has passed, because needsCollision already runs the exact
        // ray tests and records hits.
        if (!callback.needsCollision(o->getBroadphaseHandle())) continue;
        btCollisionWorld::rayTestSingle(fromFrame, toFrame, o, o->getCollisionShape(), o->getWorldTransform(), callback);
    }
}

struct CandidateCollector final : btBroadphaseAabbCallback {
    explicit CandidateCollector(std::vector<btCollisionObject*>& o) : out(o) {}
    bool process(const btBroadphaseProxy* proxy) override {
        // Borrowed pointers, valid only while the objects stay in the broadphase. The wheels fill
        // their list anew in each step.
        out.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<btCollisionObject*>& out;
};

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    explicit SweepCallback(CastQuery& q) : query(q) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // As with rays, asking has a side effect: OfferToSweep sweeps triangle meshes on the spot
        // and returns false for them.
        return query.ObjectPasses(o) && query.OfferToSweep(o);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Despite its name, m_hitPointLocal arrives in world space, so only the normal may need
        // turning.
        query.Record(r.m_hitCollisionObject, r.m_localShapeInfo, r.m_hitFraction, r.m_hitPointLocal,
                     WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace));
        // Returning the unchanged limit keeps Bullet from shortening the sweep after a hit, so
        // colliders farther along are reported as well.
        return m_closestHitFraction;
    }
    CastQuery& query;
};

} // namespace

// ---- Set-up --------------------------------------------------------------------------------

World& World::Get() {
    static World* world = new World(); // never freed: components may outlive static destruction
    return *world;
}

World::World() {
    m_configuration = std::make_unique<btDefaultCollisionConfiguration>();
    m_dispatcher = std::make_unique<btCollisionDispatcher>(m_configuration.get());
    m_broadphase = std::make_unique<btDbvtBroadphase>();
    m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // Bullet stores plain pointers to these parts and frees none of them; the unique_ptr members
    // own them.
    m_world = std::make_unique<DynamicsWorld>(*this, m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                              m_configuration.get());
    m_filter = std::make_unique<PairFilter>();
    // Set before anything is inserted, so that no pair is created without our rules.
    m_world->getPairCache()->setOverlapFilterCallback(m_filter.get());
    // Static colliders move rarely; those that do are updated one by one.
    m_world->setForceUpdateAllAabbs(false);
    m_world->setGravity(btVector3(0, 0, 0)); // each body gets its gravity from us
    // This pointer and the three Bullet callbacks below belong to the whole process. A second
    // World would take them over from the first.
    g_matrix = &m_matrix;
    // Room for the hits of a busy cast, so that even the first ones allocate nothing.
    m_castHits.reserve(32);
    m_castStartsInside.reserve(32);
    gContactAddedCallback = &OnContactAdded;
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    LoadSettings(Physics::SettingsPath());
    // Done last, when the settings are loaded and the callbacks are in place.
    Runtime::Get().AddSystem(this);
}

bool World::LoadSettings(const std::string& path) {
    const bool loaded = m_matrix.Load(path);
    MatrixChanged();
    return loaded;
}

void World::OnRuntimeReset() {
    // Objects are gone by now (their components took their slots with them).
    m_triggers.clear();
    // With the old pairs gone, the next run sends no exit events for objects of the last one.
    m_previousTriggers.clear();
    m_collisions.clear();
    m_previousCollisions.clear();
    m_stepped = false;
    m_gravity = btVector3(0, btScalar(-9.81), 0);
    LoadSettings(Physics::SettingsPath());
}

// ---- Slots ---------------------------------------------------------------------------------

void World::AddCollider(Collider* collider) {
    // Builds nothing yet. The slot is only queued, and the next sync creates the shape and inserts
    // it.
    auto slot = std::make_unique<ColliderSlot>();
    // Colliders and bodies draw from the same counter. GatherContacts uses both kinds of id in one
    // pair key, so they must never be equal.
    slot->id = m_nextId++;
    slot->collider = collider;
    collider->m_slot = slot.get();
    Queue(*slot);
    m_colliders.push_back(std::move(slot));
    m_dirty = true;
}

void World::RemoveCollider(Collider* collider) {
    ColliderSlot* slot = collider->m_slot;
    if (!slot) return;
    // Takes the collider out of Bullet while its shape still exists; Bullet holds plain pointers
    // to both object and shape.
    Extract(*slot);
    collider->m_slot = nullptr;
    // The queue and m_attached hold plain pointers to slots, so this one has to leave both before
    // it is erased below.
    if (slot->queued) std::erase(m_queue, slot);
    SetAttached(*slot, false);
    auto it = std::find_if(m_colliders.begin(), m_colliders.end(),
                           [slot](const std::unique_ptr<ColliderSlot>& s) { return s.get() == slot; });
    if (it != m_colliders.end()) m_colliders.erase(it);
}

// Creates the bookkeeping only; SyncBody makes the Bullet body once the object is found to be
// live.
void World::AddBody(Rigidbody* rb) {
    auto body = std::make_unique<BodySlot>();
    body->id = m_nextId++;
    body->rb = rb;
    body->info.body = body.get();
    rb->m_slot = body.get();
    m_bodies.push_back(std::move(body));
    // A new generation makes the cached owners out of date. The next sync gives every collider a
    // full look, as any collider at or below this object may now belong to the new body.
    ++m_bodyGeneration;
    m_dirty = true;
}

void World::RemoveBody(Rigidbody* rb) {
    BodySlot* body = rb->m_slot;
    if (!body) return;
    // The children go first: they hold a pointer to this body, and their shapes sit in its
    // compound. They are placed again at the next sync, which the new generation turns into a full
    // one.
    DetachChildren(*body);
    RemoveBodyFromWorld(*body);
    rb->m_slot = nullptr;
    auto it = std::find_if(m_bodies.begin(), m_bodies.end(),
                           [body](const std::unique_ptr<BodySlot>& b) { return b.get() == body; });
    if (it != m_bodies.end()) m_bodies.erase(it);
    ++m_bodyGeneration;
    m_dirty = true;
}

void World::DetachChildren(BodySlot& body) {
    // Extract changes the body's child list but not m_colliders, so this loop can go on. Followers
    // and wheels have an owner too and are released along with the children.
    for (const auto& slot : m_colliders)
        if (slot->owner == &body) Extract(*slot);
}

void World::Queue(ColliderSlot& slot) {
    // The flag keeps a slot in the queue once, however many changes are reported before the next
    // sync.
    if (slot.queued) return;
    slot.queued = true;
    m_queue.push_back(&slot);
}

void World::ColliderChanged(Collider* collider) {
    if (collider->m_slot) Queue(*collider->m_slot);
    m_dirty = true;
}

void World::ColliderToggled(Collider* collider) {
    if (collider->m_slot) Queue(*collider->m_slot);
}

// Keeps m_attached sorted by id, the order in which colliders were created. With ids 2, 5 and 9
// present, 7 goes in before 9. The early return rules out a second entry for the same slot.
void World::SetAttached(ColliderSlot& slot, bool attached) {
    if (slot.attached == attached) return;
    slot.attached = attached;
    const auto byId = [](const ColliderSlot* a, const ColliderSlot* b) { return a->id < b->id; };
    if (attached)
        m_attached.insert(std::lower_bound(m_attached.begin(), m_attached.end(), &slot, byId), &slot);
    else
        std::erase(m_attached, &slot);
}

void World::EnsureSeen(Collider* collider) {
    ColliderSlot* slot = collider->m_slot;
    if (!slot || slot->seen || !collider->GetGameObject()) return;
    // Set before the call, so that a FitToObject which leads back here doesn't start over.
    // EvaluateCollider shares the flag, so a collider is fitted at most once.
    slot->seen = true;
    collider->FitToObject();
}

void World::EnsureMass(Rigidbody* rb) {
    // Waiting collider changes come first, since they can add, remove or resize the children whose
    // volumes make up the mass.
    FlushPending();
    if (rb->m_slot && rb->m_slot->massDirty) ComputeMass(*rb->m_slot);
}

// ---- Sync ----------------------------------------------------------------------------------

void World::SyncAll() {
    // The order matters: colliders look for their owner among the live bodies and take its scale
    // into their pose, so both have to be current before any collider is looked at.
    SyncBodyPoses();
    QueueWatchedChanges();
    if (m_refilterAll || m_bodyGeneration != m_syncedGeneration) {
        // Owners or filtering may have changed anywhere: every collider gets a full look.
        m_syncedGeneration = m_bodyGeneration;
        // All colliders are about to get a full look, so the queue is emptied and its flags reset;
        // a flag left set would keep later changes of that slot from being queued.
        for (ColliderSlot* slot : m_queue) slot->queued = false;
        m_queue.clear();
        // By index: fitting a collider may not add or remove others, but stay safe.
        for (std::size_t i = 0; i < m_colliders.size(); ++i) SyncCollider(*m_colliders[i], true);
    } else {
        CollectSyncList();
        for (ColliderSlot* slot : m_syncList) {
            const bool full = slot->queued;
            // Cleared before the look, so that a change reported while it runs puts the slot into
            // the queue again for the next sync.
            slot->queued = false;
            SyncCollider(*slot, full);
        }
    }
    // Bodies follow their colliders, because mass, centre and filter bits come from the children
    // inserted just before.
    for (std::size_t i = 0; i < m_bodies.size(); ++i) SyncBody(*m_bodies[i]);
    m_refilterAll = false;
    m_dirty = false;
}

void World::QueueWatchedChanges() {
    // Fills a member buffer with the watched transforms that have changed, so that unchanged
    // static colliders cost nothing in a sync.
    Transform::TakeWatchedChanges(m_changedTransforms);
    for (Transform* changed : m_changedTransforms) {
        // The colliders that still hang from it watch it again after their look.
        changed->Unwatch();
        // Walks the whole subtree with its own stack: moving a parent moves every collider below
        // it, whether or not that collider's own transform was written.
        m_walk.clear();
        m_walk.push_back(changed);
        while (!m_walk.empty()) {
            const Transform* t = m_walk.back();
            m_walk.pop_back();
            for (const auto& component : t->GetGameObject()->Components())
                if (auto* c = ClassCast<Collider>(component.get()); c && c->m_slot) Queue(*c->m_slot);
            for (const Transform* child : t->Children()) m_walk.push_back(child);
        }
    }
}

void World::CollectSyncList() {
    // In creation order, as a sync of everything would go: the order of inserts decides the
    // order of a body's children and of Bullet's pairs.
    m_syncList.clear();
    m_syncList.insert(m_syncList.end(), m_queue.begin(), m_queue.end());
    m_queue.clear();
    // The usual step with no queued changes: m_attached is already in creation order, so no sort
    // is needed.
    if (m_syncList.empty()) {
        m_syncList.insert(m_syncList.end(), m_attached.begin(), m_attached.end());
        return;
    }
    // Queued slots are in the list already. Skipping them keeps a slot that is both queued and
    // attached from being synced twice.
    for (ColliderSlot* slot : m_attached)
        if (!slot->queued) m_syncList.push_back(slot);
    std::sort(m_syncList.begin(), m_syncList.end(), [](const ColliderSlot* a, const ColliderSlot* b) { return a->id < b->id; });
}

// Finds out which bodies take part and where their objects stand now. It moves nothing in Bullet;
// SyncBody compares the pose read here with the one written last.
void World::SyncBodyPoses() {
    for (std::size_t i = 0; i < m_bodies.size(); ++i) {
        BodySlot& body = *m_bodies[i];
        GameObject* go = body.rb->GetGameObject();
        bool live = go && go->ActiveInHierarchy();
        // One body per object: a second one on the same object stays out of the world.
        for (std::size_t j = 0; live && j < i; ++j) {
            // Bodies are kept in the order in which they were added, so the earliest one on an
            // object is simulated and later ones stay out until it is removed.
            if (m_bodies[j]->rb->GetGameObject() != go) continue;
            live = false;
            if (!body.warnedDuplicate)
                Log::Warning("\"" + go->GetName() + "\" has more than one Rigidbody; only the first one is simulated.",
                             body.rb);
            body.warnedDuplicate = true;
        }
        // A body that appears, disappears or changes its object can change the owner of any
        // collider below it, hence the new generation.
        if (live != body.live || go != body.object) {
            body.live = live;
            body.object = go;
            body.hasPose = false;
            ++m_bodyGeneration;
        }
        if (!live) continue;
        // A body at rest keeps its pose without the pose arithmetic.
        const Transform* t = go->GetTransform();
        // Reads the pose anew only if a transform between the object and the root has changed
        // since the stamp was taken.
        if (!body.hasPose || !Transform::ChainUnchangedSince(t, body.poseStamp)) body.objectPose = RelativePose(t, nullptr);
        body.hasPose = true;
        body.poseStamp = Transform::LatestChangeStamp();
    }
}

// The nearest live body at or above the object wins, so a body nested in another keeps its own
// colliders. Each level looks through all bodies, which is why EvaluateCollider caches the result.
BodySlot* World::FindOwner(const Transform* t) const {
    for (const Transform* n = t; n; n = n->GetParent())
        for (const auto& b : m_bodies)
            if (b->live && b->object && b->object->GetTransform() == n) return b.get();
    return nullptr;
}

// Gives a collider either the short check or the full look, then notes what the next short check
// compares with and how later changes will be noticed.
void World::SyncCollider(ColliderSlot& slot, bool full) {
    if (!full && AttachedUnchanged(slot)) {
        // Only a follower moves with its body in the world; children and wheels sit still in it.
        if (slot.mode == SlotMode::Follower) {
            const Pose world = RelativePose(slot.collider->GetTransform(), nullptr);
            if (!SamePose(world, slot.pose)) {
                slot.pose = world;
                // The object carries the shape's offset in its transform, and Bullet isn't set to
                // refresh all boxes, so the box has to be updated along with the move.
                slot.object->setWorldTransform(ToBt(world) * ShapeOffset(slot));
                m_world->updateSingleAabb(slot.object.get());
            }
        }
        return;
    }
    EvaluateCollider(slot);

    Collider* c = slot.collider;
    GameObject* go = c->GetGameObject();
    const bool live = go && c->IsEnabled() && go->ActiveInHierarchy();
    // EvaluateCollider returns before it renews the owner when the collider is off. The cached
    // pointer may then be from an older set of bodies, so it is used only if the generation
    // matches.
    BodySlot* owner = live && slot.chainGeneration == m_bodyGeneration ? slot.cachedOwner : nullptr;
    slot.syncedStamp = Transform::LatestChangeStamp();
    slot.syncedLive = live;
    slot.syncedLayer = go ? go->GetLayer() : 0;
    if (owner) {
        slot.syncedKinematic = owner->rb->IsKinematic();
        slot.syncedOwnerScale = owner->objectPose.scale;
    }
    // Colliders below a body are checked in each sync through this list. The others rely on
    // watched transforms.
    SetAttached(slot, owner != nullptr);
    if (owner || !go) return;
    // Out of the world only its own object's activity can bring it in; in the world as a
    // static collider, any transform above it moves it.
    Transform* t = go->GetTransform();
    if (!live) t->Watch();
    for (; live && t; t = t->GetParent()) t->Watch();
}

// Tells whether a collider below a body can skip the full look. The body's own transform is left
// out on purpose: when the body moves, the collider's place within it stays the same.
bool World::AttachedUnchanged(const ColliderSlot& slot) const {
    const BodySlot* owner = slot.cachedOwner;
    const Collider* c = slot.collider;
    const GameObject* go = c->GetGameObject();
    // The cached owner can be followed here because SyncAll turns to the full look whenever the
    // set of bodies has changed.
    if (!slot.attached || !owner || !go) return false;
    const bool live = c->IsEnabled() && go->ActiveInHierarchy();
    if (live != slot.syncedLive || go->GetLayer() != slot.syncedLayer || owner->rb->IsKinematic() != slot.syncedKinematic ||
        !SameVector(owner->objectPose.scale, slot.syncedOwnerScale))
        return false;
    const Transform* top = owner->object->GetTransform();
    // Reaching the top without meeting the body's transform means that the collider no longer
    // hangs below it, which counts as a change.
    for (const Transform* n = go->GetTransform(); n != top; n = n->GetParent())
        if (!n || n->ChangeStamp() > slot.syncedStamp) return false;
    return true;
}

// The full look at one collider: reads its activity and geometry, finds its world pose and owner,
// and chooses a mode. It then either takes the slot out, rebuilds and inserts it, or just moves
// what is there.
void World::EvaluateCollider(ColliderSlot& slot) {
    Collider* c = slot.collider;
    GameObject* go = c->GetGameObject();
    if (!go) return;
    if (!slot.seen) {
        slot.seen = true;
        c->FitToObject();
    }
    if (!c->IsEnabled() || !go->ActiveInHierarchy()) {
        // The slot keeps its shape when it leaves the world, so a collider that is switched on
        // again unchanged is inserted without a rebuild.
        if (slot.mode != SlotMode::Out) Extract(slot);
        return;
    }
    ColliderGeometry geometry;
    c->FillGeometry(geometry);
    if (geometry.kind == GeometryKind::Wheel) slot.wheel = static_cast<WheelCollider*>(c);
    if (geometry.kind == GeometryKind::Mesh && geometry.meshLost && slot.shape.shape &&
        slot.geometry.kind == GeometryKind::Mesh && slot.geometry.meshRevision == geometry.meshRevision) {
        // The mesh was freed after the shape was built from it; the shape is a copy and stays.
        slot.geometry.mesh = nullptr;
        slot.geometry.meshLost = true;
        // Only the convex flag still follows the component; the rest comes from the geometry the
        // shape was built from, so the comparison below finds no change. If the flag itself
        // differs, the shape counts as stale and BuildShape is left without a mesh.
        const bool convex = geometry.convex;
        geometry = slot.geometry;
        geometry.convex = convex;
    }

    // One walk up the hierarchy gives the world pose, the pose below the owner we had, and
    // a fingerprint of the chain of parents: while the chain and the set of bodies stay the
    // same, so does the owner.
    const Transform* t = go->GetTransform();
    const bool cacheValid = slot.chainGeneration == m_bodyGeneration;
    if (!cacheValid) slot.cachedOwner = nullptr; // it may be a body that is gone
    const Transform* ownerTransform = slot.cachedOwner ? slot.cachedOwner->object->GetTransform() : nullptr;
    Pose world, below;
    bool reachedOwner = false;
    // The value depends on the address of each transform on the way up and on their order, so
    // reparenting at any level changes it.
    std::uint64_t chain = 0xcbf29ce484222325ull;
    for (const Transform* n = t; n; n = n->GetParent()) {
        // Taken before this transform is applied, so below is the pose in the owner's frame
        // without the owner's own position, rotation or scale.
        if (n == ownerTransform) {
            below = world;
            reachedOwner = true;
        }
        // The same arithmetic as in RelativePose. SyncCollider compares that function's result
        // exactly with the pose stored here, so the two have to stay alike.
        world.position = n->LocalRotation() * Vector3::Scale(n->LocalScale(), world.position) + n->LocalPosition();
        world.rotation = n->LocalRotation() * world.rotation;
        world.scale = Vector3::Scale(n->LocalScale(), world.scale);
        chain = (chain ^ static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(n))) * 0x100000001b3ull;
    }
    if (!cacheValid || chain != slot.chain) {
        slot.chain = chain;
        slot.chainGeneration = m_bodyGeneration;
        BodySlot* found = FindOwner(t);
        // If the owner is still the same, the walk above has already produced below. Only a new
        // owner needs a second walk.
        if (found != slot.cachedOwner) {
            slot.cachedOwner = found;
            reachedOwner = found != nullptr;
            if (found) below = RelativePose(t, found->object->GetTransform());
        }
    }
    BodySlot* owner = slot.cachedOwner;
    // Comes after the owner lookup, so that SyncCollider finds a current owner even for a collider
    // without geometry and keeps checking it.
    if (geometry.kind == GeometryKind::None) {
        if (slot.mode != SlotMode::Out) Extract(slot);
        return;
    }

    Pose pose = world;
    if (owner && reachedOwner) {
        // A Bullet body has no scale, so the owner's is multiplied into the child. Below an owner
        // of scale 2, a child at x = 1 sits at x = 2 in the body and is built twice as large.
        pose.position = Vector3::Scale(owner->objectPose.scale, below.position);
        pose.rotation = below.rotation;
        pose.scale = Vector3::Scale(owner->objectPose.scale, below.scale);
    }

    const bool trigger = c->IsTrigger() && geometry.kind != GeometryKind::Wheel;
    const int layer = go->GetLayer();
    // Without a body a collider is static. With one it joins the body's compound, except for
    // triggers and for concave meshes on kinematic bodies, which become objects of their own that
    // follow it.
    SlotMode mode = SlotMode::Static;
    bool forceConvex = false;
    if (geometry.kind == GeometryKind::Wheel) {
        // A wheel has no shape and acts only through its body, so without a body it stays out.
        mode = owner ? SlotMode::Wheel : SlotMode::Out;
    } else if (owner) {
        mode = SlotMode::Child;
        if (trigger) {
            // The flag that turns off contact response belongs to a whole Bullet object. Inside
            // the compound a trigger couldn't differ from its solid siblings, and it would add to
            // the mass.
            mode = SlotMode::Follower;
        } else if (geometry.kind == GeometryKind::Mesh && !geometry.convex) {
            if (owner->rb->IsKinematic()) {
                mode = SlotMode::Follower;
            } else {
                forceConvex = true;
                if (!slot.warnedConvex) {
                    slot.warnedConvex = true;
                    Log::Warning("MeshCollider on \"" + go->GetName() +
                                     "\": a non-kinematic body needs a convex mesh; its convex hull is used.",
                                 c);
                }
            }
        }
    }
    // Followers and static colliders are placed in the world; children and wheels relative
    // to their body.
    const Pose& worldPose = world;

    const bool shapeStale = geometry.kind != GeometryKind::Wheel &&
                            (!slot.shape.shape || !(geometry == slot.geometry) ||
                             !SameVector(pose.scale, slot.builtScale) || forceConvex != slot.forcedConvex);
    // A change of mode or owner needs a different Bullet object, and a change of layer or trigger
    // needs its pairs filtered again. Everything else can be handled by moving what is there.
    const bool reinsert = shapeStale || mode != slot.mode || owner != slot.owner || trigger != slot.trigger ||
                          layer != slot.layer || m_refilterAll;
    if (reinsert) {
        // Has to happen before BuildShape, which frees the old shape that the Bullet object still
        // points to.
        if (slot.mode != SlotMode::Out) Extract(slot);
        // A shape that could not be built is not tried again until something changes.
        const bool failedBefore = !slot.shape.shape && slot.warnedNoShape && geometry == slot.geometry &&
                                  SameVector(pose.scale, slot.builtScale) && forceConvex == slot.forcedConvex;
        slot.trigger = trigger;
        slot.layer = layer;
        if (mode == SlotMode::Out) {
            slot.geometry = geometry;
            return;
        }
        if (shapeStale) {
            if (failedBefore) return;
            // Recorded before the build, so that a failure is remembered with its inputs as well
            // and isn't tried again in each sync.
            slot.geometry = geometry;
            slot.builtScale = pose.scale;
            slot.forcedConvex = forceConvex;
            if (!BuildShape(slot, pose, forceConvex)) return;
        }
        slot.mode = mode;
        slot.owner = owner;
        slot.pose = mode == SlotMode::Follower || mode == SlotMode::Static ? worldPose : pose;
        Insert(slot);
        return;
    }

    switch (slot.mode) {
    case SlotMode::Static:
    case SlotMode::Follower:
        if (!SamePose(worldPose, slot.pose)) {
            slot.pose = worldPose;
            slot.object->setWorldTransform(ToBt(worldPose) * ShapeOffset(slot));
            m_world->updateSingleAabb(slot.object.get());
        }
        break;
    case SlotMode::Child:
        if (!SamePose(pose, slot.pose)) {
            slot.pose = pose;
            // A child that moves within its body shifts the centre of mass. ComputeMass also puts
            // the child at its new place in the compound, so nothing is moved here.
            owner->massDirty = true;
        }
        break;
    case SlotMode::Wheel: slot.pose = pose; break;
    case SlotMode::Out: break;
    }
}

// Builds the shape with the pose's scale worked in and moves it into the slot only when complete.
// A failed build leaves the slot without a shape and warns once, until a later build succeeds.
bool World::BuildShape(ColliderSlot& slot, const Pose& pose, bool forceConvex) {
    const ColliderGeometry& g = slot.geometry;
    // Sizes use the scale without its sign; offsets and mesh points use it with the sign, so a
    // mirrored object keeps its collider on the right side.
    const Vector3 s = Abs(pose.scale);
    ShapeData data;
    const Object* context = slot.collider;
    auto fail = [&](const std::string& why) {
        if (!slot.warnedNoShape) Log::Warning(slot.collider->GetClass().Name() + " on \"" + slot.collider->GetName() + "\": " + why, context);
        slot.warnedNoShape = true;
        slot.shape = ShapeData();
        return false;
    };
    switch (g.kind) {
    case GeometryKind::Box: {
        btVector3 h = ToBt(Abs(Vector3::Scale(g.size, s))) * btScalar(0.5);
        // A flat box is raised to the smallest extent: size (2, 1, 0) gives half extents of 1, 0.5
        // and 0.0001.
        h.setMax(btVector3(kMinExtent, kMinExtent, kMinExtent));
        auto box = std::make_unique<btBoxShape>(h);
        // Bullet takes the margin from the inside of a box, so it must stay below the thinnest
        // half extent. A half extent of 0.02 gives a margin of 0.01 where 0.04 would exceed the
        // box; the outer size stays the same.
        box->setMargin(btMin(btScalar(0.04), btScalar(0.5) * h[h.minAxis()]));
        data.offset = ToBt(Vector3::Scale(g.center, pose.scale));
        data.mass = BoxMass(h, data.offset);
        data.shape = std::move(box);
        break;
    }
    case GeometryKind::Sphere: {
        // A sphere can't be stretched, so the largest axis of the scale counts: radius 0.5 with
        // scale (1, 2, 3) gives 1.5.
        const btScalar r = btMax(kMinExtent, std::fabs(g.radius) * std::max({s.x, s.y, s.z}));
        data.offset = ToBt(Vector3::Scale(g.center, pose.scale));
        data.mass = SphereMass(r, data.offset);
        data.shape = std::make_unique<btSphereShape>(r);
        break;
    }
    case GeometryKind::Capsule: {
        const int axis = std::clamp(g.direction, 0, 2);
        // The radius follows the larger of the two scale axes across the capsule, while its height
        // follows the one along it.
        const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        const btScalar r = btMax(kMinExtent, std::fabs(g.radius) * across);
        const btScalar total = std::fabs(g.height) * s[axis];
        // The height includes the caps, whereas Bullet wants the distance between their centres.
        // Height 2 with radius 0.5 leaves 1; a height below the diameter leaves 0, which is a
        // sphere.
        const btScalar cylinder = btMax(btScalar(0), total - 2 * r);
        data.offset = ToBt(Vector3::Scale(g.center, pose.scale));
        data.mass = CapsuleMass(r, cylinder, axis, data.offset);
        if (axis == 0)
            data.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 1)
            data.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        else
            data.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        break;
    }
    case GeometryKind::Mesh: {
        const Mesh* mesh = g.mesh;
        if (!mesh) return fail("no mesh; the collider has no shape.");
        const Vector3 scale = pose.scale;
        // One or three negative axes mirror the mesh. Two of them amount to a half turn and keep
        // the winding.
        const bool mirrored = scale.x * scale.y * scale.z < 0;
        std::vector<btVector3> points;
        points.reserve(mesh->vertices.size());
        for (const Vector3& v : mesh->vertices) points.push_back(ToBt(Vector3::Scale(v, scale)));
        const std::size_t count = points.size();
        // One or two indices left over at the end form no triangle and are reported like a bad
        // one.
        bool skipped = mesh->triangles.size() % 3 != 0;
        std::vector<int> triangles;
        triangles.reserve(mesh->triangles.size());
        for (std::size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
            int a = mesh->triangles[t], b = mesh->triangles[t + 1], c = mesh->triangles[t + 2];
            // Checks the index before it is used to look up the vertex, so a bad index never reads
            // outside the array.
            auto valid = [&](int i) {
                return i >= 0 && static_cast<std::size_t>(i) < count && Finite(mesh->vertices[static_cast<std::size_t>(i)]);
            };
            if (!valid(a) || !valid(b) || !valid(c)) {
                skipped = true;
                continue;
            }
            if (mirrored) std::swap(b, c); // a mirroring scale turns the winding round
            triangles.insert(triangles.end(), {a, b, c});
        }
        if (skipped)
            Log::Warning("MeshCollider on \"" + slot.collider->GetName() +
                             "\": triangles with a bad vertex index or position were skipped.",
                         context);
        if (g.convex || forceConvex) {
            std::vector<btScalar> coords;
            coords.reserve(count * 3);
            // The hull is made of all finite vertices, including those that no triangle uses.
            for (std::size_t i = 0; i < count; ++i) {
                if (!Finite(mesh->vertices[i])) continue;
                coords.insert(coords.end(), {points[i].x(), points[i].y(), points[i].z()});
            }
            btConvexHullComputer hull;
            // There are three numbers to a point, so 9 stands for at least three finite points.
            if (coords.size() < 9 ||
                hull.compute(coords.data(), static_cast<int>(3 * sizeof(btScalar)), static_cast<int>(coords.size() / 3),
                             0, 0) < 0 ||
                hull.vertices.size() == 0)
                return fail("the mesh has no volume to make a convex hull of; the collider has no shape.");
            std::vector<btVector3> hullPoints(hull.vertices.size());
            btVector3 centroid(0, 0, 0);
            for (int i = 0; i < hull.vertices.size(); ++i) {
                hullPoints[static_cast<std::size_t>(i)] = hull.vertices[i];
                centroid += hull.vertices[i];
            }
            // The mean of the corners always lies within a convex hull, which is all the face
            // planes need. It is not the centre of mass, which PolyhedronMass works out.
            centroid /= btScalar(hull.vertices.size());
            std::vector<int> faces;
            for (int f = 0; f < hull.faces.size(); ++f) {
                // Each face is given by one of its edges; following the next edge of the face
                // leads round its corners and back to the first.
                const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
                std::vector<int> loop;
                const btConvexHullComputer::Edge* e = first;
                // A face can't have more corners than the hull has, so the size limit ends the
                // walk even if the edges never lead back to the start.
                do {
                    loop.push_back(e->getSourceVertex());
                    e = e->getNextEdgeOfFace();
                } while (e != first && loop.size() <= static_cast<std::size_t>(hull.vertices.size()));
                if (loop.size() < 3) continue;
                // Newell's normal, turned to face away from the hull's centre.
                btVector3 n(0, 0, 0);
                // Adding up all edges of the loop gives a usable normal even when some corners lie
                // on one line, where a cross product of three corners could vanish.
                for (std::size_t i = 0; i < loop.size(); ++i) {
                    const btVector3& p = hullPoints[static_cast<std::size_t>(loop[i])];
                    const btVector3& q = hullPoints[static_cast<std::size_t>(loop[(i + 1) % loop.size()])];
                    n += btVector3((p.y() - q.y()) * (p.z() + q.z()), (p.z() - q.z()) * (p.x() + q.x()),
                                   (p.x() - q.x()) * (p.y() + q.y()));
                }
                // A face without area has no direction and gets no plane; its neighbours still
                // bound the hull.
                if (n.length2() > btScalar(1e-20)) {
                    n.normalize();
                    const btVector3& p0 = hullPoints[static_cast<std::size_t>(loop[0])];
                    btScalar d = -n.dot(p0);
                    // A positive value means that the plane faces inward. With n = (-1, 0, 0) and
                    // d = 1 a centroid at 0 gives 1, so the plane becomes (1, 0, 0) with d = -1,
                    // and an inner point at x = 0.5 then gives -0.5.
                    if (n.dot(centroid) + d > 0) {
                        n = -n;
                        d = -d;
                    }
                    data.planes.emplace_back(n.x(), n.y(), n.z(), d);
                }
                // Splits the face into a fan from its first corner: four corners give the
                // triangles 0, 1, 2 and 0, 2, 3.
                for (std::size_t i = 1; i + 1 < loop.size(); ++i) faces.insert(faces.end(), {loop[0], loop[i], loop[i + 1]});
            }
            data.mass = PolyhedronMass(hullPoints, faces);
            // Bullet copies the points here, so hullPoints may go out of scope. The stride is
            // needed because a btVector3 is padded to four numbers.
            auto shape = std::make_unique<btConvexHullShape>(&hullPoints[0].x(), static_cast<int>(hullPoints.size()),
                                                              static_cast<int>(sizeof(btVector3)));
            shape->setMargin(kHullMargin);
            // The hull caches its box with the margin included, so it has to be worked out again
            // after the margin was changed.
            shape->recalcLocalAabb();
            data.shape = std::move(shape);
        } else {
            if (triangles.empty()) return fail("the mesh has no usable triangles; the collider has no shape.");
            data.meshVertices.reserve(count * 3);
            // Points with bad positions are copied too, because leaving them out would shift the
            // indices of the others. No kept triangle refers to them.
            for (const btVector3& p : points) data.meshVertices.insert(data.meshVertices.end(), {p.x(), p.y(), p.z()});
            data.meshIndices = std::move(triangles);
            // Bullet doesn't copy these arrays but points into the two vectors of data. They must
            // not grow afterwards; moving data into the slot is fine, as a moved vector keeps its
            // memory.
            data.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(data.meshIndices.size() / 3), data.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(count), data.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
            data.shape = std::make_unique<btBvhTriangleMeshShape>(data.meshInterface.get(), true, true);
            data.triangleMesh = true;
        }
        break;
    }
    case GeometryKind::Wheel:
    case GeometryKind::None: return false;
    }
    // The slot is held through a unique_ptr and never changes its address, so this pointer stays
    // good for as long as the shape exists.
    data.shape->setUserPointer(&slot);
    slot.shape = std::move(data);
    slot.warnedNoShape = false;
    return true;
}

// Fills the filter data of a collider that is a Bullet object of its own. The owner is set for
// followers, which PairAllowed needs to keep them from meeting their own body.
void World::UpdateObjectInfo(ColliderSlot& slot) {
    slot.info.collider = &slot;
    slot.info.body = slot.owner;
    slot.info.layerBits = 1u << slot.layer;
    slot.info.collidesWith = m_matrix.Row(slot.layer);
    slot.info.trigger = slot.trigger;
    slot.info.dynamic = false;
}

void World::UpdateBodyInfo(BodySlot& body) {
    std::uint32_t bits = 0, with = 0;
    for (const ColliderSlot* child : body.children) {
        bits |= 1u << child->layer;
        with |= m_matrix.Row(child->layer);
    }
    const bool dynamic = !body.rb->IsKinematic();
    // Does something only when the result differs, because leaving the world throws away the
    // body's pairs and their cached contacts.
    if (bits != body.info.layerBits || with != body.info.collidesWith || dynamic != body.info.dynamic) {
        body.info.layerBits = bits;
        body.info.collidesWith = with;
        body.info.dynamic = dynamic;
        if (body.inWorld) RemoveBodyFromWorld(body); // re-added with fresh pair filtering
    }
}

// Puts a slot into Bullet by its mode. The caller has already set mode, owner, pose and shape and
// has taken out what was there before.
void World::Insert(ColliderSlot& slot) {
    switch (slot.mode) {
    case SlotMode::Static:
    case SlotMode::Follower: {
        UpdateObjectInfo(slot);
        slot.object = std::make_unique<btCollisionObject>();
        btCollisionObject* o = slot.object.get();
        o->setCollisionShape(slot.shape.shape.get());
        o->setUserPointer(&slot.info);
        int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        // A trigger still produces contact points for GatherContacts, but the solver doesn't push
        // anything with them.
        if (slot.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        flags |= slot.mode == SlotMode::Static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
        o->setCollisionFlags(flags);
        // Static objects sleep (a sleeping side alone wakes nothing); the ones that move are
        // updated one by one.
        o->setActivationState(slot.mode == SlotMode::Follower ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        const btTransform t = ToBt(slot.pose) * ShapeOffset(slot);
        o->setWorldTransform(t);
        o->setInterpolationWorldTransform(t);
        if (slot.mode == SlotMode::Follower) {
            // The group and mask let everything through, as PairFilter alone decides on pairs.
            m_world->addCollisionObject(o, -1, -1);
        } else {
            // Into the broadphase alone, with the box Bullet's own insert would give it.
            btVector3 min, max;
            o->getCollisionShape()->getAabb(t, min, max);
            // The object isn't in the world's object array, so the loops that run over that array
            // in each step don't visit it. Queries and pairs find it through the broadphase.
            o->setBroadphaseHandle(m_broadphase->createProxy(min, max, o->getCollisionShape()->getShapeType(), o, -1, -1,
                                                             m_dispatcher.get()));
            o->setIslandTag(-1); // what Bullet's island pass gives static objects
            o->setCompanionId(-2);
            ++m_staticInserts;
            m_stepsSinceStaticInsert = 0;
        }
        break;
    }
    case SlotMode::Child: {
        BodySlot& body = *slot.owner;
        // Colliders are synced before bodies, so the first child may arrive before SyncBody has
        // created the Bullet body.
        if (!body.compound) CreateRigidBody(body);
        slot.info = ObjectInfo{&slot, &body, 1u << slot.layer, m_matrix.Row(slot.layer), false, false};
        slot.childIndex = static_cast<int>(body.children.size());
        body.children.push_back(&slot);
        // Only a first placement, without the child's pose or the centre of mass. ComputeMass,
        // which massDirty brings about, sets the final transform.
        body.compound->addChildShape(ShapeOffset(slot), slot.shape.shape.get());
        body.massDirty = true;
        UpdateBodyInfo(body);
        break;
    }
    case SlotMode::Wheel:
    case SlotMode::Out: break;
    }
}

// Undoes Insert for whichever mode the slot is in. The shape stays with the slot, so that it can
// be inserted again without a rebuild.
void World::Extract(ColliderSlot& slot) {
    switch (slot.mode) {
    case SlotMode::Static:
        if (btCollisionObject* o = slot.object.get(); o && o->getBroadphaseHandle()) {
            // Undoes the insert into the broadphase alone. The pairs go first, along with their
            // cached contacts, because they refer to the proxy that is destroyed next.
            m_broadphase->getOverlappingPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), m_dispatcher.get());
            m_broadphase->destroyProxy(o->getBroadphaseHandle(), m_dispatcher.get());
            o->setBroadphaseHandle(nullptr);
        }
        slot.object.reset();
        break;
    case SlotMode::Follower:
        if (slot.object) m_world->removeCollisionObject(slot.object.get());
        slot.object.reset();
        break;
    case SlotMode::Child: {
        BodySlot& body = *slot.owner;
        const int i = slot.childIndex;
        if (i >= 0 && i < static_cast<int>(body.children.size()) && body.children[static_cast<std::size_t>(i)] == &slot) {
            // Bullet moves the last child into the gap; mirror that.
            body.compound->removeChildShapeByIndex(i);
            ColliderSlot* last = body.children.back();
            // Removing A from A, B, C leaves C, B, with C now at index 0. If the removed child is
            // itself the last one, this writes it onto itself and the reset below clears its
            // index.
            body.children[static_cast<std::size_t>(i)] = last;
            last->childIndex = i;
            body.children.pop_back();
        }
        body.massDirty = true;
        UpdateBodyInfo(body);
        break;
    }
    case SlotMode::Wheel:
    case SlotMode::Out: break;
    }
    slot.mode = SlotMode::Out;
    slot.owner = nullptr;
    slot.childIndex = -1;
    m_dirty = true;
}

void World::CreateRigidBody(BodySlot& body) {
    body.compound = std::make_unique<btCompoundShape>(true, 4);
    // Mass and moments are provisional until ComputeMass runs. There is no motion state: WriteBack
    // reads the body's transform directly.
    btRigidBody::btRigidBodyConstructionInfo info(body.rb->m_mass, nullptr, body.compound.get(), body.moments);
    // Bullet's own damping stays off because BeforeIntegrate applies the drag.
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    body.body = std::make_unique<btRigidBody>(info);
    btRigidBody* b = body.body.get();
    b->setUserPointer(&body.info);
    b->setFlags(BT_DISABLE_WORLD_GRAVITY); // also leaves out the gyroscopic term
    b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    // Starts as a simulated body whatever the component says. SyncBody notices the difference and
    // switches it over.
    body.builtKinematic = false;
    body.info.dynamic = !body.rb->IsKinematic();
    // truePose is the simulated pose, written the one the hierarchy showed after our last write,
    // and stepStart the one before the latest step. All begin at the object's pose, so the first
    // sync sees no teleport.
    body.truePose = body.objectPose;
    body.written = body.objectPose;
    body.hasWritten = true;
    body.stepStart = body.objectPose;
    const btTransform t = ToBt(body.objectPose) * body.com;
    b->setCenterOfMassTransform(t);
    b->setInterpolationWorldTransform(t);
    b->setLinearVelocity(ToBt(body.rb->m_velocity));
    b->setAngularVelocity(ToBt(body.rb->m_angularVelocity));
    body.massDirty = true;
}

void World::AddBodyToWorld(BodySlot& body) {
    if (body.inWorld || !body.body) return;
    m_world->addRigidBody(body.body.get(), -1, -1);
    body.inWorld = true;
}

void World::RemoveBodyFromWorld(BodySlot& body) {
    if (!body.inWorld) return;
    m_world->removeRigidBody(body.body.get());
    body.inWorld = false;
}

// Works out mass shares, centre of mass and inertia from the children, then moves the compound's
// children and the Bullet body into the frame at that centre. The object itself stays where it is.
void World::ComputeMass(BodySlot& body) {
    Rigidbody* rb = body.rb;
    const btScalar mass = rb->m_mass;
    btScalar totalVolume = 0;
    for (const ColliderSlot* child : body.children) totalVolume += child->shape.mass.volume;
    const std::size_t n = body.children.size();

    // A child's share goes by its volume: 10 kg over volumes of 1 and 3 gives 2.5 and 7.5. If no
    // child has a volume, all get the same. It is only called for a child, so n isn't zero.
    auto share = [&](const ColliderSlot* child) {
        return totalVolume > 0 ? mass * child->shape.mass.volume / totalVolume : mass / btScalar(n);
    };
    btVector3 weighted(0, 0, 0);
    for (const ColliderSlot* child : body.children) {
        const btMatrix3x3 basis(ToBt(child->pose.rotation).normalized());
        weighted += (basis * child->shape.mass.centroid + ToBt(child->pose.position)) * share(child);
    }
    // Kept up to date even when a centre was set by hand, in which case only the next line
    // differs.
    body.autoCenter = n > 0 && mass > 0 ? weighted / mass : btVector3(0, 0, 0);
    const btVector3 center = rb->m_centerOfMassSet ? ToBt(rb->m_centerOfMass) : body.autoCenter;

    btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
    if (n == 0) {
        // A solid cube of side 1 has the moment m * (1 + 1) / 12 = m / 6 about each axis, which
        // lets a body without colliders still turn.
        const btScalar cube = mass / 6; // a unit cube of this mass
        inertia = btMatrix3x3(cube, 0, 0, 0, cube, 0, 0, 0, cube);
    }
    for (const ColliderSlot* child : body.children) {
        const btMatrix3x3 basis(ToBt(child->pose.rotation).normalized());
        // Taken about the centre in use, so a centre set by hand also changes the computed
        // inertia.
        const btMatrix3x3 contribution = InertiaAbout(child->shape.mass, share(child), basis, ToBt(child->pose.position), center);
        for (int r = 0; r < 3; ++r) inertia[r] += contribution[r];
    }
    btVector3 moments;
    btQuaternion axes;
    PrincipalAxes(inertia, btScalar(1e-7), moments, axes);
    // Set values replace the computed ones one by one: moments alone can be set while the axes
    // stay computed, and the other way round.
    if (rb->m_inertiaSet) moments = ToBt(rb->m_inertiaTensor);
    if (rb->m_inertiaRotationSet) axes = ToBt(rb->m_inertiaRotation).normalized();
    body.moments = moments;
    body.axes = axes;
    // Leads from the frame at the centre of mass to the object's frame. The Bullet body therefore
    // stands at object pose times com, and its inverse leads back.
    body.com = btTransform(axes, center);

    if (body.compound) {
        const btTransform toBody = body.com.inverse();
        for (std::size_t i = 0; i < n; ++i) {
            const ColliderSlot* child = body.children[i];
            const btTransform local(ToBt(child->pose.rotation).normalized(), ToBt(child->pose.position));
            // The last argument puts off the compound's new bounds, which are worked out once
            // after the loop.
            body.compound->updateChildTransform(static_cast<int>(i), toBody * local * ShapeOffset(*child), false);
        }
        body.compound->recalculateLocalAabb();
    }
    if (body.body) {
        btRigidBody* b = body.body.get();
        if (body.builtKinematic) {
            // A mass of 0 makes Bullet mark the body as static, so that flag is taken off again
            // and the kinematic one set.
            b->setMassProps(0, btVector3(0, 0, 0));
            b->setCollisionFlags((b->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            b->setMassProps(mass, moments);
        }
        const btTransform t = ToBt(body.truePose) * body.com;
        // The centre may have shifted, so the body is placed again from truePose; otherwise the
        // object would seem to jump by the difference.
        b->setCenterOfMassTransform(t);
        b->setInterpolationWorldTransform(t);
        b->updateInertiaTensor();
        if (body.inWorld) m_world->updateSingleAabb(b);
        body.restingWritten = false; // the body's transform was set again
    }
    body.massDirty = false;
}

// Puts a body somewhere at once, without touching its velocities. The interpolation transform and
// stepStart move along, so neither Bullet nor the interpolation sees a movement from the old
// place.
void World::Teleport(BodySlot& body, const Pose& pose) {
    body.restingWritten = false;
    body.truePose = pose;
    body.written = pose;
    body.hasWritten = true;
    body.stepStart = pose;
    body.interpolated = false;
    btRigidBody* b = body.body.get();
    const btTransform t = ToBt(pose) * body.com;
    b->setWorldTransform(t);
    b->setInterpolationWorldTransform(t);
    if (body.inWorld) {
        // A sleeping body may hang in the air at its new place, so it has to wake up to react.
        b->activate(true);
        m_world->updateSingleAabb(b);
    }
}

void World::SyncBody(BodySlot& body) {
    if (!body.live) {
        RemoveBodyFromWorld(body);
        return;
    }
    Rigidbody* rb = body.rb;
    if (!body.body) CreateRigidBody(body);
    // A pose other than the one last written means that code outside moved the object. The exact
    // comparison works because WritePose stores what the hierarchy really gives back.
    if (!body.hasWritten || !SamePose(body.objectPose, body.written)) Teleport(body, body.objectPose);

    const bool kinematic = rb->IsKinematic();
    if (kinematic != body.builtKinematic) {
        btRigidBody* b = body.body.get();
        // Taken out while its flags change; AddBodyToWorld at the end puts it back under the new
        // ones.
        RemoveBodyFromWorld(body);
        body.builtKinematic = kinematic;
        if (kinematic) {
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b->setLinearVelocity(btVector3(0, 0, 0));
            b->setAngularVelocity(btVector3(0, 0, 0));
            b->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            b->setCollisionFlags(b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            // The state has to be forced: a plain setActivationState leaves a body alone whose
            // deactivation is disabled.
            b->forceActivationState(ACTIVE_TAG);
            b->setDeactivationTime(0);
        }
        body.massDirty = true;
    }
    if (body.massDirty) ComputeMass(body);
    // Leaving and entering again makes the broadphase ask PairFilter anew for each of the body's
    // pairs.
    if (m_refilterAll) RemoveBodyFromWorld(body);
    UpdateBodyInfo(body);
    body.body->setSleepingThresholds(btMax(btScalar(0), rb->m_sleepThreshold), btMax(btScalar(0), rb->m_sleepAngularThreshold));
    AddBodyToWorld(body);
}

// ---- Step ----------------------------------------------------------------------------------

void World::PhysicsStep(float stepSeconds) {
    // Written this way round it also turns away NaN, which a test for less than or equal to zero
    // would let through.
    if (!(stepSeconds > 0)) return;
    // Also serves as the key of the wheel ray cache, so it has to change before any wheel is
    // updated.
    ++m_stepCount;
    SyncAll();
    ApplyInputs(stepSeconds);
    // With zero substeps Bullet takes the given time as one single step and keeps no remainder of
    // its own; the runtime's clock already hands out fixed steps.
    m_world->stepSimulation(stepSeconds, 0, stepSeconds);
    RebuildStaticTreeIfDue();
    // Bodies moved after the step's collision detection; queries until the next step need
    // their new boxes. Only simulated bodies that are awake moved: the step's own box pass
    // has the rest (followers, kinematic bodies) where they are.
    btCollisionObjectArray& objects = m_world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (objects[i]->isActive() && !objects[i]->isStaticOrKinematicObject()) m_world->updateSingleAabb(objects[i]);
    WriteBack();
    GatherContacts();
    m_stepped = true;
}

void World::RebuildStaticTreeIfDue() {
    // Bullet's broadphase moves objects that stay put into a tree of their own, one insert at
    // a time: a track's colliders, inserted in track order, make that tree a chain about 90
    // deep, and every ray walks a hundred boxes of it. Once a batch of static colliders has
    // moved over (two steps after the last insert), the tree is rebuilt top-down.
    ++m_stepsSinceStaticInsert;
    // The step that inserts counts as the first, so the rebuild comes with the third count.
    // Smaller batches add up until the limit is reached.
    if (m_staticInserts < kStaticBatch || m_stepsSinceStaticInsert <= 2) return;
    m_broadphase->m_sets[btDbvtBroadphase::FIXED_SET].optimizeTopDown(kBottomUpLeaves);
    m_staticInserts = 0;
}

// Hands what was requested on the rigid bodies since the last step over to Bullet and clears it,
// so each request acts once. Then it lets the wheels push on their bodies.
void World::ApplyInputs(float step) {
    for (const auto& b : m_bodies) {
        BodySlot& body = *b;
        if (!body.live || !body.inWorld) continue;
        Rigidbody* rb = body.rb;
        btRigidBody* bt = body.body.get();
        const bool moved = rb->m_hasMovePosition || rb->m_hasMoveRotation;
        // Starts from the simulated pose, so moving only the position keeps the rotation and the
        // other way round.
        Pose target = body.truePose;
        if (rb->m_hasMovePosition) target.position = rb->m_movePosition;
        if (rb->m_hasMoveRotation) target.rotation = rb->m_moveRotation.Normalized();
        rb->m_hasMovePosition = rb->m_hasMoveRotation = false;

        body.moved = false;
        if (body.builtKinematic) {
            if (moved) {
                // The interpolation transform stays at the old pose, so Bullet derives the
                // kinematic velocity from the move.
                body.truePose = target;
                body.moved = true;
                bt->setWorldTransform(ToBt(target) * body.com);
            }
            // Forces can't act on a kinematic body. They are dropped here rather than kept, or
            // they would all act at once when it becomes dynamic.
            rb->m_force = rb->m_torque = rb->m_impulse = rb->m_torqueImpulse = Vector3();
            rb->m_velocityChange = rb->m_angularVelocityChange = rb->m_angularAcceleration = Vector3();
            rb->m_wakeRequest = rb->m_sleepRequest = false;
            body.stepStart = body.truePose;
            continue;
        }
        if (!moved && !rb->m_wakeRequest && !rb->m_sleepRequest && bt->getActivationState() == ISLAND_SLEEPING) {
            // At rest with nothing to apply (every force and velocity change asks for a wake):
            // only the gravity, in case a touch wakes the body inside the step.
            bt->setGravity(rb->m_useGravity ? m_gravity : btVector3(0, 0, 0));
            body.stepStart = body.truePose;
            continue;
        }
        if (moved) Teleport(body, target);
        // If both were asked for since the last step, waking wins.
        if (rb->m_sleepRequest && !rb->m_wakeRequest) {
            bt->setActivationState(ISLAND_SLEEPING);
            rb->m_velocity = rb->m_angularVelocity = Vector3();
        }
        if (rb->m_wakeRequest) bt->activate(true);
        rb->m_wakeRequest = rb->m_sleepRequest = false;

        const btScalar inverseMass = bt->getInvMass();
        // The body may just have been turned by Teleport, and the torque impulse below needs the
        // inertia in its present orientation.
        bt->updateInertiaTensor();
        // The component's velocity is the starting value, so one set by game code reaches Bullet
        // here. Velocity changes add as they are and impulses by the inverse mass: an impulse of 6
        // on 2 kg adds 3 m/s.
        const btVector3 v = ToBt(rb->m_velocity) + ToBt(rb->m_velocityChange) + ToBt(rb->m_impulse) * inverseMass;
        const btVector3 w = ToBt(rb->m_angularVelocity) + ToBt(rb->m_angularVelocityChange) +
                            bt->getInvInertiaTensorWorld() * ToBt(rb->m_torqueImpulse) +
                            ToBt(rb->m_angularAcceleration) * step;
        bt->setLinearVelocity(v);
        bt->setAngularVelocity(w);
        bt->applyCentralForce(ToBt(rb->m_force));
        bt->applyTorque(ToBt(rb->m_torque));
        bt->setGravity(rb->m_useGravity ? m_gravity : btVector3(0, 0, 0));
        rb->m_force = rb->m_torque = rb->m_impulse = rb->m_torqueImpulse = Vector3();
        rb->m_velocityChange = rb->m_angularVelocityChange = rb->m_angularAcceleration = Vector3();
        body.stepStart = body.truePose;
    }
    // Wheels have bodies, so they are all among the attached colliders.
    for (const auto& b : m_bodies) {
        // The wheel lists are built anew in each step, since wheels may have been removed or given
        // to another body since the last.
        b->wheelCount = 0;
        b->wheels.clear();
        b->wheelCandidatesFound = false;
    }
    // A pass of its own before any wheel runs: each wheel needs the final count for its share of
    // the mass, and the first one searches the ground for all wheels of its body.
    for (ColliderSlot* slot : m_attached) {
        if (slot->mode != SlotMode::Wheel || !slot->owner) continue;
        ++slot->owner->wheelCount;
        slot->owner->wheels.push_back(slot);
    }
    for (ColliderSlot* slot : m_attached)
        if (slot->mode == SlotMode::Wheel) UpdateWheel(*slot, step);
}

// Casts the suspension ray, pushes the body up with spring and damper, adds tyre friction and
// stores the ground contact. The forces go into Bullet before the step, which then integrates
// them.
void World::UpdateWheel(ColliderSlot& slot, float step) {
    WheelCollider* w = slot.wheel;
    BodySlot* body = slot.owner;
    if (!w || !body || !body->live || !body->inWorld || body->builtKinematic) return;
    btRigidBody* b = body->body.get();
    // Left before m_grounded is reset, so a wheel on a sleeping body keeps its last result.
    if (b->getActivationState() == ISLAND_SLEEPING) return;

    const ColliderSlot::WheelRay& ray = WheelRayOf(slot);
    const btMatrix3x3& basis = ray.frame.getBasis();
    const btVector3 up = ray.up;
    const btVector3 forward = basis * btVector3(0, 0, 1);
    const btVector3 right = basis * btVector3(1, 0, 0);
    const btVector3 centre = ray.centre;
    const btScalar radius = ray.radius;
    const btScalar travel = ray.travel;
    const btScalar length = ray.length;
    w->m_grounded = false;
    w->m_groundStep = m_stepCount;
    w->m_groundRay.origin = ToEngine(centre);
    w->m_groundRay.direction = ToEngine(-up);
    if (!(length > 0)) return;

    if (!body->wheelCandidatesFound) FindWheelCandidates(*body);
    CastOptions options;
    // The wheel's row of the layer matrix serves as the mask, so it stands on just what its layer
    // collides with.
    options.layerMask = static_cast<int>(m_matrix.Row(slot.layer));
    options.hitTriggers = false;
    options.ignoreBody = body;
    options.candidates = &body->wheelCandidates;
    const std::vector<CastHit>& hits = Cast(centre, centre - up * length, 0, options);
    if (hits.empty()) return;
    // Copied, because the list is a buffer that the next cast overwrites.
    const CastHit hit = hits.front();

    // The ray starts at the wheel's centre with the suspension fully pressed in. With radius 0.3
    // and travel 0.2 the length is 0.5; a hit at fraction 0.8 lies 0.4 away, which leaves an
    // extension of 0.1.
    const btScalar extension = btClamped(hit.fraction * length - radius, btScalar(0), travel);
    const JointSpring& spring = w->m_suspensionSpring;
    // A target position of 0 means fully pressed in, 1 fully extended.
    const btScalar rest = btClamped(btScalar(spring.targetPosition), btScalar(0), btScalar(1)) * travel;
    const btVector3 comWorld = b->getCenterOfMassPosition();
    const btVector3 pointVelocity = b->getVelocityInLocalPoint(hit.point - comWorld);
    const btScalar extensionSpeed = pointVelocity.dot(up);
    // A spring of 20000 that is 0.05 m short of its rest length gives 1000 N, and the damper takes
    // off more the faster the suspension extends. The limit at zero keeps it from pulling the body
    // down to the ground.
    const btScalar load = btMax(btScalar(0), spring.spring * (rest - extension) - spring.damper * extensionSpeed);
    btVector3 force = up * load;

    // Tyre friction, only where a curve has stiffness.
    const btScalar massShare = b->getInvMass() > 0 ? 1 / b->getInvMass() / btScalar(std::max(1, body->wheelCount)) : 0;
    // Lays the axis onto the ground plane and pushes against the slip along it. An axis that
    // stands straight on the ground has no direction there and gives no force.
    auto friction = [&](const btVector3& axis, const WheelFrictionCurve& curve) {
        btVector3 onGround = axis - hit.normal * axis.dot(hit.normal);
        if (curve.stiffness <= 0 || onGround.length2() < btScalar(1e-12)) return;
        onGround.normalize();
        // The limit below keeps friction from reversing the slip: a share of 300 kg slipping at
        // 0.1 m/s in a step of 0.02 s gets at most 300 * 0.1 / 0.02 = 1500 N.
        const btScalar slip = pointVelocity.dot(onGround);
        // Never more than stops this wheel's share of the body within the step.
        const btScalar amount = btMin(btScalar(curve.Evaluate(slip)) * load, std::fabs(slip) * massShare / step);
        force -= onGround * (slip > 0 ? amount : -amount);
    };
    friction(right, w->m_sidewaysFriction);
    // Without a brake the wheel rolls freely, so nothing holds it back in its forward direction.
    if (w->m_brakeTorque > 0) friction(forward, w->m_forwardFriction);

    b->applyForce(force, hit.point - comWorld);
    if (BodySlot* ground = hit.slot->owner; ground && ground->inWorld && !ground->builtKinematic) {
        btRigidBody* g = ground->body.get();
        // The ground gets the opposite force at the same point, so a car presses down on a loose
        // plank; the call after it wakes the plank.
        g->applyForce(-force, hit.point - g->getCenterOfMassPosition());
        g->activate();
    }

    w->m_grounded = true;
    w->m_hit.point = ToEngine(hit.point);
    w->m_hit.normal = ToEngine(hit.normal);
    w->m_hit.distance = static_cast<float>(hit.fraction * length);
    w->m_hit.force = static_cast<float>(load);
    w->m_hit.collider = hit.slot->collider;
    // The speed comes from the body's motion over the ground: 10 m/s at radius 0.5 is 10 / 3.14
    // turns a second, about 191 a minute. If there is no radius or no forward direction on the
    // ground, the last value stays.
    btVector3 along = forward - hit.normal * forward.dot(hit.normal);
    if (radius > 0 && along.length2() > btScalar(1e-12))
        w->m_rpm = static_cast<float>(pointVelocity.dot(along.normalized()) / (btScalar(2) * SIMD_PI * radius) * 60);
}

// Works out the wheel's ray once per step. FindWheelCandidates and UpdateWheel both need it, and
// no body moves between the two, so the stored result is the same for both.
const ColliderSlot::WheelRay& World::WheelRayOf(ColliderSlot& slot) {
    if (slot.wheelRayStep == m_stepCount) return slot.wheelRay;
    const WheelCollider* w = slot.wheel;
    ColliderSlot::WheelRay& ray = slot.wheelRay;
    ray.frame = ColliderFrame(slot);
    ray.up = ray.frame.getBasis() * btVector3(0, 1, 0);
    ray.centre = ray.frame * ToBt(Vector3::Scale(w->m_center, slot.pose.scale));
    ray.radius = btMax(btScalar(0), w->m_radius);
    ray.travel = btMax(btScalar(0), w->m_suspensionDistance);
    ray.length = ray.radius + ray.travel;
    slot.wheelRayStep = m_stepCount;
    return ray;
}

// Searches the broadphase once for all wheels of a body instead of once per wheel. The flag is set
// first, so an empty result isn't searched for again by the next wheel.
void World::FindWheelCandidates(BodySlot& body) {
    body.wheelCandidatesFound = true;
    body.wheelCandidates.clear();
    bool any = false;
    btVector3 min, max;
    for (ColliderSlot* wheel : body.wheels) {
        if (!wheel->wheel) continue;
        const ColliderSlot::WheelRay& ray = WheelRayOf(*wheel);
        if (!(ray.length > 0)) continue;
        const btVector3 end = ray.centre - ray.up * ray.length;
        if (!any) {
            // The first usable wheel starts the box. Starting from zero instead would stretch it
            // to the world's origin.
            min = max = ray.centre;
            any = true;
        }
        min.setMin(ray.centre);
        min.setMin(end);
        max.setMax(ray.centre);
        max.setMax(end);
    }
    if (!any) return;
    // A little wider than the rays: each ray still takes the broadphase's own box test.
    const btVector3 margin(btScalar(0.01), btScalar(0.01), btScalar(0.01));
    CandidateCollector collector(body.wheelCandidates);
    m_broadphase->aabbTest(min - margin, max + margin, collector);
}

// After solving, the speed of an impact has already been taken away, so GatherContacts needs the
// velocity from before for its relative velocity.
void World::BeforeSolve() {
    for (const auto& b : m_bodies)
        if (b->inWorld) b->preSolveVelocity = b->body->getLinearVelocity();
}

void World::BeforeIntegrate(btScalar step) {
    for (const auto& b : m_bodies) {
        BodySlot& body = *b;
        if (!body.inWorld || body.builtKinematic || !body.body->isActive()) continue;
        const Rigidbody* rb = body.rb;
        btRigidBody* bt = body.body.get();
        const btScalar drag = btMax(btScalar(0), rb->m_drag);
        const btScalar angularDrag = btMax(btScalar(0), rb->m_angularDrag);
        // Dividing instead of multiplying by 1 - drag * step keeps the direction for any drag: 2
        // at a step of 0.02 divides by 1.04, and a huge one only brings the speed close to zero.
        btVector3 w = bt->getAngularVelocity() / (1 + angularDrag * step);
        const btScalar limit = btMax(btScalar(0), rb->m_maxAngularVelocity);
        const btScalar spin = w.length();
        // Scales the whole vector, which keeps the axis of the spin: with a limit of 7, a spin of
        // 14 is halved.
        if (spin > limit) w *= spin > 0 ? limit / spin : 0;
        bt->setLinearVelocity(bt->getLinearVelocity() / (1 + drag * step));
        bt->setAngularVelocity(w);
    }
}

void World::WritePose(BodySlot& body, const Pose& pose) {
    Transform* t = body.rb->GetTransform();
    t->SetPositionAndRotation(pose.position, pose.rotation);
    // Turning a world pose into a local one rounds it, so the pose is read back. SyncBody compares
    // with exactly this value, and rounding never looks like a move made by code.
    body.written = RelativePose(t, nullptr);
    body.hasWritten = true;
}

// Brings the result of the step back to the components and transforms. It has to run before
// anything reads the objects' poses again, as the next sync compares them with what is written
// here.
void World::WriteBack() {
    for (const auto& b : m_bodies) {
        BodySlot& body = *b;
        if (!body.live || !body.inWorld) continue;
        Rigidbody* rb = body.rb;
        btRigidBody* bt = body.body.get();
        body.interpolated = false;
        rb->m_velocity = ToEngine(bt->getLinearVelocity());
        rb->m_angularVelocity = ToEngine(bt->getAngularVelocity());
        if (body.builtKinematic) {
            // A kinematic body is where it was put; only a move is written back.
            if (body.moved) WritePose(body, body.truePose);
            body.moved = false;
            rb->m_sleeping = false;
            continue;
        }
        const bool asleep = bt->getActivationState() == ISLAND_SLEEPING;
        if (asleep && body.restingWritten) continue; // as written before: Bullet moves no sleeping body
        rb->m_sleeping = asleep;
        // A body that has just fallen asleep is still written once; from then on it is skipped
        // until it wakes or its transform is set again.
        body.restingWritten = asleep;
        // From the centre of mass frame back to the object's, the reverse of what Teleport does.
        const btTransform objectTransform = bt->getWorldTransform() * body.com.inverse();
        Pose pose;
        pose.position = ToEngine(objectTransform.getOrigin());
        pose.rotation = ToEngine(objectTransform.getRotation());
        pose.scale = body.objectPose.scale;
        // An unchanged pose isn't written, so the transform doesn't count as changed. truePose
        // keeps Bullet's own result, and written what the hierarchy makes of it.
        if (!SamePose(pose, body.truePose)) {
            body.truePose = pose;
            WritePose(body, pose);
        }
    }
}

// Turns Bullet's manifolds into one record for each pair of sides, apart for triggers and solid
// contacts. A side is a body with all its colliders, or a single collider without a body.
void World::GatherContacts() {
    m_triggers.clear();
    m_collisions.clear();
    auto colliderOf = [](const ObjectInfo& info, int index) -> ColliderSlot* {
        if (info.collider) return info.collider;
        if (!info.body || index < 0 || index >= static_cast<int>(info.body->children.size())) return nullptr;
        return info.body->children[static_cast<std::size_t>(index)];
    };
    // Using the body's id makes all colliders of a body share one side, so a crate of three boxes
    // on the floor forms one pair and not three.
    auto sideOf = [](const ColliderSlot* s) { return s->owner ? s->owner->id : s->id; };
    auto addCollider = [](Side& side, const ColliderSlot* s) {
        for (const Handle<Collider>& h : side.colliders)
            if (h.Get() == s->collider) return;
        side.colliders.emplace_back(s->collider);
    };

    const int count = m_dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        const auto* ia = static_cast<const ObjectInfo*>(m->getBody0()->getUserPointer());
        const auto* ib = static_cast<const ObjectInfo*>(m->getBody1()->getUserPointer());
        if (!ia || !ib) continue;
        const bool trigger = ia->trigger || ib->trigger;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& point = m->getContactPoint(p);
            const btScalar distance = point.getDistance();
            // Bullet keeps points whose surfaces are still a little apart. Solid contacts count up
            // to the contact offset, whereas a trigger needs a real touch or overlap.
            if (distance > (trigger ? btScalar(0) : kContactOffset)) continue;
            ColliderSlot* ca = colliderOf(*ia, point.m_index0);
            ColliderSlot* cb = colliderOf(*ib, point.m_index1);
            if (!ca || !cb || !m_matrix.Collides(ca->layer, cb->layer)) continue;
            std::uint64_t idA = sideOf(ca), idB = sideOf(cb);
            // Bullet may list the two objects in either order. Sorting the ids gives the same key
            // in each step, so 7 against 3 is stored as 3, 7 just like 3 against 7.
            const bool swap = idA > idB;
            if (swap) {
                std::swap(ca, cb);
                std::swap(idA, idB);
            }
            auto& pairs = trigger ? m_triggers : m_collisions;
            auto [it, fresh] = pairs.try_emplace(PairKey{idA, idB});
            Pair& pair = it->second;
            // Ids, bodies and velocity come from the first point found. Later points of the pair
            // only add their colliders and contacts.
            if (fresh) {
                pair.a.id = idA;
                pair.b.id = idB;
                pair.a.body = ca->owner ? ca->owner->rb : nullptr;
                pair.b.body = cb->owner ? cb->owner->rb : nullptr;
                // A side without a body doesn't move and counts with zero velocity.
                const btVector3 va = ca->owner ? ca->owner->preSolveVelocity : btVector3(0, 0, 0);
                const btVector3 vb = cb->owner ? cb->owner->preSolveVelocity : btVector3(0, 0, 0);
                pair.relativeVelocity = ToEngine(va - vb);
            }
            addCollider(pair.a, ca);
            addCollider(pair.b, cb);
            if (!trigger) {
                Contact k;
                // The two surfaces may be slightly apart or overlap, so the point halfway between
                // them is reported.
                k.point = ToEngine((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5));
                // Bullet's normal points from body 1 toward body 0.
                const btVector3 n = swap ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
                k.normal = ToEngine(n);
                k.separation = static_cast<float>(distance);
                k.a = ca->collider;
                k.b = cb->collider;
                pair.contacts.push_back(k);
            }
        }
    }
}

// Compares the pairs of the latest step with those delivered before and sends enter, stay and exit
// calls. Without a new step there is nothing to compare.
void World::DeliverContacts() {
    if (!m_stepped) return;
    m_stepped = false;
    // The loops below run over local maps, so a callback that changes the world can't alter what
    // they walk over.
    const std::map<PairKey, Pair> triggers = std::move(m_triggers);
    const std::map<PairKey, Pair> previousTriggers = std::move(m_previousTriggers);
    const std::map<PairKey, Pair> collisions = std::move(m_collisions);
    const std::map<PairKey, Pair> previousCollisions = std::move(m_previousCollisions);
    m_triggers.clear();
    m_collisions.clear();
    // Stored before the first callback runs, so that nothing a callback does to these members is
    // overwritten afterwards.
    m_previousTriggers = triggers;
    m_previousCollisions = collisions;

    auto trigger = [](const Pair& pair, bool enter) {
        // Side a is told about a collider of side b and the other way round. If all colliders of a
        // side are gone, the opposite side gets no call, as there is nothing to name.
        Collider* forA = FirstLive(pair.b.colliders);
        Collider* forB = FirstLive(pair.a.colliders);
        if (forA)
            Deliver(pair.a, [&](MonoBehaviour* b) { enter ? b->OnTriggerEnter(forA) : b->OnTriggerExit(forA); });
        if (forB)
            Deliver(pair.b, [&](MonoBehaviour* b) { enter ? b->OnTriggerEnter(forB) : b->OnTriggerExit(forB); });
    };
    // Exits go out before enters, so a behaviour that moves from one zone to the next hears of
    // leaving the old one first.
    for (const auto& [key, pair] : previousTriggers)
        if (!triggers.count(key)) trigger(pair, false);
    for (const auto& [key, pair] : triggers)
        if (!previousTriggers.count(key)) trigger(pair, true);

    enum class Phase { Enter, Stay, Exit };
    auto collision = [](const Pair& pair, Phase phase) {
        for (bool forA : {true, false}) {
            const Collision c = MakeCollision(pair, forA, phase != Phase::Exit);
            // All colliders of the other side have been destroyed in the meantime, so this side
            // isn't called.
            if (!c.collider) continue;
            Deliver(forA ? pair.a : pair.b, [&](MonoBehaviour* b) {
                if (phase == Phase::Enter)
                    b->OnCollisionEnter(c);
                else if (phase == Phase::Stay)
                    b->OnCollisionStay(c);
                else
                    b->OnCollisionExit(c);
            });
        }
    };
    for (const auto& [key, pair] : previousCollisions)
        if (!collisions.count(key)) collision(pair, Phase::Exit);
    for (const auto& [key, pair] : collisions)
        if (!previousCollisions.count(key)) collision(pair, Phase::Enter);
    for (const auto& [key, pair] : collisions)
        if (previousCollisions.count(key)) collision(pair, Phase::Stay);

    const Runtime::Clock& clock = Runtime::Get().GetClock();
    // True when the next fixed step doesn't fit into the game time yet, so this was the last one
    // for now. With a fixed time of 40 ms, a step of 20 and a game time of 55, 60 lies beyond 55
    // and the poses are blended.
    if (clock.fixedNs + clock.fixedStepNs > clock.gameNs) ApplyInterpolation();
}

// ---- Interpolation -------------------------------------------------------------------------

void World::ApplyInterpolation() {
    const Runtime::Clock& clock = Runtime::Get().GetClock();
    if (clock.fixedStepNs <= 0) return;
    // How far the game time has gone past the latest step: fixed time 40, game time 55 and step 20
    // give 0.75. The objects are shown between the last two poses and so trail the simulation by
    // up to one step.
    const float alpha = std::clamp(static_cast<float>(static_cast<double>(clock.gameNs - clock.fixedNs) /
                                                      static_cast<double>(clock.fixedStepNs)),
                                   0.0f, 1.0f);
    for (const auto& b : m_bodies) {
        BodySlot& body = *b;
        if (!body.live || !body.inWorld || body.builtKinematic ||
            body.rb->m_interpolation != RigidbodyInterpolation::Interpolate)
            continue;
        // Only when the object still shows what we wrote; otherwise code moved it.
        if (!SamePose(RelativePose(body.rb->GetTransform(), nullptr), body.written)) continue;
        Pose pose = body.truePose;
        pose.position = Vector3::LerpUnclamped(body.stepStart.position, body.truePose.position, alpha);
        pose.rotation = Quaternion::Slerp(body.stepStart.rotation, body.truePose.rotation, alpha);
        if (SamePose(pose, body.written)) continue;
        // Also renews written, so the sync recognises the blended pose as ours and doesn't take it
        // for a teleport. truePose stays as simulated.
        WritePose(body, pose);
        body.interpolated = true;
    }
}

// Before fixed steps the blended objects go back to their simulated poses, so that code run with
// the step sees those. In a frame without a step they are blended again for the new time.
void World::RestoreInterpolated(bool stepsFollow) {
    for (const auto& b : m_bodies) {
        BodySlot& body = *b;
        if (!body.interpolated) continue;
        if (!body.live || !SamePose(RelativePose(body.rb->GetTransform(), nullptr), body.written)) {
            body.interpolated = false; // moved by code: the next sync takes it as a teleport
            continue;
        }
        if (stepsFollow) {
            WritePose(body, body.truePose);
            body.interpolated = false;
        }
    }
    if (!stepsFollow) ApplyInterpolation();
}

void World::InputUpdate() {
    const Runtime::Clock& clock = Runtime::Get().GetClock();
    // The counterpart of the test in DeliverContacts: with a fixed time of 40 ms and a step of 20,
    // a game time of 60 or more means that at least one step is due.
    const bool stepsFollow = clock.fixedStepNs > 0 && clock.fixedNs + clock.fixedStepNs <= clock.gameNs;
    RestoreInterpolated(stepsFollow);
}

// ---- Queries -------------------------------------------------------------------------------

const std::vector<World::CastHit>& World::Cast(const btVector3& from, const btVector3& to, btScalar radius,
                                               const CastOptions& options) {
    // Both buffers are members that keep their memory between casts. The returned list is one of
    // them, so callers have to copy what they need before casting again.
    m_castHits.clear();
    m_castStartsInside.clear();
    CastQuery query{from, to, to - from, radius, options, m_castHits, m_castStartsInside};
    // A cast shorter than about 1e-10 m has no direction to test or to turn normals against, so it
    // hits nothing.
    if (query.direction.length2() < btScalar(1e-20)) return m_castHits;

    if (radius <= 0) {
        RayCallback callback(query);
        if (options.candidates)
            RayTestObjects(from, to, *options.candidates, callback);
        else
            m_world->rayTest(from, to, callback);
        // The exact tests have checked the start already. This concerns convex hulls, which Bullet
        // tested itself and may have hit from within.
        std::erase_if(m_castHits, [&](const CastHit& h) { return PointInside(*h.slot, from); });
    } else {
        SweepCallback callback(query);
        btSphereShape sphere(radius);
        m_world->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                 btTransform(btQuaternion::getIdentity(), to), callback, 0);
        // Drops every hit of a collider that the sphere touched at its start, whether it was
        // recorded before or after that touch.
        std::erase_if(m_castHits, [&](const CastHit& h) {
            return std::find(m_castStartsInside.begin(), m_castStartsInside.end(), h.slot) != m_castStartsInside.end();
        });
    }
    // Nearest first; hits at the same fraction go by id, so the result doesn't depend on the order
    // in which the broadphase found them.
    std::sort(m_castHits.begin(), m_castHits.end(), [](const CastHit& a, const CastHit& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.slot->id < b.slot->id;
    });
    // Cut only now, because the nearest hit so far might have belonged to a collider that the cast
    // started in.
    if (!options.all && m_castHits.size() > 1) m_castHits.resize(1);
    for (CastHit& h : m_castHits) {
        if (h.normal.length2() > btScalar(1e-20)) h.normal.normalize();
        if (h.normal.dot(query.direction) > 0) h.normal = -h.normal; // face the caster
    }
    return m_castHits;
}

// The length has to be that of the cast that gave the hit: a fraction of 0.25 over 8 m is a
// distance of 2 m.
RaycastHit World::ToRaycastHit(const CastHit& hit, btScalar length) {
    RaycastHit out;
    out.point = ToEngine(hit.point);
    out.normal = ToEngine(hit.normal);
    out.distance = static_cast<float>(hit.fraction * length);
    out.collider = hit.slot->collider;
    return out;
}

// Gives the box in world axes for what Bullet holds now, so changes not yet synced don't show. It
// returns false and leaves min and max alone for a collider outside the world.
bool World::ColliderBounds(const Collider* collider, btVector3& min, btVector3& max) const {
    const ColliderSlot* slot = collider->m_slot;
    if (!slot) return false;
    switch (slot->mode) {
    case SlotMode::Static:
    case SlotMode::Follower:
        slot->object->getCollisionShape()->getAabb(slot->object->getWorldTransform(), min, max);
        return true;
    case SlotMode::Child:
        // A child has no Bullet object of its own, so its box comes from the shape, placed through
        // the body's present transform.
        slot->shape.shape->getAabb(ColliderFrame(*slot) * ShapeOffset(*slot), min, max);
        return true;
    case SlotMode::Wheel: {
        // A wheel has no shape either; its box is a cube of the wheel's radius about its centre,
        // without the suspension travel.
        const btVector3 centre = ColliderFrame(*slot) * ToBt(Vector3::Scale(slot->wheel->Center(), slot->pose.scale));
        const btScalar r = btMax(btScalar(0), slot->wheel->Radius());
        min = centre - btVector3(r, r, r);
        max = centre + btVector3(r, r, r);
        return true;
    }
    case SlotMode::Out: return false;
    }
    return false;
}

} // namespace engine::physics_detail
