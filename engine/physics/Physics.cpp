/*
 * Forwards settings and queries to the one physics world, turning away unusable input first. The
 * ray, line and sphere queries all end in Cast, which clamps the length, normalizes the direction,
 * flushes pending work and asks the world for hits; a ray is a cast of radius 0. The hits sit in
 * storage that the next cast reuses, so each query converts them to RaycastHit values before it
 * returns.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/physics/internal/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

physics_detail::World& TheWorld() { return physics_detail::World::Get(); }

btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }

bool ValidLayer(int layer) { return layer >= 0 && layer < physics_detail::CollisionMatrix::kLayerCount; }

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float CastLength(float maxDistance) {
    // NaN needs its own test because NaN <= 0 is false. A length of -5 gives 0, and infinity gives
    // 100000.
    if (std::isnan(maxDistance) || maxDistance <= 0) return 0;
    return std::min(maxDistance, Physics::kMaxCastDistance);
}

using CastHits = std::vector<physics_detail::World::CastHit>;

// The world's hits for the cast (valid until the next cast), or none when there is nothing
// to cast.
const CastHits& Cast(const Vector3& origin, const Vector3& direction, float maxDistance, float radius, int layerMask,
                     bool all, float& length) {
    // Static because Cast returns a reference, and a local empty vector would be gone by the time
    // the caller reads it.
    static const CastHits none;
    length = CastLength(maxDistance);
    const Vector3 unit = direction.Normalized();
    if (length <= 0 || unit == Vector3::zero || !Finite(origin)) return none;
    physics_detail::World& world = TheWorld();
    world.FlushPending();
    physics_detail::World::CastOptions options;
    options.layerMask = layerMask;
    options.all = all;
    // The end point uses the unit direction, so from (0, 0, 0) along (0, 0, 2) with maxDistance 10
    // the cast ends at (0, 0, 10), not (0, 0, 20).
    return world.Cast(ToBt(origin), ToBt(origin + unit * length), radius, options);
}

bool CastNearest(const Vector3& origin, const Vector3& direction, float maxDistance, float radius, int layerMask,
                 RaycastHit& hit) {
    float length = 0;
    const CastHits& hits = Cast(origin, direction, maxDistance, radius, layerMask, false, length);
    // On a miss `hit` keeps whatever the caller had in it, so the return value must be tested
    // before reading it.
    if (hits.empty()) return false;
    // The length passed on is the clamped one that the world swept, not the caller's maxDistance.
    hit = physics_detail::World::ToRaycastHit(hits.front(), length);
    return true;
}

} // namespace

void Physics::Initialize() { TheWorld(); }

std::string Physics::SettingsPath() { return Resources::Root() + "/Settings/Physics.json"; }

bool Physics::LoadCollisionMatrix(const std::string& path) { return TheWorld().LoadSettings(path); }

Vector3 Physics::Gravity() {
    const btVector3& g = TheWorld().GravityVector();
    return Vector3(g.x(), g.y(), g.z());
}

void Physics::SetGravity(const Vector3& gravity) {
    if (!Finite(gravity)) {
        Log::Warning("Physics.SetGravity: the gravity must be finite; ignored.");
        return;
    }
    TheWorld().SetGravity(ToBt(gravity));
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Log::Error("Physics.GetIgnoreLayerCollision: layers must be 0..31.");
        return true;
    }
    return !TheWorld().Matrix().Collides(layer1, layer2);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Log::Error("Physics.IgnoreLayerCollision: layers must be 0..31.");
        return;
    }
    physics_detail::World& world = TheWorld();
    // Collides means the opposite of `ignore`, so the two differ exactly when the pair is already
    // in the wanted state, and MatrixChanged is then skipped. For a colliding pair and ignore =
    // true both are true, so the pair is switched off.
    if (world.Matrix().Collides(layer1, layer2) != ignore) return;
    world.Matrix().Set(layer1, layer2, !ignore);
    world.MatrixChanged();
}

std::string Physics::LayerToName(int layer) { return ValidLayer(layer) ? TheWorld().Matrix().Name(layer) : std::string(); }

int Physics::NameToLayer(std::string_view name) { return TheWorld().Matrix().Find(name); }

void Physics::SyncTransforms() { TheWorld().SyncAll(); }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    return CastNearest(origin, direction, maxDistance, 0, layerMask, hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask) {
    float length = 0;
    std::vector<RaycastHit> out;
    const CastHits& hits = Cast(origin, direction, maxDistance, 0, layerMask, true, length);
    out.reserve(hits.size());
    for (const auto& h : hits)
        out.push_back(physics_detail::World::ToRaycastHit(h, length));
    return out;
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask) {
    // The unnormalized difference is fine as a direction because Cast normalizes it; its magnitude
    // stops the cast at `end`. From (0, 0, 0) to (3, 4, 0) the length is 5. Equal end points give
    // length 0 and no hit, and a segment longer than kMaxCastDistance is cut short.
    return Raycast(start, end - start, hit, (end - start).Magnitude(), layerMask);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask) {
    // Radius 0 is what the ray queries pass to CastNearest, so a sphere must be larger than that.
    if (!std::isfinite(radius) || radius <= 0) {
        Log::Warning("Physics.SphereCast: the radius must be above 0; nothing is cast.");
        return false;
    }
    return CastNearest(origin, direction, maxDistance, radius, layerMask, hit);
}

} // namespace engine
