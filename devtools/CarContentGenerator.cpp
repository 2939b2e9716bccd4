/*
 * Builds simple procedural car content (textures, meshes, materials, shadow clips and prefab
 * templates) and writes it under an assets folder. GenerateCarContent switches the global device
 * class to the desktop one, starts physics and hands over to CarWriter. The order there matters:
 * meshes and materials go to disk first, then the templates load them back by name while Resources
 * reads from the output folder. Car shapes come from a generator seeded by car, turned into
 * cross-sections and lofted into closed meshes. Names tie the steps together, so a name used for
 * writing must match the one used for loading. The name getters depend on global device class and
 * track, so code that changes those globals puts them back afterwards.
 */
#include "devtools/CarContentGenerator.h"

#include "content/cars/CAR_SPECS.h"
#include "content/device/QUALITY_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "content/cars/WHEEL_SPECS.h"
#include "content/cars/eCarDriver.h"
#include "content/cars/eCarWheel.h"
#include "devtools/ContentWriter.h"
#include "foundation/game/CONST.h"
#include "race/dressing/ShadowControl.h"
#include "vehicle/effects/Skidmarks.h"
#include "vehicle/driving/carWheel.h"

#include "engine/audio/AudioReverbZone.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/data/Material.h"
#include "engine/data/Mesh.h"
#include "engine/data/MeshFilter.h"
#include "engine/data/Resources.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/LensFlare.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace drift::content {

namespace {

using engine::GameObject;
using engine::Json;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;
using TextureType = QUALITY_SPECS::eCarTextureType;
using MeshPtr = std::unique_ptr<Mesh>;

// The folder prefixes end in a slash because names are appended directly. The same prefix serves
// for writing a file and for loading it back, so both sides move together.
constexpr const char* kMeshes = "Meshes/Cars/";
constexpr const char* kMaterials = "Materials/Cars/";
constexpr const char* kShadowClips = "Animations/CarShadow/";
// Serves both as the name of the node below the shadow's root and as the path in the clips'
// curves. If the two differed, the curves would address a node that is not there.
constexpr const char* kShadowMesh = "shadow_mesh";
constexpr float kPi = 3.14159265f;

// ---- Meshes ----

// One cross-section of a lofted shape: its points (x, y) at depth z.
struct Ring {
    float z;
    // Loft joins point i of one ring to point i of the next, so the rings of one shape need the
    // same count, the same starting side and the same direction around the outline.
    std::vector<Vector2> points;
};

// Walks count angles anticlockwise from +x. An exponent of 2 gives a plain ellipse, a higher one
// fills out the corners: at 45 degrees the cosine is 0.707, and with exponent 4 it becomes
// 0.707^0.5 = 0.84, so the point lies at 84% of both half sizes instead of 71%.
std::vector<Vector2> SuperEllipse(float cx, float cy, float halfWidth, float halfHeight, float exponent, int count) {
    std::vector<Vector2> points;
    for (int i = 0; i < count; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(count);
        const float c = std::cos(a), s = std::sin(a);
        // The power is taken of the absolute value and the sign put back afterwards, because
        // std::pow of a negative base with a fractional exponent gives NaN.
        const float px = std::copysign(std::pow(std::fabs(c), 2.0f / exponent), c);
        const float py = std::copysign(std::pow(std::fabs(s), 2.0f / exponent), s);
        points.emplace_back(cx + halfWidth * px, cy + halfHeight * py);
    }
    return points;
}

// The corners run anticlockwise from the upper right, the same direction as SuperEllipse.
std::vector<Vector2> Rect(float cx, float cy, float halfWidth, float halfHeight) {
    return {{cx + halfWidth, cy + halfHeight},
            {cx - halfWidth, cy + halfHeight},
            {cx - halfWidth, cy - halfHeight},
            {cx + halfWidth, cy - halfHeight}};
}

// Adds a triangle that faces away from `inside` (front faces wind clockwise: the face normal
// is Cross(b - a, c - a)).
void AddOutward(Mesh& mesh, int a, int b, int c, const Vector3& inside) {
    // The references stay valid for the whole call because only the triangle list grows here, not
    // the vertex list.
    const Vector3& pa = mesh.vertices[static_cast<std::size_t>(a)];
    const Vector3& pb = mesh.vertices[static_cast<std::size_t>(b)];
    const Vector3& pc = mesh.vertices[static_cast<std::size_t>(c)];
    const Vector3 normal = Vector3::Cross(pb - pa, pc - pa);
    const Vector3 centre = (pa + pb + pc) / 3.0f;
    // A negative dot product means the face looks towards the inner point; swapping two corners
    // turns it round. Callers can therefore pass corners in either order, as long as the point
    // really lies behind the face.
    if (Vector3::Dot(normal, centre - inside) < 0.0f) std::swap(b, c);
    mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
}

// A closed shape through the rings (all with the same number of points), capped at both ends.
MeshPtr Loft(const std::vector<Ring>& rings) {
    // Needs at least two rings: the first is read without a check, and the texture coordinate
    // below divides by the ring count minus one. A box of two 4-point rings gives 8 + 2 = 10
    // vertices and 8 side plus 8 cap triangles.
    auto made = std::make_unique<Mesh>();
    Mesh& mesh = *made;
    const std::size_t count = rings.front().points.size();
    const auto centreOf = [](const Ring& ring) {
        Vector2 sum(0, 0);
        for (const Vector2& p : ring.points) sum = sum + p;
        sum = sum / static_cast<float>(ring.points.size());
        return Vector3(sum.x, sum.y, ring.z);
    };
    // Vertices are stored ring by ring, so point i of ring r has index r * count + i. The index
    // helper below relies on this layout.
    for (std::size_t r = 0; r < rings.size(); ++r)
        for (std::size_t i = 0; i < count; ++i) {
            mesh.vertices.emplace_back(rings[r].points[i].x, rings[r].points[i].y, rings[r].z);
            mesh.uv.emplace_back(static_cast<float>(r) / static_cast<float>(rings.size() - 1),
                                 static_cast<float>(i) / static_cast<float>(count));
        }
    // The modulo closes the outline: with 14 points, point 14 of ring 1 becomes 14 + 0 = 14, the
    // first point of that ring again.
    const auto at = [count](std::size_t r, std::size_t i) { return static_cast<int>(r * count + i % count); };
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        // Each segment is oriented from its own centre rather than the centre of the whole shape,
        // which keeps the test right for long bodies whose height changes along the way.
        const Vector3 inside = (centreOf(rings[r]) + centreOf(rings[r + 1])) / 2.0f;
        for (std::size_t i = 0; i < count; ++i) {
            // Each four-sided patch between two rings is split along one diagonal; both triangles
            // use the same two diagonal corners, so no gap opens between them.
            AddOutward(mesh, at(r, i), at(r + 1, i), at(r + 1, i + 1), inside);
            AddOutward(mesh, at(r, i), at(r + 1, i + 1), at(r, i + 1), inside);
        }
    }
    // A cap is flat in z, so its facing depends only on which side of this middle point it lies.
    // That turns the two caps away from each other.
    const Vector3 middle = (centreOf(rings.front()) + centreOf(rings.back())) / 2.0f;
    for (const std::size_t r : {std::size_t{0}, rings.size() - 1}) {
        // The hub's index is taken before the vertex is added. Hubs go behind all the ring
        // vertices, so the indices computed from ring and point stay correct.
        const int hub = static_cast<int>(mesh.vertices.size());
        mesh.vertices.push_back(centreOf(rings[r]));
        mesh.uv.emplace_back(0.5f, 0.5f);
        for (std::size_t i = 0; i < count; ++i) AddOutward(mesh, hub, at(r, i), at(r, i + 1), middle);
    }
    mesh.RecalculateNormals();
    // The bounds are part of the result: CollisionMesh sizes its box from them.
    mesh.RecalculateBounds();
    return made;
}

