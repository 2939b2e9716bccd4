/*
 * Builds a small assets tree on disk: static helpers make JSON nodes, and the write helpers turn
 * them into files below m_folder. Install writes what the cars share, and WriteBody adds one car
 * body at a time with its own materials and spoilers. A body names the shared meshes and shaders
 * without reading them, so the two may run in either order, but both must be done before a car is
 * loaded. References inside the JSON, such as "Meshes/body", leave out the leading "Resources/"
 * and the file ending.
 */
#pragma once
// A small assets root for car-assembly tests and benchmarks: the game's shader list (plus one
// wheel shader without "_ColorMaskTex"), physics settings and ice material, small meshes,
// body, spoiler, particle, shadow, cone-light, flare and reverb templates, wheel-collider
// templates named by a CarData record, and textures in every quality folder. Written into a
// folder of the caller's; Install() points Resources there. Header only, no test framework.

#include "content/cars/CAR_SPECS.h"
#include "content/device/QUALITY_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "content/cars/WHEEL_SPECS.h"
#include "devtools/CarContentGenerator.h"
#include "foundation/game/CONST.h"

#include "engine/codec/Json.h"
#include "engine/data/FileSystem.h"
#include "engine/data/Mesh.h"
#include "engine/data/MeshFile.h"
#include "engine/data/Resources.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace drift::testing {

class CarKit {
public:
    /// A wheel shader the game's list does not have: "_MainTex", "_MaskColor", "_AmbColor",
    /// "_EnvMap" and "_Cube", but no "_ColorMaskTex".
    static constexpr const char* kMaskFreeWheelShader = "Tolmek/Wheels/NoMask";

    /// Which parts a body template leaves out, and where its windows sit.
    struct BodyOptions {
        /// Names of template children to leave out ("car_col", "wheel_RL_mesh", "headbeams").
        std::set<std::string> omit;
    };

    // Stores the path and touches nothing on disk; Write creates the folders when the first file
    // is written.
    explicit CarKit(std::string folder) : m_folder(std::move(folder)) {}

    /// Writes the shared assets (everything but the bodies).
    /// `maskFreeShader`: a listed wheel shader given the properties of kMaskFreeWheelShader.
    void Install(const std::string& maskFreeShader = "") {
        // The shader list has its own writer because it is changed on the way; the three files
        // below are copied as they are.
        WriteShaders(maskFreeShader);
        CopyFromGame("Settings/Physics.json");
        CopyFromGame("Resources/Physics Materials/Ice.physicmat");
        CopyFromGame("Resources/Settings/GameKeys.json");
        WriteMeshes();
        WriteTextures();
        WriteSharedTemplates();
    }

