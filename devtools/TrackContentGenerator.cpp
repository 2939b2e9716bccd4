#include "devtools/TrackContentGenerator.h"

#include "devtools/DressingContentGenerator.h"

#include "devtools/ContentWriter.h"

#include "content/device/QUALITY_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "content/tracks/TRACKS_QUALITY.h"
#include "content/tracks/eMaterialType.h"
#include "foundation/game/CONST.h"
#include "race/flow/GameController.h"
#include "race/flow/LevelLoading.h"
#include "race/dressing/ShaderLightMapData.h"
#include "race/flow/TimeManager.h"
#include "race/flow/Timer.h"
#include "screens_race/HUDController.h"
#include "screens_race/TutorialController.h"
#include "vehicle/score/ComboController.h"
#include "vehicle/display/DamageController.h"

#include "engine/audio/AudioListener.h"
#include "engine/codec/Json.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/FileSystem.h"
#include "engine/data/Material.h"
#include "engine/data/Mesh.h"
#include "engine/data/MeshFile.h"
#include "engine/data/MeshFilter.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h" // the tutorial controller holds a collider handle
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/SpriteText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace trackgen {

using engine::GameObject;
using engine::Vector3;

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfRoad = 6.0f;    // the road is 12 m wide
constexpr float kEdge = 14.0f;       // verges run 8 m beyond the road to the walls
constexpr float kWallHeight = 1.5f;
constexpr float kRoadLift = 0.02f;   // the drawn road lies just above the ground it is cut from
constexpr float kGateDepth = 1.0f;
constexpr float kGateHeight = 4.0f;
constexpr float kStartDistance = 6.0f; // start points stand this far along the course
constexpr float kFinishBeforeEnd = 10.0f; // the finish gate stands this far before the course's end
// Road beyond a point-to-point course's end, straight on and level: after the finish the car
// brakes to a stop by itself. At the top of the car scale (35000 N over 2000 kg against a drag
// of 0.3 a second, 58 m/s) it comes to rest about 115 m past the finish line; the rest is margin.
constexpr float kRunOff = 150.0f;

// ---------------------------------------------------------------------------------------
// The track materials are the records of the texture-quality tables (index scene - 1).

using T = eMaterialType;

const std::vector<MaterialQuality>& Records(int scene) { return TRACKS_QUALITY::GetMaterialQuality(scene - 1); }

std::string TwoDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

std::string FourDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", n);
    return text;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// ---------------------------------------------------------------------------------------
// The course: straights and arcs of constant radius, sampled along its length s (metres).

struct Piece {
    float length;
    float turn; // radians, positive to the right; 0 for a straight
};

struct Pose {
    Vector3 position;
    float yaw; // radians from +z towards +x
};

Vector3 Forward(float yaw) { return {std::sin(yaw), 0.0f, std::cos(yaw)}; }
Vector3 Right(float yaw) { return {std::cos(yaw), 0.0f, -std::sin(yaw)}; }

using MapArea = drift::content::TrackMapOutline;

struct Course {
    std::vector<Piece> pieces;
    std::vector<float> pieceStart;
    std::vector<Pose> pieceStartPose;
    float length = 0.0f; // of the race, start to the course's end
    float runOff = 0.0f; // the last piece: road beyond the course's end
    float roadLength = 0.0f; // the race and the run-off
    bool loop = false;
    float forkStart = 0.0f;
    float forkEnd = 0.0f;
    float forkWidth = 0.0f; // lateral offset of each branch's centre at the widest
    float hillHeight = 0.0f;
    float hillWave = 1.0f;
    float checkpointStep = 80.0f;
    Vector3 shift; // moves the course's box centre to the origin
    std::vector<float> sectionEnds;

    void Lay() {
        Pose pose{{0, 0, 0}, 0.0f};
        float s = 0.0f;
        pieceStart.clear();
        pieceStartPose.clear();
        for (const Piece& piece : pieces) {
            pieceStart.push_back(s);
            pieceStartPose.push_back(pose);
            pose = Advance(pose, piece, piece.length);
            s += piece.length;
        }
        roadLength = s;
        length = s - runOff;
        // The box of the race alone: the run-off leaves the course and its maps where they are.
        float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
        for (float t = 0.0f; t <= length; t += 5.0f) {
            const Vector3 p = Flat(t);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z);
            maxZ = std::max(maxZ, p.z);
        }
        shift = Vector3(-(minX + maxX) * 0.5f, 0.0f, -(minZ + maxZ) * 0.5f);
    }

    static Pose Advance(const Pose& from, const Piece& piece, float t) {
        if (piece.turn == 0.0f) return {from.position + Forward(from.yaw) * t, from.yaw};
        const float k = piece.turn / piece.length;
        const float yaw = from.yaw + k * t;
        const Vector3 delta((std::cos(from.yaw) - std::cos(yaw)) / k, 0.0f, (std::sin(yaw) - std::sin(from.yaw)) / k);
        return {from.position + delta, yaw};
    }

    std::size_t PieceAt(float s) const {
        std::size_t i = 0;
        while (i + 1 < pieces.size() && pieceStart[i + 1] <= s) ++i;
        return i;
    }

    Vector3 Flat(float s) const {
        const std::size_t i = PieceAt(s);
        return Advance(pieceStartPose[i], pieces[i], s - pieceStart[i]).position;
    }

    // The run-off lies level at the height of the course's end, so that a car stopped there
    // stays put.
    float Height(float s) const { return hillHeight * std::sin(2.0f * kPi * std::min(s, length) / hillWave); }
    float Slope(float s) const {
        return s > length ? 0.0f : hillHeight * 2.0f * kPi / hillWave * std::cos(2.0f * kPi * s / hillWave);
    }

    /// The centre line at s, in the scene.
    Pose At(float s) const {
        const std::size_t i = PieceAt(s);
        Pose pose = Advance(pieceStartPose[i], pieces[i], s - pieceStart[i]);
        pose.position = pose.position + shift + Vector3(0.0f, Height(s), 0.0f);
        return pose;
    }

    /// How far each branch's centre lies from the centre line (0 outside the fork).
    float Offset(float s) const {
        if (s <= forkStart || s >= forkEnd) return 0.0f;
        const float u = std::sin(kPi * (s - forkStart) / (forkEnd - forkStart));
        return forkWidth * u * u;
    }

    bool InFork(float s, float margin = 0.0f) const { return s > forkStart - margin && s < forkEnd + margin; }

    /// A point at lateral offset `side` (metres, positive to the right) from the centre at s.
    Vector3 Point(float s, float side, float up = 0.0f) const {
        const Pose pose = At(s);
        return pose.position + Right(pose.yaw) * side + Vector3(0.0f, up, 0.0f);
    }

    /// Moves s off the fork (and its approaches) so single-road objects stay on one road.
    float AvoidFork(float s) const { return InFork(s, 40.0f) ? forkEnd + 45.0f : s; }

    int SectionOf(float s) const {
        for (std::size_t i = 0; i < sectionEnds.size(); ++i)
            if (s < sectionEnds[i]) return static_cast<int>(i) + 1;
        return static_cast<int>(sectionEnds.size());
    }
    float SectionStart(int section) const { return section <= 1 ? 0.0f : sectionEnds[section - 2]; }
    /// Where a section's road ends: the last section carries the run-off.
    float SectionRoadEnd(int section) const {
        return section == static_cast<int>(sectionEnds.size()) ? roadLength : sectionEnds[section - 1];
    }

    /// The centre line every 5 m, and the box around it with a 50 m margin: the area the map
    /// corners mark.
    MapArea Area() const {
        MapArea area;
        area.minX = area.minZ = 1e9f;
        area.maxX = area.maxZ = -1e9f;
        for (float s = 0.0f; s <= length; s += 5.0f) {
            const Vector3 p = At(s).position;
            area.centreLine.push_back({p.x, p.z});
            area.minX = std::min(area.minX, p.x);
            area.maxX = std::max(area.maxX, p.x);
            area.minZ = std::min(area.minZ, p.z);
            area.maxZ = std::max(area.maxZ, p.z);
        }
        const float margin = 50.0f;
        area.minX -= margin;
        area.minZ -= margin;
        area.maxX += margin;
        area.maxZ += margin;
        return area;
    }
};