// The second argument holds half sizes, so a half depth of 0.03 makes a box 6 cm deep.
MeshPtr Box(const Vector3& centre, const Vector3& half) {
    return Loft({{centre.z - half.z, Rect(centre.x, centre.y, half.x, half.y)},
                 {centre.z + half.z, Rect(centre.x, centre.y, half.x, half.y)}});
}

// The same shape with x and z swapped: a loft along x (the wheels' axle).
MeshPtr AlongX(MeshPtr made) {
    Mesh& mesh = *made;
    for (Vector3& v : mesh.vertices) std::swap(v.x, v.z);
    // Swapping two axes mirrors the shape, which would turn its faces inwards. Exchanging two
    // corners of each triangle turns them outwards again.
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) std::swap(mesh.triangles[t + 1], mesh.triangles[t + 2]);
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    return made;
}

// A flat quad facing up at height y.
MeshPtr Quad(float halfWidth, float halfLength, float y) {
    auto made = std::make_unique<Mesh>();
    Mesh& mesh = *made;
    mesh.vertices = {{-halfWidth, y, -halfLength}, {-halfWidth, y, halfLength}, {halfWidth, y, halfLength},
                     {halfWidth, y, -halfLength}};
    mesh.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Both triangles have an upward normal under the same winding rule as AddOutward. The quad is
    // one-sided: there are no triangles facing down.
    mesh.triangles = {0, 1, 2, 0, 2, 3};
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    return made;
}

// The proportions of one car; drawn from a fixed seed per car, widened and lowered per stage.
struct Shape {
    // The length is centred on the origin with the front at +z. The other values here are a half
    // width and heights above the ground.
    float length, halfWidth, bottom, hood, roof, trunk;
    // The axles are z positions, the rear one negative. The track is the distance from the centre
    // line to a wheel, so wheels stand at x = -track and x = +track.
    float frontAxle, rearAxle, track;
};

Shape ShapeOf(eCarType car, eCarStage stage) {
    // The C++ standard fixes the output of mt19937 for a given seed, so a car gets the same
    // numbers on each run. The stage is left out of the seed, so a car's stages share length,
    // hood, roof and trunk.
    std::mt19937 random(0x5eed0000u + static_cast<std::uint32_t>(car));
    const auto draw = [&](float low, float high) {
        // Scales the raw number by hand, because results of the standard distributions may differ
        // between library implementations. The fraction runs from 0 to 0.9999, so the upper limit
        // itself is not reached.
        return low + (high - low) * static_cast<float>(random() % 10000u) / 10000.0f;
    };
    Shape s{};
    // The order of the draws is part of the result: adding, removing or moving one changes the
    // values drawn after it for all cars.
    s.length = draw(4.0f, 4.6f);
    s.halfWidth = draw(0.85f, 0.95f);
    s.hood = draw(0.7f, 0.85f);
    s.roof = draw(1.25f, 1.4f);
    s.trunk = draw(0.8f, 0.95f);
    const float kit = static_cast<float>(stage);
    // The stage acts only after the drawing. Stage value 2, for instance, adds 4 cm to each side
    // and lowers the bottom from 0.20 to 0.18.
    s.halfWidth += 0.02f * kit;
    s.bottom = 0.2f - 0.01f * kit;
    // The axles scale with the length: a 4.0 m car has them at 1.32 and -1.24, which gives a
    // wheelbase of 2.56 m.
    s.frontAxle = s.length * 0.33f;
    s.rearAxle = -s.length * 0.31f;
    s.track = s.halfWidth - 0.12f;
    return s;
}