    /// The body template of a car and stage, with its materials, spoilers 1..3 and textures.
    /// A template already written by this kit is written again only with other options.
    void WriteBody(eCarType car, eCarStage stage, const BodyOptions& options = {}) {
        const std::string name = CAR_SPECS::GetTemplateName(car, stage);
        // The key starts with the template name, so it differs from the empty entry that
        // m_written[name] creates on first use, even with nothing omitted. The set is sorted, so
        // the same names give the same key in whatever order they were added: omitting "trim" and
        // "car_col" gives name + "|car_col|trim".
        std::string key = name;
        for (const std::string& omitted : options.omit) key += "|" + omitted;
        if (m_written[name] == key) return;
        m_written[name] = key;
        // Template values the set-up may leave alone: a sphere map and a wheel mask colour.
        Png("Textures/Kit/template_env");
        // Writes one material and a texture of the same name in each quality folder, then returns
        // the reference that a renderer node needs. The file name is the template name plus the
        // suffix, so two bodies with different template names do not share materials. "_MainTex"
        // is left out of the JSON unless a path is given, as it is for the lights.
        const auto material = [&](const std::string& suffix, const std::string& shader,
                                  const std::string& mainTex = "") {
            const std::string file = name + suffix;
            Json mat = {{"shader", shader},
                        {"textures", {{"_EnvMap", "Textures/Kit/template_env"}}},
                        {"colors", {{"_MaskColor", {0.1, 0.2, 0.3, 1}}}}};
            if (!mainTex.empty()) mat["textures"]["_MainTex"] = mainTex;
            Write("Resources/Materials/" + file + ".mat", engine::WriteJson(mat));
            for (const std::string& folder : Folders()) Png("Textures/Cars/" + folder + "/" + file);
            return Json{{"asset", "Materials/" + file}};
        };
        const Json body = material("_body", "Tolmek/TexCol_ColorMask_EnvMap");
        const Json trim = material("_trim", "Tolmek/TexCol_ColorMask_EnvMap");
        const Json windows = material("_windows", "Tolmek/Windows/ColorMask_Cube");
        // This texture lies outside the quality folders, and the lights material names it directly
        // as its main texture.
        Png("Textures/Kit/" + name + "_lights");
        const Json lights = material("_lights", "Tolmek/Lights/NoOffset", "Textures/Kit/" + name + "_lights");
        const Json wheels = material("_wheels", "Tolmek/Wheels/ColorMask");
        const Json collision = material("_collision_mesh", "Standard");
        const Json interior = material("_carinterior", "Standard");
        const Json driver = material("_driver", "Standard");
        for (const std::string& folder : Folders()) {
            Png("Textures/Cars/" + folder + "/" + name + "_alpha");
            Png("Textures/Cars/" + folder + "/" + name + "_mask");
        }

        std::vector<Json> children;
        // The omit filter works on the names passed through here, which are the direct children of
        // the root. Nested nodes go with their parent: omitting "car_interior" also drops the
        // driver and the steering wheel, while omitting "light_brake_RR" has no effect.
        const auto add = [&](Json node) {
            if (!options.omit.contains(node["name"].get<std::string>())) children.push_back(std::move(node));
        };
        add(Node("car_col", {0, 0.4f, 0}, Drawn("Meshes/col", collision)));
        // The windows come before the trim and the lights: the costume pass must go on past them.
        add(Node("windows_mesh", {0, 1.0f, 0}, Drawn("Meshes/body", windows)));
        add(Node("trim", {0, 0.5f, 0}, Drawn("Meshes/body", trim)));
        // Both arrays run front left, front right, rear left, rear right, the order of the bumper
        // names below. CAR_SPECS::arWheelNames is read with the same index, so its order must
        // match or a wheel gets another wheel's place.
        const float wheelX[] = {-0.8f, 0.8f, -0.8f, 0.8f};
        const float wheelZ[] = {1.3f, 1.3f, -1.3f, -1.3f};
        for (std::size_t i = 0; i < 4; ++i)
            add(Node(std::string(CAR_SPECS::arWheelNames[i]), {wheelX[i], 0.3f, wheelZ[i]},
                     Drawn("Meshes/wheel", wheels)));
        add(Node("headbeams", {0, 0.6f, 2.0f}, Drawn("Meshes/body", lights)));
        add(Node("spoiler_position", {0, 1.1f, -1.9f}));
        add(Node("front_bumper_mesh", {0, 0.4f, 2.1f}, Drawn("Meshes/body", trim)));
        add(Node("rear_bumper_mesh", {0, 0.4f, -2.1f}, Drawn("Meshes/body", trim)));
        const char* nodes[] = {"bumper_FL", "bumper_FR", "bumper_RL", "bumper_RR"};
        // The bumper points reuse the wheel positions, moved outwards along z: 1.3 * 1.6 = 2.08,
        // close to the bumper meshes at 2.1.
        for (std::size_t i = 0; i < 4; ++i) add(Node(nodes[i], {wheelX[i], 0.4f, wheelZ[i] * 1.6f}));
        Json figure = Node("driver_driver", {-0.4f, 0.8f, 0}, Drawn("Meshes/body", driver));
        // The cabin is built from the inside out, because each node is copied into its parent's
        // array: a change to figure after it is placed in cabin would not reach the template.
        figure["children"] = Json::array({Node("steeringwheel_rotation", {-0.4f, 1.0f, 0.4f})});
        Json cabin = Node("car_interior", {0, 0.8f, 0}, Drawn("Meshes/body", interior));
        cabin["children"] = Json::array({figure});
        add(cabin);
        add(Node("headlight_L", {-0.6f, 0.6f, 2.1f}));
        add(Node("headlight_R", {0.6f, 0.6f, 2.1f}));
        Json lamps = Node("headlights", {0, 0.6f, 2.1f}, Drawn("Meshes/body", lights));
        add(lamps);
        add(Node("reverselights", {0, 0.6f, -2.1f}, Drawn("Meshes/body", lights)));
        Json brake = Node("brakelights", {0, 0.6f, -2.1f});
        brake["children"] =
            Json::array({Node("light_brake_RR", {0.6f, 0.6f, -2.1f}), Node("light_brake_RL", {-0.6f, 0.6f, -2.1f})});
        add(brake);
        add(Node("light_ground", {0, 0.05f, 0}));

        // The root carries the body mesh itself, and the children keep the order of the add calls
        // above.
        Json root = Node(name, {0, 0, 0}, Drawn("Meshes/body", body));
        root["children"] = children;
        WritePrefab("Prefabs/InGame/Cars/" + name, root);

        // Spoiler templates are named by car and spoiler number, not by the body's stage. Writing
        // another stage of the same car therefore writes these three prefabs again, and their
        // material reference then follows the template name of the body written last.
        for (int spoiler = 1; spoiler <= 3; ++spoiler) {
            const auto spoilerStage = static_cast<eCarStage>(spoiler);
            const std::string spoilerName = CAR_SPECS::GetSpoilerTemplateName(car, spoilerStage);
            const Json mat = material("_spoiler" + std::to_string(spoiler), "Tolmek/TexLMw_EnvMap");
            WritePrefab("Prefabs/Spoilers/" + spoilerName, Node(spoilerName, {0, 0, 0}, Drawn("Meshes/body", mat)));
            for (const std::string& folder : Folders())
                Png("Textures/Spoilers/" + folder + "/" + CAR_SPECS::GetSpoilersTextureName(car, spoilerStage));
        }
    }