// Point to point: alternate left and right curves between straights, the heading staying
// within 30 degrees of the course's axis so the road never crosses itself. The fork sits on a
// long straight halfway.
Course WindingCourse(float length, int curves) {
    const float swing = 30.0f * kPi / 180.0f;
    const float pitch = length / static_cast<float>(curves);
    const float radius = 0.35f * pitch / (2.0f * swing);
    std::vector<float> turns;
    float arcs = 0.0f;
    for (int k = 0; k < curves; ++k) {
        const float sign = k % 2 == 0 ? 1.0f : -1.0f;
        turns.push_back(sign * (k == 0 ? swing : 2.0f * swing));
        arcs += radius * std::fabs(turns.back());
    }
    constexpr float kForkLength = 240.0f;
    constexpr float kForkStraight = kForkLength + 60.0f;
    float straight = (length - arcs) / static_cast<float>(curves + 1);
    float forkStraight = straight;
    if (straight < kForkStraight) {
        forkStraight = kForkStraight;
        straight = (length - arcs - forkStraight) / static_cast<float>(curves);
    }
    const int forkAt = curves / 2;
    Course course;
    float s = 0.0f;
    for (int k = 0; k <= curves; ++k) {
        const float run = k == forkAt ? forkStraight : straight;
        if (k == forkAt) {
            course.forkStart = s + 30.0f;
            course.forkEnd = course.forkStart + kForkLength;
        }
        course.pieces.push_back({run, 0.0f});
        s += run;
        if (k < curves) {
            const float arc = radius * std::fabs(turns[static_cast<std::size_t>(k)]);
            course.pieces.push_back({arc, turns[static_cast<std::size_t>(k)]});
            s += arc;
        }
    }
    course.forkWidth = 16.0f;
    course.hillHeight = 5.0f;
    course.hillWave = 1200.0f;
    // Every straight holds three checkpoints or more, so the chain shows each curve apart.
    course.checkpointStep = std::min(80.0f, straight / 3.2f);
    course.runOff = kRunOff;
    course.pieces.push_back({kRunOff, 0.0f});
    course.Lay();
    const int sections = std::max(3, static_cast<int>(std::lround(course.length / 500.0f)));
    for (int k = 1; k <= sections; ++k) {
        float end = course.length * static_cast<float>(k) / static_cast<float>(sections);
        if (k < sections && course.InFork(end, 20.0f)) end = course.forkEnd + 20.0f;
        course.sectionEnds.push_back(end);
    }
    return course;
}

// The car park: one flat loop of four right-hand bends, the fork on its third side.
Course ParkingCourse(float length, int curves) {
    const float radius = 20.0f;
    const float turn = 2.0f * kPi / static_cast<float>(curves);
    const float arc = radius * turn;
    const float side = (length - arc * static_cast<float>(curves)) / static_cast<float>(curves);
    Course course;
    course.loop = true;
    for (int k = 0; k < curves; ++k) {
        course.pieces.push_back({side, 0.0f});
        course.pieces.push_back({arc, turn});
    }
    course.forkStart = 2.0f * (side + arc) + (side - 60.0f) * 0.5f;
    course.forkEnd = course.forkStart + 60.0f;
    course.forkWidth = 12.0f;
    course.checkpointStep = 15.0f;
    course.Lay();
    for (int k = 1; k <= 3; ++k) course.sectionEnds.push_back(course.length * static_cast<float>(k) / 3.0f);
    return course;
}