// Height of the roof line at t (0 rear .. 1 front).
float Profile(const Shape& s, float t) {
    // The pieces meet without a step: hood height at 0.7, roof at 0.55 and 0.25, trunk at 0.12.
    // Changing one limit means changing the slope formula beside it. In this first piece the terms
    // come to a drop of 0.1 * 0.5, so the nose ends 5 cm below the hood.
    if (t > 0.7f) return s.hood + (s.hood - 0.1f - s.hood) * (t - 0.7f) / 0.3f * 0.5f;
    if (t > 0.55f) return s.hood + (s.roof - s.hood) * (0.7f - t) / 0.15f;
    if (t > 0.25f) return s.roof;
    if (t > 0.12f) return s.trunk + (s.roof - s.trunk) * (t - 0.12f) / 0.13f;
    return s.trunk - 0.05f * (0.12f - t) / 0.12f;
}

MeshPtr BodyMesh(const Shape& s) {
    std::vector<Ring> rings;
    constexpr int kSlices = 14;
    // The slices are spaced 1/13 apart, so both ends are included. Slices 4 to 7 (t from 0.31 to
    // 0.54) lie on the flat roof, the others on the slopes.
    for (int i = 0; i < kSlices; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kSlices - 1);
        // The width is full in the middle and falls evenly to 88% at the nose and the tail.
        const float taper = 1.0f - 0.12f * std::fabs(2.0f * t - 1.0f);
        const float top = Profile(s, t);
        rings.push_back({-s.length / 2 + s.length * t,
                         SuperEllipse(0, (top + s.bottom) / 2, s.halfWidth * taper, (top - s.bottom) / 2, 4.0f, 14)});
    }
    return Loft(rings);
}

MeshPtr WindowsMesh(const Shape& s) {
    std::vector<Ring> rings;
    // The first and last slice sit just inside the sloping parts of the profile, at about 92% and
    // 93% of the way up to the roof, so the glass leans at both ends.
    for (const float t : {0.24f, 0.4f, 0.56f}) {
        const float top = Profile(s, t) + 0.01f;
        // The lower edge lies 2 cm under the hood line. The lowest roof (1.25) is well above the
        // highest hood (0.85), so the height stays positive.
        const float base = s.hood - 0.02f;
        rings.push_back({-s.length / 2 + s.length * t,
                         SuperEllipse(0, (top + base) / 2, s.halfWidth * 0.9f, (top - base) / 2, 4.0f, 10)});
    }
    return Loft(rings);
}

// The convex collision hull: a box just inside the body's bounds.
MeshPtr CollisionMesh(const Mesh& body) {
    const Vector3 centre = body.bounds.center;
    // Each face moves in by 3% of the half extent: with a half length of 2.15 m, the ends come in
    // by about 6 cm. The centre stays that of the body.
    const Vector3 half = body.bounds.extents * 0.97f;
    return Box(centre, half);
}

// ---- Wheels ----

// A car's wheel sizes, from the catalogue's wheel colliders on the templates' radius.
struct Wheels {
    // Each wheel's collider radius: its mesh stands that high above the car's origin, so the
    // car rests level on its colliders.
    std::array<float, 4> height;
    // The radius every wheel is drawn with: the wheel rays stand all four wheels by it.
    float drawn;
};

// The mesh writer and the body templates both take their radii from here, so the mesh name a
// template asks for is one that was written before.
Wheels WheelRadii(eCarType car) {
    Wheels wheels{};
    for (std::size_t i = 0; i < wheels.height.size(); ++i)
        wheels.height[i] = WHEEL_SPECS::GetWheelColliderRadius(car, static_cast<eCarWheel>(i), CarContent::kWheelRadius);
    wheels.drawn = WHEEL_SPECS::GetWheelRayRadius(car, CarContent::kWheelRadius);
    return wheels;
}

// "wheel" for the templates' radius, "wheel_75cm" for another.
std::string WheelMeshName(float radius) {
    // The comparison is exact, so only the unchanged template radius gets the short name. Other
    // radii are rounded to whole centimetres, and two that round alike share one name.
    if (radius == CarContent::kWheelRadius) return "wheel";
    return "wheel_" + std::to_string(std::lround(radius * 100.0f)) + "cm";
}

// ---- Writing ----

class CarWriter {
public:
    // Only a reference is kept, so the ContentWriter has to outlive this object.
    explicit CarWriter(const ContentWriter& out) : m_out(out) {}

    void Run() {
        // Textures, meshes and materials have to be on disk before the first template is built,
        // because templates load meshes and materials through Resources.
        WriteTextures();
        WriteMeshesAndMaterials();
        // From here to the end of the run, Resources loads from the output folder, so templates
        // link to the files just written and not to the game's own assets.
        ResourcesRootScope scope(m_out.Root());
        WriteSharedTemplates();
        for (int c = 0; c < CAR_SPECS::kCarCount; ++c) {
            const auto car = static_cast<eCarType>(c);
            for (int stage = 0; stage < static_cast<int>(eCarStage::stage_qty); ++stage)
                WriteBody(car, static_cast<eCarStage>(stage));
            WriteSpoilers(car);
            WriteConeLights(car);
            WriteCamera(car);
        }
    }

private:
    // Every folder of a texture type the desktop class loads, in a race and in the showroom.
    static std::set<std::string> Folders(TextureType type) {
        // Being a set, it collapses to one entry when race and showroom use the same folder, and
        // the texture is then written once.
        return {QUALITY_SPECS::GetCarTextureQualityFolder(type, false),
                QUALITY_SPECS::GetCarTextureQualityFolder(type, true)};
    }
    // Materials point to the race folder; the showroom copies are written as files but not named
    // in a material here.
    static std::string RaceFolder(TextureType type) { return QUALITY_SPECS::GetCarTextureQualityFolder(type, false); }
    // Pads the id to two digits: id 7 gives "car07", id 12 gives "car12".
    static std::string CarPrefix(eCarType car) {
        const int id = CAR_SPECS::GetCarID(car);
        return std::string(id < 10 ? "car0" : "car") + std::to_string(id);
    }
    static std::string ShadowFile(eCarType car) {
        const std::string path = CAR_SPECS::GetShadowName(car);
        // Without a slash in the path, rfind returns npos, and npos + 1 wraps to 0, so the whole
        // name is kept.
        return path.substr(path.rfind('/') + 1);
    }