    /// Writes a file below the kit's folder.
    void Write(const std::string& path, const std::string& text) const {
        // The path must be relative: joining an absolute path with operator/ would discard
        // m_folder and write outside the kit.
        const std::filesystem::path file = std::filesystem::path(m_folder) / path;
        std::filesystem::create_directories(file.parent_path());
        engine::File::WriteAllText(file.string(), text);
    }

    /// A 4 x 4 PNG header at "Resources/<path>.png" (the engine reads only the size).
    void Png(const std::string& path) const {
        // The length of 24 is passed because the literal holds zero bytes, at which a plain C
        // string would end. It covers 8 signature bytes, 4 of chunk length, 4 of "IHDR", and then
        // width and height as 4 big-endian bytes each, so 00 00 00 04 reads as 4.
        std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x04\0\0\0\x04", 24);
        Write("Resources/" + path + ".png", bytes);
    }

    const std::string& Folder() const { return m_folder; }

    /// The texture-quality folders.
    static std::vector<std::string> Folders() {
        return {QUALITY_SPECS::arTextureQualityFolderNames.begin(), QUALITY_SPECS::arTextureQualityFolderNames.end()};
    }

private:
    using Json = engine::Json;

    // Without components the node is a bare named position, as used for "spoiler_position" and the
    // headlight points.
    static Json Node(const std::string& name, const std::vector<float>& position, Json components = Json::array()) {
        return Json{{"name", name}, {"position", position}, {"components", std::move(components)}};
    }
    // The component pair that makes a node visible: a mesh filter naming the mesh and a renderer
    // with a list of one material. `material` is a reference object with an "asset" entry, not the
    // material's content.
    static Json Drawn(const std::string& mesh, const Json& material) {
        return Json::array(
            {Json{{"type", "MeshFilter"}, {"fields", {{"sharedMesh", {{"asset", mesh}}}}}},
             Json{{"type", "MeshRenderer"}, {"fields", {{"sharedMaterials", Json::array({material})}}}}});
    }
    // Wraps the root in a list of one object, so a prefab written here has a single root.
    void WritePrefab(const std::string& path, const Json& root) const {
        Write("Resources/" + path + ".prefab", engine::WriteJson(Json{{"objects", Json::array({root})}}));
    }
    // Keeps the same relative path in the kit as in the game's assets. A file that cannot be read
    // is skipped without a message, so the kit then simply lacks it.
    void CopyFromGame(const std::string& path) const {
        const std::string from = std::string(DRIFT_ASSETS_DIR) + "/" + path;
        if (auto text = engine::File::ReadAllText(from)) Write(path, *text);
    }

