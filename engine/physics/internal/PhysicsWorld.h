#pragma once
// The physics world behind the components: one Bullet dynamics world, kept in step with the
// objects and stepped by the runtime. Internal to engine/physics: only its .cpp files
// include this (it brings in Bullet).
//
// Each collider and rigid body has a slot here. A body's solid colliders are the children
// of its compound shape (which carries the centre-of-mass offset); triggers, static
// colliders and non-convex meshes of kinematic bodies are collision objects of their own.
// Static ones are only in the broadphase, not in Bullet's list of objects: Bullet walks that
// list several times a step (boxes, islands, kinematic state), and a static object takes
// part in contacts and casts through the broadphase alone.
//
// A sync looks only at what may have changed since the last one:
// - colliders with a body (attached) every time, cheaply while nothing on the way up to the
//   body got a new transform stamp and their enable, activity and layer are as they were;
// - any other collider only when queued: when added, when one of its settings changed, when
//   enabled or disabled, and when a transform it hangs from (which it watches) changed or
//   its object's layer or activity did;
// - every collider after the set of bodies or the layer matrix changed.

#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/ColliderGeometry.h"
#include "engine/physics/internal/CollisionMatrix.h"
#include "engine/physics/internal/MassProperties.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
class Transform;
class WheelCollider;
}

namespace engine::physics_detail {

struct BodySlot;
struct ColliderSlot;

/// Position, rotation and scale, as read from a chain of transforms.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one;
};

/// What a Bullet collision object stands for; its user pointer.
struct ObjectInfo {
    /// The collider of a collision object of its own; nullptr for a body's compound.
    ColliderSlot* collider = nullptr;
    /// The body this object moves with, if any.
    BodySlot* body = nullptr;
    std::uint32_t layerBits = 0;
    /// Layers any of its colliders collides with.
    std::uint32_t collidesWith = 0;
    bool trigger = false;
    /// A simulated (non-kinematic) body.
    bool dynamic = false;
};

/// A built shape and the data it points into.
struct ShapeData {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    /// Convex hulls: outward face planes (normal, offset) for the inside test.
    std::vector<btVector4> planes;
    /// Offset of the shape in the collider's frame (the scaled centre).
    btVector3 offset{0, 0, 0};
    MassData mass;
    bool triangleMesh = false;
};

enum class SlotMode { Out, Static, Follower, Child, Wheel };

struct ColliderSlot {
    std::uint64_t id = 0;
    Collider* collider = nullptr;
    WheelCollider* wheel = nullptr;
    bool seen = false;

    // Built state.
    SlotMode mode = SlotMode::Out;
    BodySlot* owner = nullptr;
    ColliderGeometry geometry;
    Vector3 builtScale = Vector3::one;
    bool forcedConvex = false;
    ShapeData shape;
    std::unique_ptr<btCollisionObject> object;
    ObjectInfo info;
    int layer = 0;
    bool trigger = false;
    int childIndex = -1;
    /// Static and follower objects: world pose; children and wheels: pose in the body's
    /// frame (object position and rotation, scale in `scale`).
    Pose pose;
    bool warnedNoShape = false;
    bool warnedConvex = false;
    /// Wheels: the ray of physics step `wheelRayStep`, worked out once that step.
    struct WheelRay {
        btTransform frame;
        btVector3 centre{0, 0, 0};
        btVector3 up{0, 1, 0};
        btScalar radius = 0;
        btScalar travel = 0;
        btScalar length = 0;
    } wheelRay;
    std::uint64_t wheelRayStep = 0;

    // Change tracking.
    /// Waiting in the world's queue for its next sync.
    bool queued = false;
    /// In the world's list of attached colliders (enabled, active, with a body).
    bool attached = false;
    /// As of the last full look: transform stamps up to then, whether it was enabled and
    /// active, its object's layer, and the owner's kinematic flag and scale.
    std::uint64_t syncedStamp = 0;
    bool syncedLive = false;
    int syncedLayer = 0;
    bool syncedKinematic = false;
    Vector3 syncedOwnerScale = Vector3::one;

    // Owner cache: a fingerprint of the chain of parents and the body generation it was
    // found with.
    std::uint64_t chain = 0;
    std::uint64_t chainGeneration = 0;
    BodySlot* cachedOwner = nullptr;
};

struct BodySlot {
    std::uint64_t id = 0;
    Rigidbody* rb = nullptr;
    GameObject* object = nullptr;
    bool live = false;
    bool warnedDuplicate = false;

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    ObjectInfo info;
    bool inWorld = false;
    bool builtKinematic = false;
    bool massDirty = true;
    std::vector<ColliderSlot*> children;
    /// Body frame (centre of mass, principal axes) in the object's frame.
    btTransform com = btTransform::getIdentity();
    btVector3 moments{1, 1, 1};
    btQuaternion axes = btQuaternion::getIdentity();
    btVector3 autoCenter{0, 0, 0};