    void Png(const std::string& base, TextureType type, const std::string& name) const {
        for (const std::string& folder : Folders(type)) m_out.WritePng(base + folder + "/" + name);
    }

    void WriteTextures() const {
        for (int c = 0; c < CAR_SPECS::kCarCount; ++c) {
            const auto car = static_cast<eCarType>(c);
            const std::string prefix = CarPrefix(car);
            for (int stage = 0; stage < static_cast<int>(eCarStage::stage_qty); ++stage) {
                // The template name is the base for the body's texture, mesh, material and prefab
                // alike; the blend and mask textures add a suffix to it.
                const std::string name = CAR_SPECS::GetTemplateName(car, static_cast<eCarStage>(stage));
                Png("Textures/Cars/", TextureType::main, name);
                Png("Textures/Cars/", TextureType::blend, name + "_alpha");
                Png("Textures/Cars/", TextureType::mask, name + "_mask");
            }
            // Spoilers begin at stage 1. The loops for spoiler meshes, materials and templates
            // start there too and need to stay in step.
            for (int stage = 1; stage < static_cast<int>(eCarStage::stage_qty); ++stage)
                Png("Textures/Spoilers/", TextureType::spoiler,
                    CAR_SPECS::GetSpoilersTextureName(car, static_cast<eCarStage>(stage)));
            // The light texture: named with "lights", so the head-beam step finds it.
            Png("Textures/Cars/", TextureType::lights, prefix + "_lights");
            // The showroom's costume pass textures wheel, interior and driver materials by name.
            m_out.WritePng("Textures/Wheels/" + QUALITY_SPECS::GetCarTextureQualityFolder(TextureType::wheels, true) +
                           "/" + prefix + "_wheels");
            // These per-car textures go only into the showroom folder. The materials written later
            // use the shared "carinterior" texture from the race folder instead.
            const std::string interior = QUALITY_SPECS::GetCarTextureQualityFolder(TextureType::interior, true);
            m_out.WritePng("Textures/Cars/" + interior + "/" + prefix + "_carinterior");
            m_out.WritePng("Textures/Cars/" + interior + "/" + prefix + "_driver");
            Png("Textures/Cars/", TextureType::shadow, ShadowFile(car));
        }
        Png("Textures/Cars/", TextureType::lights, "Cone_light");
        Png("Textures/Cars/", TextureType::interior, "carinterior");
        Png("Textures/Windows/", TextureType::window, "car_windows");
        // Index 0 is also the texture named in each car's wheel material.
        for (int wheel = 0; wheel < 42; ++wheel) {
            Png("Textures/Wheels/", TextureType::wheels, WHEEL_SPECS::GetWheelTextureName(wheel));
            Png("Textures/Wheels/", TextureType::wheelsmask, WHEEL_SPECS::GetWheelMaskTextureName(wheel));
        }
        for (const std::string& folder : Folders(TextureType::cubemap))
            m_out.WriteCubemap("Textures/CubeMaps/" + folder + "/carselect_cubemap");
        // The current track's reflections (the race folders; the showroom's sphere map too).
        for (int t = 0; t < TRACKS::kTrackCount; ++t) {
            const auto track = static_cast<eTrack>(t);
            // An empty name means there is nothing to write for this track, so the file is
            // skipped. The sphere map below follows the same rule.
            if (const std::string cube = TRACKS::GetCarCubeMapName(track); !cube.empty())
                m_out.WriteCubemap("Textures/Tracks/" + RaceFolder(TextureType::cubemap) + "/" + cube);
            if (const std::string sphere = TRACKS::GetCarSphereMapName(track); !sphere.empty())
                m_out.WritePng("Textures/Tracks/" + RaceFolder(TextureType::spheremap) + "/" + sphere);
        }
    }

    void Material(const std::string& name, const std::string& shader, const std::string& mainTex = "") const {
        Json material = {{"shader", shader}};
        // Without a texture path, the "textures" entry is left out altogether rather than written
        // with an empty path.
        if (!mainTex.empty()) material["textures"] = {{"_MainTex", mainTex}};
        m_out.WriteMaterial(kMaterials + name, material);
    }