// Sample positions along [from, to]: every piece joint, section end and fork end, and in
// between at most 40 m apart on straights, 12 m in the fork, 8 degrees of turn on curves.
std::vector<float> Samples(const Course& course, float from, float to) {
    std::vector<float> marks = {from, to};
    for (float start : course.pieceStart) marks.push_back(start);
    marks.push_back(course.forkStart);
    marks.push_back(course.forkEnd);
    std::vector<float> cuts;
    for (float m : marks)
        if (m >= from && m <= to) cuts.push_back(m);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end(), [](float a, float b) { return std::fabs(a - b) < 0.01f; }),
               cuts.end());
    std::vector<float> samples;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const float a = cuts[i];
        const float b = cuts[i + 1];
        const float mid = (a + b) * 0.5f;
        const Piece& piece = course.pieces[course.PieceAt(mid)];
        float step = 40.0f;
        if (piece.turn != 0.0f) step = piece.length / std::fabs(piece.turn) * (8.0f * kPi / 180.0f);
        if (course.InFork(mid)) step = std::min(step, 12.0f);
        const int n = std::max(1, static_cast<int>(std::ceil((b - a) / step)));
        for (int j = 0; j < n; ++j) samples.push_back(a + (b - a) * static_cast<float>(j) / static_cast<float>(n));
    }
    samples.push_back(cuts.back());
    return samples;
}

// ---------------------------------------------------------------------------------------
// Meshes.

struct MeshBuilder {
    engine::Mesh mesh;

    // A strip of quads between two rows of points per sample; `rows(s)` gives (left, right).
    template <class Rows> void Strip(const std::vector<float>& samples, Rows rows) {
        const int base = mesh.VertexCount();
        for (float s : samples) {
            const auto [left, right] = rows(s);
            mesh.vertices.push_back(left);
            mesh.vertices.push_back(right);
            mesh.uv.emplace_back(0.0f, s / 10.0f);
            mesh.uv.emplace_back(1.0f, s / 10.0f);
        }
        for (int i = 0; i + 1 < static_cast<int>(samples.size()); ++i) {
            const int l0 = base + 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
            mesh.triangles.insert(mesh.triangles.end(), {l0, l1, r0, r0, l1, r1});
        }
    }

    engine::Mesh& Finish() {
        mesh.RecalculateNormals();
        mesh.RecalculateBounds();
        return mesh;
    }
};

