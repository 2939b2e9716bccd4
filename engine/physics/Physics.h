#pragma once
// The physics world's settings and queries. The world is an engine system: it registers with
// the runtime on first use (any physics component, query or call here) and steps inside each
// runtime physics step, after the physics-step callbacks. Runtime::Reset empties it and
// restores the gravity and the layer collision matrix from the project settings.
//
// Queries (world space; directions need not be unit length; a zero direction hits nothing):
// - see the world as of the last physics step plus the colliders added since;
//   SyncTransforms brings in every other change made since (moves, enables, layers);
// - take a layer mask (bit n for layer n) and hit triggers too;
// - skip a collider the cast starts inside of (for a sphere: overlaps at the start), and
//   the back faces of triangle meshes;
// - distances above kMaxCastDistance (infinity included) count as kMaxCastDistance;
// - rays hit boxes, spheres and capsules exactly, whatever their size; spheres touch the
//   triangles of meshes exactly (a triangle the sphere overlaps at the start rules its mesh
//   out when the sphere moves closer to it, and is passed by when it moves away);
// - Raycast, Linecast and SphereCast allocate no memory (main thread only, as all of physics).

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Physics {
    /// Every layer but 2 ("Ignore Raycast").
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr int kAllLayers = ~0;
    /// Metres; longer casts are cut to this.
    static constexpr float kMaxCastDistance = 100000.0f;

    /// Registers the world with the runtime and loads the project settings; later calls do
    /// nothing. Components and queries do it on first use.
    static void Initialize();
    /// Path of the project settings file: <assets>/Settings/Physics.json.
    static std::string SettingsPath();
    /// Replaces the layer collision matrix and layer names with the file's:
    ///   {"layers": {"10": "Ground", ...}, "collisions": {"Ground": ["Default", 11, ...], ...}}
    /// A layer with a row (by name or number) collides only with the layers it lists; one
    /// without a row with every layer that allows it; rows that disagree about a pair are a
    /// logged warning and the pair does not collide. A missing or bad file is a logged
    /// warning and leaves every layer colliding with every layer; false then.
    static bool LoadCollisionMatrix(const std::string& path);

    /// World gravity in m/s² (default (0, -9.81, 0)).
    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);

    /// Layers 0..31; out-of-range layers are a logged error (GetIgnoreLayerCollision then
    /// answers true).
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    /// The name the settings give a layer ("" when none or out of range), and the layer of a
    /// name (-1 when unknown).
    static std::string LayerToName(int layer);
    static int NameToLayer(std::string_view name);

    /// Brings transform, enable, activity and layer changes made since the last physics step
    /// into the world for the queries that follow.
    static void SyncTransforms();

    /// The nearest hit along the ray within `maxDistance`.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kMaxCastDistance,
                        int layerMask = kDefaultRaycastLayers);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kMaxCastDistance, int layerMask = kDefaultRaycastLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kMaxCastDistance,
                        int layerMask = kDefaultRaycastLayers);
    /// One hit per collider (its nearest), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kMaxCastDistance,
                                              int layerMask = kDefaultRaycastLayers);
    /// The nearest hit on the segment from `start` to `end`.
    static bool Linecast(const Vector3& start, const Vector3& end, int layerMask = kDefaultRaycastLayers);
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         int layerMask = kDefaultRaycastLayers);
    /// Sweeps a sphere of `radius` from `origin` along `direction`; the nearest hit.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = kMaxCastDistance, int layerMask = kDefaultRaycastLayers);
};

} // namespace engine