    void WriteMeshesAndMaterials() const {
        std::set<float> radii;
        // Collects the distinct radii first, so cars that share a radius also share one wheel
        // mesh.
        for (int c = 0; c < CAR_SPECS::kCarCount; ++c) radii.insert(WheelRadii(static_cast<eCarType>(c)).drawn);
        // Twelve points put a vertex exactly at the top and the bottom, so the wheel reaches its
        // full radius where it meets the ground. The loft runs from -0.11 to 0.11 and gives a tyre
        // 22 cm wide after turning.
        for (const float r : radii)
            m_out.WriteMesh(kMeshes + WheelMeshName(r),
                            *AlongX(Loft({{-0.11f, SuperEllipse(0, 0, r, r, 2.0f, 12)}, {0.11f, SuperEllipse(0, 0, r, r, 2.0f, 12)}})));
        m_out.WriteMesh(std::string(kMeshes) + "lamp", *Box({0, 0, 0}, {0.12f, 0.05f, 0.03f}));
        // Unlike the lamp, driver and bumper, which are centred on their own nodes, the interior
        // is modelled in car coordinates, because its node sits at the car's origin.
        m_out.WriteMesh(std::string(kMeshes) + "interior", *Box({0, 0.7f, -0.1f}, {0.7f, 0.25f, 0.8f}));
        m_out.WriteMesh(std::string(kMeshes) + "driver", *Box({0, 0, 0}, {0.2f, 0.35f, 0.2f}));
        m_out.WriteMesh(std::string(kMeshes) + "bumper", *Box({0, 0, 0}, {0.85f, 0.15f, 0.12f}));
        // Lies 2 cm above the ground plane, which keeps it from coinciding with a flat surface at
        // height 0.
        m_out.WriteMesh(std::string(kMeshes) + "shadow", *Quad(1.1f, 2.5f, 0.02f));
        // Opens from 0.2 by 0.12 m at the lamp to 5 by 2 m at a distance of 12 m. The far end is
        // centred 0.4 m lower, so the beam tilts down.
        m_out.WriteMesh(std::string(kMeshes) + "cone",
                        *Loft({{0.0f, SuperEllipse(0, 0, 0.1f, 0.06f, 2.0f, 10)},
                              {12.0f, SuperEllipse(0, -0.4f, 2.5f, 1.0f, 2.0f, 10)}}));
        for (int stage = 1; stage < static_cast<int>(eCarStage::stage_qty); ++stage) {
            // Higher stages are larger: stage 2 gives a centre height of 0.16, a half width of 0.8
            // and a half depth of 0.18. One mesh per stage serves all cars; the car's own look
            // comes from the material.
            const float k = static_cast<float>(stage);
            m_out.WriteMesh(std::string(kMeshes) + "spoiler_stg0" + std::to_string(stage),
                            *Box({0, 0.08f + 0.04f * k, 0}, {0.7f + 0.05f * k, 0.03f, 0.12f + 0.03f * k}));
        }

        Material("car_shadow", QUALITY_SPECS::GetShadowShader());
        Material("cone_light", "Tolmek/Lights/Follow", "Textures/Cars/" + RaceFolder(TextureType::lights) + "/Cone_light");
        // The ribbon's vertex alpha fades each mark out; an opaque shader would draw faded marks black.
        Material("skidmarks", "Particles/Alpha Blended");
        for (int c = 0; c < CAR_SPECS::kCarCount; ++c) {
            const auto car = static_cast<eCarType>(c);
            const std::string prefix = CarPrefix(car);
            for (int stage = 0; stage < static_cast<int>(eCarStage::stage_qty); ++stage) {
                const std::string name = CAR_SPECS::GetTemplateName(car, static_cast<eCarStage>(stage));
                const MeshPtr body = BodyMesh(ShapeOf(car, static_cast<eCarStage>(stage)));
                m_out.WriteMesh(kMeshes + name, *body);
                // Built from the finished body mesh, so the hull follows the stage's extra width
                // and lower bottom.
                m_out.WriteMesh(kMeshes + name + "_col", *CollisionMesh(*body));
                Material(name, QUALITY_SPECS::GetCarShader(), "Textures/Cars/" + RaceFolder(TextureType::main) + "/" + name);
            }
            // One windows mesh serves all stages of a car, because hood, roof and length do not
            // change with the stage. It keeps the default stage's width.
            m_out.WriteMesh(kMeshes + prefix + "_windows", *WindowsMesh(ShapeOf(car, eCarStage::stage_default)));
            for (int stage = 1; stage < static_cast<int>(eCarStage::stage_qty); ++stage) {
                const std::string spoiler = CAR_SPECS::GetSpoilersTextureName(car, static_cast<eCarStage>(stage));
                Material(spoiler, QUALITY_SPECS::GetSpoilerShader(false),
                         "Textures/Spoilers/" + RaceFolder(TextureType::spoiler) + "/" + spoiler);
            }
            Material(prefix + "_windows", QUALITY_SPECS::GetWindowShader(false, eCarDriver::player, car, false),
                     "Textures/Windows/" + RaceFolder(TextureType::window) + "/car_windows");
            Material(prefix + "_lights", "Tolmek/Lights/NoOffset",
                     "Textures/Cars/" + RaceFolder(TextureType::lights) + "/" + prefix + "_lights");
            Material(prefix + "_wheels", QUALITY_SPECS::GetWheelShader(false),
                     "Textures/Wheels/" + RaceFolder(TextureType::wheels) + "/" + WHEEL_SPECS::GetWheelTextureName(0));
            const std::string interior = "Textures/Cars/" + RaceFolder(TextureType::interior) + "/carinterior";
            Material(prefix + "_carinterior", "Standard", interior);
            Material(prefix + "_driver", "Standard", interior);
            Material(prefix + "_collision_mesh", "Standard");
        }
    }

    // ---- Template objects ----

    static GameObject& Node(GameObject& parent, const std::string& name, const Vector3& position) {
        // The position is applied after parenting and is therefore relative to the parent: a lamp
        // at x = -0.6 below a node at (0, 0.6, front) ends up at (-0.6, 0.6, front).
        GameObject* node = GameObject::Create(name);
        node->GetTransform()->SetParent(parent.GetTransform(), false);
        node->GetTransform()->SetLocalPosition(position);
        return *node;
    }
    static void Draw(GameObject& object, const std::string& mesh, const std::string& material) {
        object.AddComponent<engine::MeshFilter>()->SetSharedMesh(LoadMesh(mesh));
        object.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(LoadMaterial(material));
    }
    static engine::Mesh* LoadMesh(const std::string& name) {
        // A failed load is logged and returned as null, and the caller hands it on unchanged; the
        // run does not stop here. Materials are treated the same way.
        auto* mesh = engine::Resources::Load<engine::Mesh>(kMeshes + name);
        if (!mesh) engine::Log::Warning("GenerateCarContent: mesh \"" + name + "\" did not load; it is left out.");
        return mesh;
    }
    static engine::Material* LoadMaterial(const std::string& name) {
        auto* material = engine::Resources::Load<engine::Material>(kMaterials + name);
        if (!material) engine::Log::Warning("GenerateCarContent: material \"" + name + "\" did not load; it is left out.");
        return material;
    }