    /// The object's pose this sync (world position, rotation, lossy scale), read from its
    /// transforms as of stamp `poseStamp`.
    Pose objectPose;
    std::uint64_t poseStamp = 0;
    bool hasPose = false;
    /// The pose last written to (or read from) the object, to tell teleports from our writes.
    Pose written;
    bool hasWritten = false;
    /// The simulated pose (the object may show an interpolated one), and the pose at the
    /// start of the last step, for interpolation.
    Pose truePose, stepStart;
    bool interpolated = false;
    /// A kinematic body moved by MovePosition/MoveRotation in this step.
    bool moved = false;
    /// Asleep at the last write-back and untouched since: nothing to write.
    bool restingWritten = false;
    /// Wheels on the body this step.
    int wheelCount = 0;
    std::vector<ColliderSlot*> wheels;
    /// The broadphase objects whose boxes meet the box about this step's wheel rays: one
    /// broadphase query serves all of the body's wheels (found at the first wheel that casts).
    std::vector<btCollisionObject*> wheelCandidates;
    bool wheelCandidatesFound = false;
    btVector3 preSolveVelocity{0, 0, 0};
};

class World final : public EngineSystem {
public:
    /// Made, registered with the runtime and given the project settings on first use.
    static World& Get();

    void AddCollider(Collider* collider);
    void RemoveCollider(Collider* collider);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    /// Something changed that the next query must see.
    void MarkDirty() { m_dirty = true; }
    /// A setting of the collider changed: it is looked at in the next sync, which the next
    /// query runs.
    void ColliderChanged(Collider* collider);
    /// The collider was enabled or disabled: it is looked at in the next sync.
    void ColliderToggled(Collider* collider);
    /// Runs the collider's first-sight fitting now, if it has not run.
    void EnsureSeen(Collider* collider);
    /// Builds the body's mass distribution now if it is out of date.
    void EnsureMass(Rigidbody* rb);

    CollisionMatrix& Matrix() { return m_matrix; }
    /// After the matrix changed: every object is filtered again at the next sync.
    void MatrixChanged() {
        m_refilterAll = true;
        m_dirty = true;
    }
    bool LoadSettings(const std::string& path);
    const btVector3& GravityVector() const { return m_gravity; }
    void SetGravity(const btVector3& gravity) { m_gravity = gravity; }

    /// Every change made since the last step, into the world.
    void SyncAll();
    /// Only when something was added or marked since the last sync.
    void FlushPending() {
        if (m_dirty) SyncAll();
    }

    struct CastOptions {
        int layerMask = ~0;
        bool hitTriggers = true;
        const BodySlot* ignoreBody = nullptr;
        bool all = false;
        /// Rays only: the broadphase objects to look at, found beforehand by a box query that
        /// holds the ray (every object whose box the ray crosses); none to walk the broadphase.
        const std::vector<btCollisionObject*>* candidates = nullptr;
    };
    struct CastHit {
        ColliderSlot* slot = nullptr;
        btScalar fraction = 1;
        btVector3 point{0, 0, 0};
        btVector3 normal{0, 0, 0};
    };
    /// Hits from `from` to `to` (one per collider, nearest first; only the nearest unless
    /// `options.all`). radius 0 casts a ray, otherwise a sphere. Does not sync first.
    /// The hits live in a buffer of the world's that the next cast reuses (no allocation once
    /// it has grown): read them before casting again.
    const std::vector<CastHit>& Cast(const btVector3& from, const btVector3& to, btScalar radius,
                                     const CastOptions& options);
    static RaycastHit ToRaycastHit(const CastHit& hit, btScalar length);
    /// World-space bounds of the collider as built; false when it is out of the world.
    bool ColliderBounds(const Collider* collider, btVector3& min, btVector3& max) const;

    // ---- EngineSystem ----
    void InputUpdate() override;
    void PhysicsStep(float stepSeconds) override;
    /// Colliders added during the frame see their object before its deferred destroys.
    void Render() override { FlushPending(); }
    void DeliverContacts() override;
    void OnRuntimeReset() override;

    // ---- Hooks from inside the Bullet step ----
    void BeforeSolve();
    void BeforeIntegrate(btScalar step);

private:
    World();