    void WriteShaders(const std::string& maskFreeShader) const {
        const std::string from = std::string(DRIFT_ASSETS_DIR) + "/Settings/Shaders.json";
        // If the game's list cannot be read, an empty object takes its place, and the written list
        // then holds just the shader appended below.
        Json list = engine::ParseJson(engine::File::ReadAllText(from).value_or("{}")).value;
        const Json maskFree = {{"_MainTex", "Texture"},
                               {"_MaskColor", "Color"},
                               {"_AmbColor", "Color"},
                               {"_EnvMap", "Texture"},
                               {"_Cube", "Cube"}};
        // Replaces the whole property list of the matching shader, so properties it had beyond
        // these five are gone. A name that is not in the list changes nothing.
        for (Json& shader : list["shaders"])
            if (shader["name"] == maskFreeShader) shader["properties"] = maskFree;
        list["shaders"].push_back(Json{{"name", kMaskFreeWheelShader}, {"properties", maskFree}});
        Write("Settings/Shaders.json", engine::WriteJson(list));
    }

    void WriteMeshes() const {
        // Writes a box centred on the origin; x, y and z are half sizes. The body's 0.9, 0.6 and
        // 2.1 make a box 1.8 wide, 1.2 high and 4.2 long, and a wheel of half height 0.3 placed at
        // y = 0.3 just reaches down to y = 0.
        const auto box = [&](const std::string& path, float x, float y, float z) {
            engine::Mesh mesh;
            // The three bits of i pick the signs of the corner: i = 5 has bits 1 and 4 set, which
            // gives (x, -y, z).
            for (int i = 0; i < 8; ++i)
                mesh.vertices.emplace_back((i & 1) ? x : -x, (i & 2) ? y : -y, (i & 4) ? z : -z);
            // Twelve triangles, two for each side, in the order -z, +z, -y, +y, -x, +x. Their
            // winding makes the cross product of the edges point outwards: 0, 2, 1 gives -z.
            // Swapping two indices would turn a triangle inside out.
            mesh.triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                              2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
            Write("Resources/" + path + ".glb", engine::EncodeGlb(mesh).value());
        };
        box("Meshes/body", 0.9f, 0.6f, 2.1f);
        box("Meshes/col", 0.85f, 0.5f, 2.0f);
        box("Meshes/wheel", 0.15f, 0.3f, 0.3f);
    }

    void WriteTextures() const {
        for (const std::string& folder : Folders()) {
            Png("Textures/Cars/" + folder + "/Cone_light");
            Png("Textures/Cars/" + folder + "/carinterior");
            Png("Textures/Windows/" + folder + "/car_windows");
            Write("Resources/Textures/CubeMaps/" + folder + "/carselect_cubemap.cubemap", R"({"size": 4})");
            for (int wheel = 0; wheel < 42; ++wheel) {
                Png("Textures/Wheels/" + folder + "/" + WHEEL_SPECS::GetWheelTextureName(wheel));
                Png("Textures/Wheels/" + folder + "/" + WHEEL_SPECS::GetWheelMaskTextureName(wheel));
            }
            for (int car = 0; car < CAR_SPECS::kCarCount; ++car) {
                const std::string shadow = CAR_SPECS::GetShadowName(static_cast<eCarType>(car));
                // Keeps what follows the last slash, since the quality folder is put in front
                // instead. Without a slash rfind returns npos, npos + 1 wraps to 0, and the whole
                // name is kept.
                const std::string file = shadow.substr(shadow.rfind('/') + 1);
                Png("Textures/Cars/" + folder + "/" + file);
            }
            for (int track = 0; track < TRACKS::kTrackCount; ++track) {
                const auto t = static_cast<eTrack>(track);
                Write("Resources/Textures/Tracks/" + folder + "/" + TRACKS::GetCarCubeMapName(t) + ".cubemap",
                      R"({"size": 4})");
                Png("Textures/Tracks/" + folder + "/" + TRACKS::GetCarSphereMapName(t));
                Png("Textures/Tracks/" + folder + "/" + TRACKS::GetCarLightMapName(t));
            }
        }
    }