    void WriteBody(eCarType car, eCarStage stage) const {
        const std::string name = CAR_SPECS::GetTemplateName(car, stage);
        const std::string prefix = CarPrefix(car);
        const Shape s = ShapeOf(car, stage);
        const std::string lights = prefix + "_lights";
        const Wheels wheels = WheelRadii(car);
        const float front = s.length / 2, rear = -s.length / 2;

        TemplateTree tree(name);
        GameObject& root = tree.Root();
        // The root itself carries the visible body, so the other parts hang below it and are
        // placed in car coordinates.
        Draw(root, name, name);
        Draw(Node(root, "car_col", {0, 0, 0}), name + "_col", prefix + "_collision_mesh");
        Draw(Node(root, "windows_mesh", {0, 0, 0}), prefix + "_windows", prefix + "_windows");
        // The order is front left, front right, rear left, rear right. It has to match
        // arWheelNames and the eCarWheel index used for the heights, or a name would land on the
        // wrong corner.
        const float wheelX[] = {-s.track, s.track, -s.track, s.track};
        const float wheelZ[] = {s.frontAxle, s.frontAxle, s.rearAxle, s.rearAxle};
        for (std::size_t i = 0; i < 4; ++i)
            Draw(Node(root, std::string(CAR_SPECS::arWheelNames[i]), {wheelX[i], wheels.height[i], wheelZ[i]}),
                 WheelMeshName(wheels.drawn), prefix + "_wheels");
        GameObject& beams = Node(root, "headbeams", {0, 0.6f, front});
        Draw(Node(beams, "light_headbeam_FL", {-0.6f, 0, 0}), "lamp", lights);
        Draw(Node(beams, "light_headbeam_FR", {0.6f, 0, 0}), "lamp", lights);
        // This node has no mesh: it only marks a place, at trunk height and 25 cm in from the rear
        // end. The bumper nodes, single headlights and exhausts are bare markers as well.
        Node(root, "spoiler_position", {0, s.trunk, rear + 0.25f});
        // Both bumpers share one mesh and take the body's material, so they carry the same texture
        // as the stage they belong to.
        Draw(Node(root, "front_bumper_mesh", {0, 0.35f, front - 0.05f}), "bumper", name);
        Draw(Node(root, "rear_bumper_mesh", {0, 0.35f, rear + 0.05f}), "bumper", name);
        // Uses the same corner order as the wheels, and has to agree with arBumperNodeNames.
        const float nodeX[] = {-0.7f, 0.7f, -0.7f, 0.7f};
        const float nodeZ[] = {front, front, rear, rear};
        for (std::size_t i = 0; i < 4; ++i)
            Node(root, std::string(CAR_SPECS::arBumperNodeNames[i]), {nodeX[i], 0.35f, nodeZ[i]});
        GameObject& cabin = Node(root, "car_interior", {0, 0, 0});
        Draw(cabin, "interior", prefix + "_carinterior");
        GameObject& driver = Node(cabin, "driver_driver", {-0.37f, 0.75f, -0.2f});
        Draw(driver, "driver", prefix + "_driver");
        // Relative to the driver, not the car: the pivot ends up at (-0.37, 0.95, 0.25) in car
        // coordinates.
        Node(driver, "steeringwheel_rotation", {0, 0.2f, 0.45f});
        Node(root, "headlight_L", {-0.62f, 0.62f, front});
        Node(root, "headlight_R", {0.62f, 0.62f, front});
        Draw(Node(root, "headlights", {0, 0.62f, front}), "lamp", lights);
        Draw(Node(root, "reverselights", {0, 0.55f, rear}), "lamp", lights);
        GameObject& brake = Node(root, car == CarContent::kCapitalBrakelightsCar ? "Brakelights" : "brakelights",
                                 {0, 0.7f, rear});
        Draw(Node(brake, "light_brake_RR", {0.62f, 0, 0}), "lamp", lights);
        Draw(Node(brake, "light_brake_RL", {-0.62f, 0, 0}), "lamp", lights);
        Draw(Node(root, "light_ground", {0, 0.03f, 0}), "lamp", lights);
        const char* exhausts[] = {"exhaust_L_01", "exhaust_L_02", "exhaust_R_01", "exhaust_R_02"};
        // The numbers run from left to right and are not mirrored: on the left 01 is the outer
        // pipe, on the right it is the inner one.
        const float exhaustX[] = {-0.45f, -0.33f, 0.33f, 0.45f};
        for (std::size_t i = 0; i < 4; ++i) Node(root, exhausts[i], {exhaustX[i], 0.28f, rear - 0.02f});
        m_out.WriteTemplate("Prefabs/InGame/Cars/" + name, root);
    }

    void WriteSpoilers(eCarType car) const {
        for (int stage = 1; stage < static_cast<int>(eCarStage::stage_qty); ++stage) {
            const auto kit = static_cast<eCarStage>(stage);
            const std::string name = CAR_SPECS::GetSpoilerTemplateName(car, kit);
            TemplateTree tree(name);
            // The mesh name is put together exactly as in WriteMeshesAndMaterials; the two have to
            // change together.
            Draw(tree.Root(), "spoiler_stg0" + std::to_string(stage), CAR_SPECS::GetSpoilersTextureName(car, kit));
            m_out.WriteTemplate("Prefabs/Spoilers/" + name, tree.Root());
        }
    }