// A box of the given size standing on its base, centred on x and z.
void BoxMesh(MeshBuilder& b, float width, float height, float depth) {
    const float x = width * 0.5f, z = depth * 0.5f;
    const Vector3 c[8] = {{-x, 0, -z}, {x, 0, -z}, {-x, height, -z}, {x, height, -z},
                          {-x, 0, z},  {x, 0, z},  {-x, height, z},  {x, height, z}};
    // Four corners per face, so each face keeps its own normal.
    const int faces[6][4] = {{0, 2, 3, 1}, {5, 7, 6, 4}, {4, 6, 2, 0}, {1, 3, 7, 5}, {2, 6, 7, 3}, {4, 0, 1, 5}};
    for (const auto& face : faces) {
        const int base = b.mesh.VertexCount();
        for (int corner : face) b.mesh.vertices.push_back(c[corner]);
        b.mesh.uv.insert(b.mesh.uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        b.mesh.triangles.insert(b.mesh.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    b.Finish();
}

// A flat patch on the ground, centred.
void PatchMesh(MeshBuilder& b, float width, float depth) {
    const float x = width * 0.5f, z = depth * 0.5f;
    b.mesh.vertices = {{-x, 0, -z}, {x, 0, -z}, {-x, 0, z}, {x, 0, z}};
    b.mesh.uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    b.mesh.triangles = {0, 2, 1, 1, 2, 3};
    b.Finish();
}

// ---------------------------------------------------------------------------------------
// Files.


const char* const kCommonMeshes = "Meshes/Tracks/Common/";

void WriteCommonMeshes(const drift::content::ContentWriter& writer) {
    const auto box = [&](const char* name, float width, float height, float depth) {
        MeshBuilder b;
        BoxMesh(b, width, height, depth);
        writer.WriteMesh(std::string(kCommonMeshes) + name, b.mesh);
    };
    const auto patch = [&](const char* name, float width, float depth) {
        MeshBuilder b;
        PatchMesh(b, width, depth);
        writer.WriteMesh(std::string(kCommonMeshes) + name, b.mesh);
    };
    box("box", 1.0f, 1.0f, 1.0f);
    box("gate_wide", 2.0f * kEdge, kGateHeight, kGateDepth);
    box("gate_narrow", 2.0f * kHalfRoad + 2.0f, kGateHeight, kGateDepth);
    patch("patch_road", 2.0f * kHalfRoad, 30.0f);
    patch("patch_verge", kEdge - kHalfRoad - 1.0f, 30.0f);
}

// ---------------------------------------------------------------------------------------
// One track.

struct TrackInfo {
    eTrack track;
    int scene;
    std::string surface; // ending of off-road surface names: snow, snowdark, sand or dirt
    sTrackSpec spec;
};

Course CourseOf(const TrackInfo& info) {
    return info.track == eTrack::parking ? ParkingCourse(info.spec.m_length * 1000.0f, info.spec.m_curveCount)
                                         : WindingCourse(info.spec.m_length * 1000.0f, info.spec.m_curveCount);
}

class TrackBuilder {
public:
    TrackBuilder(const drift::content::ContentWriter& writer, const TrackInfo& info)
        : m_writer(writer),
          m_info(info),
          m_name("track_" + std::to_string(info.scene)),
          m_course(CourseOf(info)) {}

    /// Writes the track's meshes, materials and textures, then builds its tree and writes the
    /// scene file. Resources must already point at the writer's root.
    void Run(std::set<std::string>& pngs, std::set<std::string>& cubemaps) {
        WriteSectionMeshes();
        WriteMaterials(pngs, cubemaps);
        for (const std::string& path : pngs) m_writer.WritePng(path);
        for (const std::string& path : cubemaps) m_writer.WriteCubemap(path);
        BuildScene();
    }

private:
    std::string MeshPath(int section, const char* part) const {
        return "Meshes/Tracks/" + m_name + "/section_" + TwoDigits(section) + "_" + part;
    }
    std::string MaterialPath(const std::string& material) const {
        return "Materials/Tracks/" + m_name + "/" + material;
    }

    void WriteSectionMeshes() const {
        const Course& c = m_course;
        for (int k = 1; k <= static_cast<int>(c.sectionEnds.size()); ++k) {
            const std::vector<float> samples = Samples(c, c.SectionStart(k), c.SectionRoadEnd(k));
            // The road: one strip, two in the fork.
            MeshBuilder road;
            std::vector<float> run;
            bool runInFork = false;
            const auto flush = [&] {
                if (run.size() < 2) return;
                const std::vector<float> sides = runInFork ? std::vector<float>{1.0f, -1.0f} : std::vector<float>{0.0f};
                for (float side : sides)
                    road.Strip(run, [&](float s) {
                        const float centre = side * c.Offset(s);
                        return std::pair{c.Point(s, centre - kHalfRoad, kRoadLift), c.Point(s, centre + kHalfRoad, kRoadLift)};
                    });
            };
            for (std::size_t i = 0; i < samples.size(); ++i) {
                const bool inFork = i + 1 < samples.size() && samples[i] >= c.forkStart - 0.01f &&
                                    samples[i + 1] <= c.forkEnd + 0.01f;
                if (run.empty()) runInFork = inFork;
                run.push_back(samples[i]);
                if (i + 1 < samples.size() && inFork != runInFork) {
                    flush();
                    run = {samples[i]};
                    runInFork = inFork;
                }
            }
            flush();
            m_writer.WriteMesh(MeshPath(k, "road"), road.Finish());

            MeshBuilder ground;
            ground.Strip(samples, [&](float s) {
                const float edge = kEdge + c.Offset(s);
                return std::pair{c.Point(s, -edge), c.Point(s, edge)};
            });
            m_writer.WriteMesh(MeshPath(k, "ground"), ground.Finish());

            MeshBuilder walls;
            walls.Strip(samples, [&](float s) {
                const float edge = -(kEdge + c.Offset(s));
                return std::pair{c.Point(s, edge, kWallHeight), c.Point(s, edge)};
            });
            walls.Strip(samples, [&](float s) {
                const float edge = kEdge + c.Offset(s);
                return std::pair{c.Point(s, edge), c.Point(s, edge, kWallHeight)};
            });
            m_writer.WriteMesh(MeshPath(k, "walls"), walls.Finish());
        }
    }

    void WriteMaterial(const MaterialQuality& record, std::set<std::string>& pngs, std::set<std::string>& cubemaps) {
        static const char* const kSlots[] = {"_MainTex", "_LightMap", "_BlendTex", "_Cube"};
        const int trackIdx = m_info.scene - 1;
        engine::Json slots = engine::Json::object();
        for (int s = 0; s < static_cast<int>(eMaterialTextureSlot::qty); ++s) {
            const auto slot = static_cast<eMaterialTextureSlot>(s);
            if (!record.HasTexName(slot)) continue;
            slots[kSlots[s]] = "Textures/Tracks/Large/" + record.GetTexName(slot);
            // Every texture a device class's swap loads (the main textures of some rows also
            // come in the extra large folder).
            for (int c = 0; c < TRACKS_QUALITY::kClassCount; ++c)
                (slot == eMaterialTextureSlot::_Cube ? cubemaps : pngs)
                    .insert(TRACKS_QUALITY::GetTexturePath(static_cast<eDeviceClassQvn>(c), record, trackIdx, slot));
        }
        engine::Json material = engine::Json::object();
        if (record.m_materialType == T::road) material["shader"] = "Tolmek/RoadCubeMap_Mask";
        material["textures"] = slots;
        m_writer.WriteMaterial(MaterialPath(record.m_materialName), material);
    }

    void WriteMaterials(std::set<std::string>& pngs, std::set<std::string>& cubemaps) {
        const std::vector<MaterialQuality>& records = Records(m_info.scene);
        bool hasCrowd = false;
        std::string vegetationLightMap;
        for (const MaterialQuality& record : records) {
            WriteMaterial(record, pngs, cubemaps);
            hasCrowd = hasCrowd || record.m_materialName == "animatedcrowd_01";
            if (record.m_materialType == T::vegetation && vegetationLightMap.empty())
                vegetationLightMap = record.GetTexName(eMaterialTextureSlot::_Lightmap);
        }
        // The crowd animation needs its material on every track; it shares the vegetation's light map.
        if (!hasCrowd)
            WriteMaterial(MaterialQuality(T::vegetation, "animatedcrowd_01", {"animatedcrowd_01", vegetationLightMap}),
                          pngs, cubemaps);
        // Its frames come from the dressing generator.
        std::erase_if(pngs, [](const std::string& path) { return path.find("/animatedcrowd_0") != std::string::npos; });
        // The cars' top-down light map, in every quality folder a device class may ask for.
        for (std::string_view folder : QUALITY_SPECS::arTextureQualityFolderNames)
            pngs.insert("Textures/Tracks/" + std::string(folder) + "/" + TRACKS::GetCarLightMapName(m_info.track));
    }

    // ---- Scene tree ----

    engine::Material* Mat(const std::string& name) {
        m_used.insert(name);
        return engine::Resources::Load<engine::Material>(MaterialPath(name));
    }
    // The first record of a type, else of the fallback type; "" when neither exists.
    std::string FirstOf(eMaterialType type, eMaterialType fallback = T::none, int index = 0) const {
        for (eMaterialType t : {type, fallback}) {
            std::vector<std::string> names;
            for (const MaterialQuality& r : Records(m_info.scene))
                if (r.m_materialType == t && r.m_materialName != "animatedcrowd_01") names.push_back(r.m_materialName);
            if (!names.empty()) return names[static_cast<std::size_t>(index) % names.size()];
        }
        return "";
    }

    GameObject* Node(const std::string& name, GameObject* parent, const Vector3& position = {},
                     float yawDegrees = 0.0f, float pitchDegrees = 0.0f) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->GetTransform()->SetParent(parent->GetTransform(), false);
        go->GetTransform()->SetLocalPosition(position);
        if (yawDegrees != 0.0f || pitchDegrees != 0.0f)
            go->GetTransform()->SetLocalEulerAngles(Vector3(pitchDegrees, yawDegrees, 0.0f));
        return go;
    }
    GameObject* Marker(GameObject* host, const std::string& name) { return Node(name, host); }
    void Shape(GameObject* go, const std::string& meshPath, const std::string& material = "") {
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Resources::Load<engine::Mesh>(meshPath));
        if (!material.empty()) go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Mat(material));
    }
    // A unit box scaled to size, drawn with the material.
    GameObject* Box(const std::string& name, GameObject* parent, const Vector3& position, const Vector3& size,
                    const std::string& material, float yawDegrees = 0.0f) {
        GameObject* go = Node(name, parent, position, yawDegrees);
        go->GetTransform()->SetLocalScale(size);
        Shape(go, std::string(kCommonMeshes) + "box", material);
        return go;
    }

    float YawDeg(float s) const { return m_course.At(s).yaw * 180.0f / kPi; }
    float PitchDeg(float s) const { return -std::atan(m_course.Slope(s)) * 180.0f / kPi; }
    // An object on the course at s, turned along it (and tilted with the hill).
    GameObject* Along(const std::string& name, GameObject* parent, float s, float side, float up = 0.0f) {
        return Node(name, parent, m_course.Point(s, side, up), YawDeg(s), PitchDeg(s));
    }

    void BuildScene() {
        const Course& c = m_course;
        const int sectionCount = static_cast<int>(c.sectionEnds.size());
        const float L = c.length;
        GameObject* rootenv = Node("rootenv", nullptr);
        GameObject* environment = Node("environment", rootenv);

        // Sections and their visible meshes.
        std::vector<GameObject*> sections;
        for (int k = 1; k <= sectionCount; ++k) {
            GameObject* section = Node("section_" + TwoDigits(k), environment);
            sections.push_back(section);
            Shape(Node("road_" + TwoDigits(k), section), MeshPath(k, "road"), FirstOf(T::road, T::none, k - 1));
            Shape(Node("verge_" + TwoDigits(k), section), MeshPath(k, "ground"), FirstOf(T::ground, T::background, k - 1));
            Shape(Node("walls_" + TwoDigits(k), section), MeshPath(k, "walls"), FirstOf(T::walls, T::none, k - 1));
        }
        const auto sectionAt = [&](float s) { return sections[static_cast<std::size_t>(c.SectionOf(s) - 1)]; };
        // Dressing on the verges, drawn only with its section.
        const float dress = c.AvoidFork(L * 0.1f);
        Box("animatedtexture_crowd", sectionAt(dress), c.Point(dress, -kEdge - 4.0f), {10.0f, 3.0f, 2.0f},
            "animatedcrowd_01", YawDeg(dress));
        Box("extra_crowd_01", sectionAt(dress + 20.0f), c.Point(dress + 20.0f, -kEdge - 4.0f), {10.0f, 3.0f, 2.0f},
            "animatedcrowd_01", YawDeg(dress + 20.0f));
        const std::string trees = FirstOf(T::vegetation);
        Box("extra_trees_01", sectionAt(dress + 40.0f), c.Point(dress + 40.0f, kEdge + 6.0f), {4.0f, 8.0f, 4.0f}, trees);
        const std::string glow = FirstOf(T::glow, T::lights);
        Box("extra_glows_01", sectionAt(dress + 60.0f), c.Point(dress + 60.0f, kEdge + 1.0f, 2.0f), {0.5f, 0.5f, 0.5f},
            glow);
        const float rail = c.AvoidFork(L * 0.22f);
        Box("railing_01", sectionAt(rail), c.Point(rail, kEdge - 0.5f), {0.3f, 1.0f, 20.0f}, FirstOf(T::walls),
            YawDeg(rail));
        // Every other listed material dresses the verges once, section after section.
        int dressing = 0;
        for (const MaterialQuality& r : Records(m_info.scene)) {
            if (r.m_materialType == T::sky || m_used.contains(r.m_materialName)) continue;
            const float s = c.AvoidFork(L * (0.05f + 0.9f * static_cast<float>(dressing % 10) / 10.0f) + 7.0f * static_cast<float>(dressing));
            ++dressing;
            Box("dressing_" + TwoDigits(dressing), sectionAt(s), c.Point(s, kEdge + 10.0f), {6.0f, 6.0f, 6.0f},
                r.m_materialName, YawDeg(s));
        }

        // Section reference points, beside the environment.
        for (int k = 1; k <= sectionCount; ++k) {
            const float a = c.SectionStart(k), b = c.sectionEnds[k - 1];
            for (int m = 1; m <= 2; ++m)
                Node("section_" + TwoDigits(k) + "_marker_" + TwoDigits(m), rootenv,
                     c.Point(a + (b - a) * static_cast<float>(m) / 3.0f, 0.0f));
        }
        // Colliders, outside the sections so hiding a section leaves them alone.
        for (int k = 1; k <= sectionCount; ++k) {
            GameObject* groundCol = Node("ground_" + FourDigits(k) + "_col", rootenv);
            groundCol->SetLayer(10);
            Shape(groundCol, MeshPath(k, "ground"));
            Marker(groundCol, "mesh_collider");
            GameObject* wallCol = Node("wall_" + FourDigits(k) + "_col", rootenv);
            wallCol->SetLayer(25);
            Shape(wallCol, MeshPath(k, "walls"));
            Marker(wallCol, "mesh_collider");
        }

        // Start points side by side, before the first checkpoint.
        Along("start_01", rootenv, kStartDistance, -kHalfRoad * 0.5f);
        Along("start_02", rootenv, kStartDistance, kHalfRoad * 0.5f);

        // Checkpoints in course order, each fork number as a pair.
        GameObject* checkpoints = Node("course_checkpoints", rootenv);
        int number = 0;
        for (float s = c.checkpointStep; s < L - c.checkpointStep / 3.0f; s += c.checkpointStep) {
            const std::string name = "cp_" + FourDigits(++number);
            if (c.InFork(s, 2.0f)) {
                for (float side : {1.0f, -1.0f}) {
                    GameObject* host =
                        Along(name + (side > 0 ? "_a" : "_b"), checkpoints, s, side * std::max(c.Offset(s), 0.0f));
                    Shape(host, std::string(kCommonMeshes) + "gate_narrow");
                    Marker(host, "checkpoint_trigger");
                }
            } else {
                GameObject* host = Along(name, checkpoints, s, 0.0f);
                Shape(host, std::string(kCommonMeshes) + "gate_wide");
                Marker(host, "checkpoint_trigger");
            }
        }

        // Lap gates, the last at the finish.
        GameObject* laps = Node("course_laps", rootenv);
        const int lapCount = c.loop ? 4 : 3;
        const float finish = L - kFinishBeforeEnd;
        for (int j = 1; j <= lapCount; ++j) {
            const float s = j == lapCount ? finish : c.AvoidFork(L * static_cast<float>(j) / static_cast<float>(lapCount));
            GameObject* host = Along("lap_" + FourDigits(j) + "_mesh", laps, s, 0.0f);
            Shape(host, std::string(kCommonMeshes) + "gate_wide");
            Marker(host, "status_trigger");
        }
        Box("End_Glow", rootenv, c.Point(finish + 2.0f, 0.0f, kGateHeight), {2.0f * kEdge, 0.3f, 0.3f}, glow,
            YawDeg(finish + 2.0f));

        // Cameras and spawn points.
        GameObject* cameras = Node("course_cameras", rootenv);
        const int intros = std::min(5, sectionCount);
        std::set<int> introSections;
        for (int j = 0; j < intros; ++j)
            introSections.insert(1 + static_cast<int>(std::lround(static_cast<float>(j * (sectionCount - 1)) /
                                                                  static_cast<float>(std::max(1, intros - 1)))));
        for (int k : introSections) {
            const float s = (c.SectionStart(k) + c.sectionEnds[k - 1]) * 0.5f;
            Marker(Along("intro_" + TwoDigits(k), cameras, c.AvoidFork(s), kEdge + 12.0f, 8.0f), "preview_camera");
        }
        for (int k = 1; k <= sectionCount; ++k) {
            const float s = c.AvoidFork((c.SectionStart(k) + c.sectionEnds[k - 1]) * 0.5f + 30.0f);
            Marker(Along("replaycam_" + TwoDigits(k), cameras, s, -(kEdge + 6.0f), 4.0f), "replay_camera");
            const float spawn = c.AvoidFork(c.SectionStart(k) + 20.0f);
            Marker(Along("spawn_" + TwoDigits(k), cameras, spawn, 0.0f), "spawn_location");
        }

        // Surfaces: a bonus zone, ditches and terrain, authored at road level.
        GameObject* surfaces = Node("course_surfaces", rootenv);
        const std::string patchRoad = std::string(kCommonMeshes) + "patch_road";
        const std::string patchVerge = std::string(kCommonMeshes) + "patch_verge";
        const float verge = (kEdge + kHalfRoad) * 0.5f;
        const auto surface = [&](const std::string& name, float s, float side, const std::string& mesh, const char* marker) {
            GameObject* host = Along(name, surfaces, c.AvoidFork(s), side);
            Shape(host, mesh);
            Marker(host, marker);
        };
        surface("zone_01", L * 0.3f, 0.0f, patchRoad, "zone_trigger");
        surface("ditch_01_" + m_info.surface, L * 0.2f, verge, patchVerge, "ditch_trigger");
        surface("ditch_02_" + m_info.surface, L * 0.6f, -verge, patchVerge, "ditch_trigger");
        surface("terrain_01_road", L * 0.4f, 0.0f, patchRoad, "terrain_type");
        surface("terrain_02_" + m_info.surface, L * 0.7f, -verge, patchVerge, "terrain_type");

        // Props and blockers.
        const std::string props = FirstOf(T::props);
        const float barrier = c.AvoidFork(L * 0.15f);
        Marker(Box("barrier_01", rootenv, c.Point(barrier, verge), {4.0f, 1.0f, 1.0f}, props, YawDeg(barrier)),
               "box_collider");
        GameObject* dynamic = Node("dynamic", rootenv);
        const float cones = c.AvoidFork(L * 0.25f);
        for (int j = 0; j < 4; ++j)
            Marker(Box("cone_0" + std::to_string(j + 1), dynamic, c.Point(cones + 3.0f * static_cast<float>(j), kHalfRoad + 1.0f),
                       {0.4f, 0.7f, 0.4f}, props),
                   "rigidbody_light");
        const float barrel = c.AvoidFork(L * 0.45f);
        Marker(Box("barrel_01", dynamic, c.Point(barrel, -(kHalfRoad + 1.5f)), {0.8f, 1.0f, 0.8f}, props),
               "rigidbody_medium");
        const float bales = c.AvoidFork(L * 0.35f);
        for (int j = 0; j < 2; ++j)
            Marker(Box("haybale_0" + std::to_string(j + 1), dynamic,
                       c.Point(bales + 2.5f * static_cast<float>(j), kHalfRoad + 2.0f), {2.0f, 1.0f, 1.2f}, props,
                       YawDeg(bales)),
                   "rigidbody_heavy");
        const float blockers = c.AvoidFork(L * 0.55f);
        GameObject* flare = Node("flareblock_01", rootenv, c.Point(blockers, kEdge + 3.0f), YawDeg(blockers));
        flare->GetTransform()->SetLocalScale({2.0f, 6.0f, 20.0f});
        Shape(flare, std::string(kCommonMeshes) + "box");
        Marker(flare, "flare_collider");
        GameObject* camera = Node("camblock_01", rootenv, c.Point(blockers, -(kEdge + 3.0f)), YawDeg(blockers));
        camera->GetTransform()->SetLocalScale({2.0f, 6.0f, 20.0f});
        Shape(camera, std::string(kCommonMeshes) + "box");
        Marker(camera, "camera_collider");
        const float reverb = c.AvoidFork(L * 0.5f);
        const float reverbLength = c.loop ? 30.0f : 60.0f;
        for (int j = 0; j < 2; ++j) {
            const float s = reverb + static_cast<float>(j) * (reverbLength + 20.0f);
            GameObject* zone = Node("reverb_0" + std::to_string(j + 1), rootenv, c.Point(s, 0.0f), YawDeg(s));
            zone->GetTransform()->SetLocalScale({2.0f * kEdge, 8.0f, reverbLength});
            Shape(zone, std::string(kCommonMeshes) + "box");
            Marker(zone, j == 0 ? "reverb_on" : "reverb_off");
        }
        // The fall guard and the catch mesh below the course, both removed by the builder.
        const float low = c.AvoidFork(L * 0.5f);
        GameObject* guard = Node("fallguard_01", rootenv, c.Point(low, 0.0f, -30.0f));
        guard->GetTransform()->SetLocalScale({40.0f, 1.0f, 40.0f});
        Shape(guard, std::string(kCommonMeshes) + "box");
        Marker(guard, "stopfall_trigger");
        GameObject* catcher = Node("stopfall_01", rootenv, c.Point(low, 0.0f, -40.0f));
        catcher->GetTransform()->SetLocalScale({60.0f, 1.0f, 60.0f});
        Shape(catcher, std::string(kCommonMeshes) + "box");
        Marker(catcher, "mesh_collider");

        // Sky, sun, light map and map corners.
        const MapArea area = c.Area();
        const float minX = area.minX, maxX = area.maxX, minZ = area.minZ, maxZ = area.maxZ;
        Box("sky", rootenv, {0.0f, -200.0f, 0.0f}, {maxX - minX + 1000.0f, 1200.0f, maxZ - minZ + 1000.0f},
            FirstOf(T::sky));
        Box("sun_glare_mesh", rootenv, {0.0f, 400.0f, 0.0f}, {20.0f, 20.0f, 20.0f}, glow);
        Box("OBJ_LMw_Render", rootenv, {0.0f, -1.0f, 0.0f}, {maxX - minX, 0.1f, maxZ - minZ}, props);
        GameObject* sun = Node("SUN", rootenv, {0.0f, 300.0f, 0.0f});
        sun->GetTransform()->SetLocalEulerAngles({50.0f, 30.0f, 0.0f});
        sun->AddComponent<engine::Light>()->SetType(engine::LightType::Directional);
        GameObject* lightMap = Node("_Script_LMw", rootenv);
        lightMap->AddComponent<ShaderLightMapData>();
        Node("Loc_LMw_Start", lightMap, {minX, 0.0f, minZ});
        Node("Loc_LMw_End", lightMap, {maxX, 0.0f, maxZ});
        Node("locator_nw", rootenv, {minX, 0.0f, maxZ});
        Node("locator_se", rootenv, {maxX, 0.0f, minZ});

        GameObject* mainCamera = Node("Main Camera", nullptr, c.Point(0.0f, 0.0f, 3.0f) - Forward(c.At(0.0f).yaw) * 8.0f,
                                      YawDeg(0.0f));
        // Tagged as the scene's main camera: the race intro and the flare fades look it up so.
        mainCamera->SetTag("MainCamera");
        mainCamera->AddComponent<engine::Camera>();
        // The player's ears ride with the view; without them every car sound is heard from the origin.
        mainCamera->AddComponent<engine::AudioListener>();

        const RaceObjects race = BuildRaceObjects();
        m_writer.WriteText("Scenes/" + m_name + ".scene",
                           engine::WriteSceneJson({rootenv, mainCamera, race.controller, race.display, race.loader}));
        for (GameObject* root : {rootenv, mainCamera, race.controller, race.display, race.loader})
            engine::Object::DestroyImmediate(root);
    }

    struct RaceObjects {
        GameObject* controller;
        GameObject* display;
        GameObject* loader;
    };

    // The race controller, the display it waits for (with the race clock on its time text)
    // and the scene loader. They are built as templates, so that none of them runs while the
    // scene is written: a live race controller would start a race.
    static RaceObjects BuildRaceObjects() {
        const auto dormant = [](const char* name) {
            GameObject* go = GameObject::Create(name);
            go->MarkAsTemplate();
            return go;
        };
        RaceObjects race{dormant(drift::content::kRaceControllerObject), dormant(drift::content::kRaceDisplayObject),
                         dormant(drift::content::kSceneLoaderObject)};
        race.controller->AddComponent<GameController>();
        auto* hud = race.display->AddComponent<HUDController>();
        hud->m_comboContoller = race.display->AddComponent<ComboController>();
        hud->damageController = race.display->AddComponent<DamageController>();
        GameObject* time = GameObject::Create(drift::content::kRaceTimeTextObject);
        time->GetTransform()->SetParent(race.display->GetTransform(), false);
        time->AddComponent<engine::SpriteText>();
        hud->timerRef = time->AddComponent<Timer>();
        race.loader->AddComponent<LevelLoading>();
        return race;
    }

    const drift::content::ContentWriter& m_writer;
    TrackInfo m_info;
    std::string m_name;
    Course m_course;
    std::set<std::string> m_used;
};