    void WriteSharedTemplates() const {
        Write("Resources/Materials/car_shadow.mat", R"({"shader": "Tolmek/CarShadow"})");
        WritePrefab(
            "Prefabs/InGame/CarShadow",
            Json{{"name", "CarShadow"},
                 {"components",
                  Json::array(
                      {Json{{"type", "SkinnedMeshRenderer"},
                            {"fields", {{"sharedMaterials", Json::array({{{"asset", "Materials/car_shadow"}}})}}}}})}});
        Write("Resources/Materials/cone_light.mat", R"({"shader": "Tolmek/Lights/Follow"})");
        for (int car = 0; car < CAR_SPECS::kCarCount; ++car) {
            const int id = CAR_SPECS::GetCarID(static_cast<eCarType>(car));
            // Pads ids below ten to two digits: 7 gives "Lights_car07" and 14 gives
            // "Lights_car14". The same template goes into both light folders.
            const std::string name = std::string(id < 10 ? "Lights_car0" : "Lights_car") + std::to_string(id);
            for (const char* folder : {"Prefabs/InGame/Carlights/", "Prefabs/InGame/Carlights_low/"})
                WritePrefab(folder + name,
                            Node(name, {0, 0.6f, 2.2f}, Drawn("Meshes/body", {{"asset", "Materials/cone_light"}})));
        }
        const Json flare = Json::array({Json{{"type", "LensFlare"}}});
        WritePrefab("Prefabs/InGame/carLensflare", Node("carLensflare", {0, 0, 0}, flare));
        // The replay flare has its own file name, but its root node is still called
        // "carLensflare".
        WritePrefab("_SHARED/Prefabs/carLensflareReplay", Node("carLensflare", {0, 0, 0}, flare));
        WritePrefab("_SHARED/Prefabs/ReverbEffect",
                    Node("ReverbEffect", {0, 0, 0}, Json::array({Json{{"type", "AudioReverbZone"}}})));
        // Every particle template any device class or track asks for.
        const std::set<std::string> particles = drift::content::CarContent::ParticleTemplateNames();
        // The path root and the name are joined with nothing between them, so the root has to
        // bring its own separator.
        for (const std::string& name : particles)
            WritePrefab(std::string(CAR_SPECS::c_szParticlePathRoot) + name,
                        Node(name, {0, 0, 0}, Json::array({Json{{"type", "ParticleSystem"}}})));
        // Wheel colliders: each a carWheel beside a disabled wheel collider.
        for (const char* side : {"front", "rear"})
            WritePrefab(
                std::string("Prefabs/WheelColliders/") + side,
                Node(side, {0, 0, 0},
                     Json::array({Json{{"type", "carWheel"}}, Json{{"type", "WheelCollider"}, {"enabled", false}}})));
        // These references must match the paths of the two wheel-collider prefabs written just
        // above; renaming a side means changing both.
        Write("Resources/CarData.json", R"({"frontWheelCollider": {"asset": "Prefabs/WheelColliders/front"},
                                            "rearWheelCollider": {"asset": "Prefabs/WheelColliders/rear"}})");
    }

    std::string m_folder;
    // Lives in memory only, so a new kit on the same folder writes its bodies again.
    std::map<std::string, std::string> m_written; // template name -> the options it was written with
};

} // namespace drift::testing