    void WriteConeLights(eCarType car) const {
        // The path getter takes no device class as an argument, so the global is switched for each
        // folder. It is put back at the end because the templates that follow still need the
        // desktop names.
        const eDeviceClassQvn saved = CONST::DEVICE_CLASS;
        // The slow Android class reads its own folder; every other class the standard one.
        for (const eDeviceClassQvn deviceClass : {eDeviceClassQvn::AndroidSlowDevice, CarContent::kDesktopClass}) {
            CONST::DEVICE_CLASS = deviceClass;
            const std::string path = CAR_SPECS::GetVolumetricConeLightName(car);
            TemplateTree tree(path.substr(path.rfind('/') + 1));
            Draw(tree.Root(), "cone", "cone_light");
            m_out.WriteTemplate(path, tree.Root());
        }
        CONST::DEVICE_CLASS = saved;
    }

    void WriteCamera(eCarType car) const {
        const std::string path = CAR_SPECS::GetCarCameraName(car);
        TemplateTree tree(path.substr(path.rfind('/') + 1));
        // Chase, side and front views; the race cameras pick one by the slide direction.
        const Vector3 nodes[] = {{0, 1.8f, -6.0f}, {-4.0f, 1.2f, -3.0f}, {4.0f, 1.2f, -3.0f},
                                 {0, 2.5f, -8.0f}, {-3.0f, 0.8f, 3.5f}, {3.0f, 0.8f, 3.5f}};
        for (int i = 0; i < 6; ++i) {
            GameObject& node = Node(tree.Root(), "camera" + std::to_string(i + 1), nodes[i]);
            // Points each camera at a spot 0.7 m above the car's origin. The first one, at (0,
            // 1.8, -6), looks along (0, -1.1, 6), about 10 degrees downwards.
            node.GetTransform()->SetLocalRotation(engine::Quaternion::LookRotation(Vector3(0, 0.7f, 0) - nodes[i]));
        }
        m_out.WriteTemplate(path, tree.Root());
    }


    // The shadow's shape clips move and stretch the mesh, which hangs below the shadow's root:
    // the root itself follows the car, the clips pose only the mesh. Time 0 is the shape under a
    // sun straight above, time 1 the shape with the sun on the horizon at that side.
    void WriteShadow() const {
        struct ShadowClip {
            const char* name;
            Vector3 offset; // of the mesh at time 1
            Vector3 scale;
        };
        // Offset and scale together push the shadow mainly to one side. For "front", the half
        // length grows from 2.5 to 5 and moves by 1.2, so the quad reaches from -3.8 to 6.2; for
        // "left", it spans -3.44 to 1.84 in x instead of -1.1 to 1.1.
        const ShadowClip clips[] = {{"front", {0.0f, 0.0f, 1.2f}, {1.0f, 1.0f, 2.0f}},
                                    {"left", {-0.8f, 0.0f, 0.0f}, {2.4f, 1.0f, 1.0f}},
                                    {"rear", {0.0f, 0.0f, -1.2f}, {1.0f, 1.0f, 2.0f}},
                                    {"right", {0.8f, 0.0f, 0.0f}, {2.4f, 1.0f, 1.0f}}};
        const auto vector = [](const Vector3& v) { return Json::array({v.x, v.y, v.z}); };
        // Each curve has just two keys, the neutral pose at time 0 and the end pose at time 1, so
        // the clip length of 1 below has to match the last key.
        const auto keys = [&](const Vector3& start, const Vector3& end) {
            return Json::array({Json{{"time", 0}, {"value", vector(start)}}, Json{{"time", 1}, {"value", vector(end)}}});
        };
        for (const ShadowClip& clip : clips) {
            const Json curves = Json::array(
                {Json{{"path", kShadowMesh}, {"property", "localPosition"}, {"keys", keys(Vector3::zero, clip.offset)}},
                 Json{{"path", kShadowMesh}, {"property", "localScale"}, {"keys", keys(Vector3::one, clip.scale)}}});
            // This path needs the "Resources/" prefix and the extension, while the load further
            // down uses neither. The clips are written before the template, since the template
            // loads them.
            m_out.WriteText(std::string("Resources/") + kShadowClips + clip.name + ".anim",
                            engine::WriteJson(Json{{"length", 1}, {"wrapMode", "ClampForever"}, {"curves", curves}}, 2) +
                                "\n");
        }
        TemplateTree tree("CarShadow");
        GameObject& mesh = Node(tree.Root(), kShadowMesh, Vector3::zero);
        auto* renderer = mesh.AddComponent<engine::SkinnedMeshRenderer>();
        renderer->SetSharedMesh(LoadMesh("shadow"));
        renderer->SetSharedMaterial(LoadMaterial("car_shadow"));
        auto* animation = tree.Root().AddComponent<engine::Animation>();
        // Keeps the component from starting a clip on its own when the shadow appears.
        animation->SetPlayAutomatically(false);
        // The player's clip list has no setter of its own: it is filled as the template reader
        // fills it, through its registered field.
        const engine::FieldInfo* field = engine::ClassRegistry::Info<engine::Animation>().FindField("clips");
        // The cast from the raw field address is not checked, so the element type has to stay
        // identical to the one Animation declares. The field is found by its text name, which has
        // to follow any rename as well.
        auto& list = *static_cast<std::vector<engine::Handle<engine::AnimationClip>>*>(field->Address(*animation));
        // The list keeps the order of the table above: front, left, rear, right.
        for (const ShadowClip& clip : clips)
            list.emplace_back(engine::Resources::Load<engine::AnimationClip>(std::string(kShadowClips) + clip.name));
        tree.Root().AddComponent<ShadowControl>();
        m_out.WriteTemplate("Prefabs/InGame/CarShadow", tree.Root());
    }