std::vector<TrackInfo> Tracks() {
    std::vector<TrackInfo> tracks;
    const eTrack savedTrack = CONST::TRACK_TYPE;
    for (int t = 0; t < TRACKS::kTrackCount; ++t) {
        const auto track = static_cast<eTrack>(t);
        const sTrackSpec spec = TRACKS::GetTrackSpec(track);
        CONST::TRACK_TYPE = track;
        std::string surface = TRACKS::GetSnowParticleName();
        if (surface.empty()) surface = spec.m_soundType == eOffroadSoundType::Sand ? "sand" : "dirt";
        const std::string scene = TRACKS::GetSceneNameFromTrack(track);
        tracks.push_back({track, std::stoi(scene.substr(scene.find('_') + 1)), surface, spec});
    }
    CONST::TRACK_TYPE = savedTrack;
    std::sort(tracks.begin(), tracks.end(), [](const TrackInfo& a, const TrackInfo& b) { return a.scene < b.scene; });
    return tracks;
}

} // namespace trackgen

void drift::content::GenerateTrackContent(const std::string& assetsRoot) {
    const ContentWriter writer(assetsRoot);
    trackgen::WriteCommonMeshes(writer);
    // The crowd material names the dressing's crowd frames, so they must exist before it loads.
    GenerateDressingContent(assetsRoot);
    // Meshes and materials are read back through Resources so the scene names them by path.
    const ResourcesRootScope root(assetsRoot);
    for (const trackgen::TrackInfo& info : trackgen::Tracks()) {
        engine::Resources::ClearCache();
        std::set<std::string> pngs, cubemaps;
        trackgen::TrackBuilder(writer, info).Run(pngs, cubemaps);
    }
    engine::Resources::ClearCache();
}