    // Sync.
    void SyncBodyPoses();
    /// The watched transforms that changed: the colliders on and below them join the queue.
    void QueueWatchedChanges();
    void Queue(ColliderSlot& slot);
    /// The queued and the attached colliders, in creation order (ids), into m_syncList.
    void CollectSyncList();
    /// Looks at the collider; `full` when anything may have changed.
    void SyncCollider(ColliderSlot& slot, bool full);
    /// Whether an attached collider's chain up to its body, enable, activity, layer and
    /// body settings are as at its last full look.
    bool AttachedUnchanged(const ColliderSlot& slot) const;
    void EvaluateCollider(ColliderSlot& slot);
    void SetAttached(ColliderSlot& slot, bool attached);
    void SyncBody(BodySlot& body);
    /// The nearest live body on `t` or a parent.
    BodySlot* FindOwner(const Transform* t) const;
    bool BuildShape(ColliderSlot& slot, const Pose& pose, bool forceConvex);
    void Insert(ColliderSlot& slot);
    void Extract(ColliderSlot& slot);
    void UpdateObjectInfo(ColliderSlot& slot);
    void UpdateBodyInfo(BodySlot& body);
    void ComputeMass(BodySlot& body);
    void CreateRigidBody(BodySlot& body);
    void AddBodyToWorld(BodySlot& body);
    void RemoveBodyFromWorld(BodySlot& body);
    void DetachChildren(BodySlot& body);
    void Teleport(BodySlot& body, const Pose& pose);
    void RefilterAll();

    // Step.
    void RebuildStaticTreeIfDue();
    void ApplyInputs(float step);
    void UpdateWheel(ColliderSlot& slot, float step);
    /// The wheel's ray this step (worked out on first use).
    const ColliderSlot::WheelRay& WheelRayOf(ColliderSlot& slot);
    /// The objects near any of the body's wheel rays this step, into its wheelCandidates.
    void FindWheelCandidates(BodySlot& body);
    void WriteBack();
    void GatherContacts();
    void ApplyInterpolation();
    void RestoreInterpolated(bool stepsFollow);
    void WritePose(BodySlot& body, const Pose& pose);

    std::unique_ptr<btDefaultCollisionConfiguration> m_configuration;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btDbvtBroadphase> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btOverlapFilterCallback> m_filter;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;

    std::vector<std::unique_ptr<ColliderSlot>> m_colliders;
    std::vector<std::unique_ptr<BodySlot>> m_bodies;
    std::uint64_t m_nextId = 1;
    std::uint64_t m_bodyGeneration = 1;
    /// The body generation of the last sync: a new one makes the next sync look at everything.
    std::uint64_t m_syncedGeneration = 0;
    std::vector<ColliderSlot*> m_queue;
    /// Enabled, active colliders with a body, in creation order (ids).
    std::vector<ColliderSlot*> m_attached;
    // Buffers of a sync, kept so that a sync allocates nothing once they have grown.
    std::vector<ColliderSlot*> m_syncList;
    std::vector<Transform*> m_changedTransforms;
    std::vector<const Transform*> m_walk;
    /// Static colliders put into the broadphase since its tree of static objects was rebuilt,
    /// and physics steps since the last of them.
    int m_staticInserts = 0;
    int m_stepsSinceStaticInsert = 0;
    /// Batches below this many inserts keep Bullet's own incremental tree.
    static constexpr int kStaticBatch = 32;
    /// Groups of up to this many leaves are paired bottom-up (cubic in the group size).
    static constexpr int kBottomUpLeaves = 16;
    bool m_dirty = false;
    bool m_refilterAll = false;
    /// Physics steps taken, for the wheels' GroundStep (never reset, so a stamp never repeats).
    std::uint64_t m_stepCount = 0;
    CollisionMatrix m_matrix;
    btVector3 m_gravity{0, btScalar(-9.81), 0};
    // Cast buffers, kept between casts so that a cast allocates nothing (main thread only).
    std::vector<CastHit> m_castHits;
    std::vector<ColliderSlot*> m_castStartsInside;

public:
    // ---- Contact pairs (public for the delivery code in the .cpp) ----
    struct Side {
        std::uint64_t id = 0;
        Handle<Rigidbody> body;
        std::vector<Handle<Collider>> colliders;
    };
    struct Contact {
        Vector3 point;
        /// Toward side a.
        Vector3 normal;
        float separation = 0;
        Handle<Collider> a, b;
    };
    struct Pair {
        Side a, b;
        std::vector<Contact> contacts;
        /// Side a's velocity minus side b's, before the solver.
        Vector3 relativeVelocity;
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

private:
    std::map<PairKey, Pair> m_triggers, m_previousTriggers;
    std::map<PairKey, Pair> m_collisions, m_previousCollisions;
    bool m_stepped = false;
};

} // namespace engine::physics_detail