    void WriteSharedTemplates() const {
        WriteShadow();
        for (const char* path : {"Prefabs/InGame/carLensflare", "_SHARED/Prefabs/carLensflareReplay"}) {
            const std::string name = path;
            // The root object takes the last part of the path as its name, so it agrees with the
            // file name.
            TemplateTree tree(name.substr(name.rfind('/') + 1));
            tree.Root().AddComponent<engine::LensFlare>();
            m_out.WriteTemplate(path, tree.Root());
        }
        {
            TemplateTree tree("ReverbEffect");
            tree.Root().AddComponent<engine::AudioReverbZone>();
            m_out.WriteTemplate("_SHARED/Prefabs/ReverbEffect", tree.Root());
        }
        {
            TemplateTree tree("Skidmarker");
            tree.Root().AddComponent<engine::MeshFilter>();
            tree.Root().AddComponent<engine::MeshRenderer>()->SetSharedMaterial(LoadMaterial("skidmarks"));
            tree.Root().AddComponent<Skidmarks>();
            m_out.WriteTemplate("Prefabs/InGame/Skidmarker", tree.Root());
        }
        // One template is written for each name that some device class and track can ask for, not
        // just for the desktop class.
        for (const std::string& name : CarContent::ParticleTemplateNames()) {
            TemplateTree tree(name);
            tree.Root().AddComponent<engine::ParticleSystem>();
            m_out.WriteTemplate(std::string(CAR_SPECS::c_szParticlePathRoot) + name, tree.Root());
        }
        for (const char* side : {"front", "rear"}) {
            TemplateTree tree(side);
            tree.Root().AddComponent<carWheel>();
            auto* wheel = tree.Root().AddComponent<engine::WheelCollider>();
            // This is the common base radius; WheelRadii passes the same constant to the catalogue
            // to obtain a car's own radii.
            wheel->SetRadius(CarContent::kWheelRadius);
            wheel->SetSuspensionDistance(CarContent::kSuspensionDistance);
            // carWheel.SetParent enables it once the wheel stands beside its mesh.
            wheel->SetEnabled(false);
            m_out.WriteTemplate(std::string("Prefabs/WheelColliders/") + side, tree.Root());
        }
    }

    const ContentWriter& m_out;
};

} // namespace

// Asks the getters under each combination of device class and track, since their answers depend on
// those globals. The set removes repeated names. Three fixed names are added because the loops do
// not ask for them.
std::set<std::string> CarContent::ParticleTemplateNames() {
    std::set<std::string> names = {"sparks_shuriken", "tireSmoke_mainmenu_shuriken", "backfire01_shuriken"};
    const eDeviceClassQvn savedClass = CONST::DEVICE_CLASS;
    const eTrack savedTrack = CONST::TRACK_TYPE;
    for (int c = 0; c < static_cast<int>(eDeviceClassQvn::qty); ++c) {
        CONST::DEVICE_CLASS = static_cast<eDeviceClassQvn>(c);
        for (int track = 0; track < TRACKS::kTrackCount; ++track) {
            CONST::TRACK_TYPE = static_cast<eTrack>(track);
            names.insert(QUALITY_SPECS::GetTiresmokeTemplateName());
            names.insert(QUALITY_SPECS::GetTiresmokeOfftrackTemplateName());
            // An empty name means no snow smoke for this combination. It is dropped, as it would
            // otherwise become a template without a name.
            if (std::string snow = QUALITY_SPECS::GetTiresmokeSnowTemplateName(); !snow.empty()) names.insert(snow);
        }
    }
    // CarWriter calls this in the middle of its run, so both globals have to be back in place
    // before the next template is written.
    CONST::DEVICE_CLASS = savedClass;
    CONST::TRACK_TYPE = savedTrack;
    return names;
}

// Paths are relative to the assets root and include "Resources/", unlike the paths passed to
// WriteTemplate and WriteMesh.
std::vector<std::string> CarContent::OwnedFolders() {
    return {"Resources/Animations/CarShadow",
            "Resources/Materials/Cars",
            "Resources/Meshes/Cars",
            "Resources/Prefabs/InGame/Cars",
            "Resources/Prefabs/InGame/Carcameras",
            "Resources/Prefabs/InGame/Carlights",
            "Resources/Prefabs/InGame/Carlights_low",
            "Resources/Prefabs/InGame/Particles",
            "Resources/Prefabs/Spoilers",
            "Resources/Prefabs/WheelColliders",
            "Resources/Textures/Cars",
            "Resources/Textures/CubeMaps",
            "Resources/Textures/Spoilers",
            "Resources/Textures/Wheels",
            "Resources/Textures/Windows",
            "Resources/_SHARED/Prefabs"};
}

// These prefabs lie directly in Prefabs/InGame. That folder is not in the list above, only some of
// its subfolders are, so the files are named one by one.
std::vector<std::string> CarContent::OwnedFiles() {
    return {"Resources/Prefabs/InGame/CarShadow.prefab", "Resources/Prefabs/InGame/carLensflare.prefab",
            "Resources/Prefabs/InGame/Skidmarker.prefab"};
}

void GenerateCarContent(const std::string& assetsRoot) {
    // Texture folders, shaders and template names are those of the desktop class.
    const eDeviceClassQvn savedClass = CONST::DEVICE_CLASS;
    CONST::DEVICE_CLASS = CarContent::kDesktopClass;
    // The wheel-collider templates need the physics world; made now, it reads its settings
    // from the game's assets rather than from the output folder.
    engine::Physics::Initialize();
    ContentWriter out(assetsRoot);
    CarWriter(out).Run();
    // Gives the caller back the device class it had before; the generator's switch to desktop is
    // meant to last only for this call.
    CONST::DEVICE_CLASS = savedClass;
}

} // namespace drift::content