std::vector<drift::content::TrackMapOutline> drift::content::TrackMapOutlines() {
    std::vector<TrackMapOutline> outlines;
    for (const trackgen::TrackInfo& info : trackgen::Tracks()) {
        outlines.push_back(trackgen::CourseOf(info).Area());
        outlines.back().scene = info.scene;
    }
    return outlines;
}

int drift::content::RemoveSceneRaceObjects() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene) return 0;
    // Gathered first: a removed object must not be visited again.
    std::vector<engine::Handle<engine::GameObject>> doomed;
    int removed = 0;
    const std::vector<engine::GameObject*> roots = scene->GetRootGameObjects();
    for (engine::GameObject* root : roots) {
        const std::string& name = root->GetName();
        if (name != kRaceControllerObject && name != kRaceDisplayObject && name != kSceneLoaderObject) continue;
        doomed.emplace_back(root);
        ++removed;
        // What the controller's creation made outside its own object goes with it.
        const GameController* race = root->GetComponent<GameController>();
        if (!race) continue;
        doomed.emplace_back(race->blackScreen.Get());
        if (const TutorialController* tutorial = race->tutorialController.Get()) doomed.emplace_back(tutorial->GetGameObject());
        for (engine::GameObject* other : roots)
            if (other->GetName() == "NtTimer" && other->GetComponent<TimeManager>()) doomed.emplace_back(other);
    }
    for (const engine::Handle<engine::GameObject>& go : doomed)
        if (engine::GameObject* live = go.Get()) engine::Object::DestroyImmediate(live);
    return removed;
}

namespace {

template <class Load> bool LoadBare(Load load) {
    CONST::isGlobalInit = true;
    load();
    drift::content::RemoveSceneRaceObjects();
    return engine::GameObject::Find("rootenv") != nullptr;
}

} // namespace

bool drift::content::LoadBareTrackScene(const std::string& scene) {
    return LoadBare([&scene] { engine::SceneManager::LoadScene(scene); });
}

bool drift::content::LoadBareTrackSceneFile(const std::string& filePath) {
    return LoadBare([&filePath] { engine::LoadSceneFile(filePath); });
}
