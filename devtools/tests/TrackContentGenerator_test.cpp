/*
 * Checks the committed track scenes against their generator and against the name, shape and
 * physics rules the race code reads them by. The larger per-track tests go through Rows() and, for
 * each row, clear the log, reset the runtime, load the scene and then inspect it. Names carry much
 * of the data: a marker child tells what its parent is, and numbers inside names order
 * checkpoints, laps and sections. Tests that need ground under a point or a car call BuildTrack
 * after Load, since the colliders come from the track builder. The run-off test at the end gets
 * its scene and car from another fixture.
 */
#include "devtools/TrackContentGenerator.h"

#include "CommittedFiles.h"

#include "content/cars/CAR_SPECS.h"
#include "content/device/QUALITY_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "devtools/CarContentGenerator.h"
#include "foundation/game/GameManager.h"
#include "foundation/testing/GameTest.h"
#include "race/dressing/ShaderLightMapData.h"
#include "race/flow/GameController.h"
#include "race/flow/LevelLoading.h"
#include "race/track/LevelParser.h"
#include "race/testing/BareRace.h"
#include "race/testing/TrackSceneTest.h"
#include "race/flow/Timer.h"
#include "screens_race/HUDController.h"
#include "vehicle/score/ComboController.h"
#include "vehicle/display/DamageController.h"
#include "vehicle/ghost/AIPathController.h"
#include "vehicle/driving/CarData.h"
#include "vehicle/testing/PlayerCarTest.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/codec/Json.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/FileSystem.h"
#include "engine/data/Material.h"
#include "engine/data/Mesh.h"
#include "engine/data/MeshFilter.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"
#include "engine/data/Texture.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/SpriteText.h"

#include "engine/text/Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace track_content_generator_test {

using engine::GameObject;
using engine::Vector3;

namespace fs = std::filesystem;

constexpr float kPi = 3.14159265358979f;

// One row per track scene: what the catalogue and the texture-quality tables ask of it.
struct TrackRow {
    int scene;
    eTrack track;
    const char* surface;       // ending of off-road ditch and terrain names
    int materialRecords;       // materials the texture-quality tables list for the scene
    const char* roadMaterial;  // one of them
};

const std::vector<TrackRow>& Rows() {
    static const std::vector<TrackRow> rows = {
        {1, eTrack::japan1, "dirt", 13, "Japan_road_city"},
        {2, eTrack::japan2, "dirt", 14, "Japan_Road_City02"},
        {3, eTrack::japan3, "dirt", 14, "Japan_Road_Industrial"},
        {4, eTrack::canyon1, "sand", 12, "Canyon_Road"},
        {5, eTrack::canyon2, "sand", 13, "Canyon_Road"},
        {6, eTrack::canyon3, "sand", 11, "Canyon_Road"},
        {7, eTrack::sanfrancisco1, "dirt", 11, "SF_Road_City"},
        {8, eTrack::sanfrancisco2, "dirt", 10, "SF_Road_city03"},
        {9, eTrack::sanfrancisco3, "dirt", 12, "SF_Road_city03"},
        {10, eTrack::alps1, "snow", 13, "Alps_Road_SNOW"},
        {11, eTrack::alps2, "snow", 10, "Alps_Road_SNOW"},
        {12, eTrack::alps3, "snowdark", 13, "Alps_Road"},
        {13, eTrack::parking, "dirt", 14, "track13_ground02"},
    };
    return rows;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The whole text must be a number: "0007" gives 7, while "12a" and the empty string give nothing.
// Without the check on the end pointer, from_chars would accept "12a" as 12.
std::optional<int> ParseInt(const std::string& digits) {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}
// The checkpoints' rule: the four characters after the first underscore.
std::optional<int> CheckpointRuleNumber(const std::string& name) {
    const std::size_t first = name.find('_');
    // Four characters must follow the underscore, or there is no number. In "cp_0012_a" the first
    // underscore is at 2 and 2 + 5 = 7 fits into the 9 characters, so "0012" gives 12.
    if (first == std::string::npos || first + 5 > name.size()) return std::nullopt;
    return ParseInt(name.substr(first + 1, 4));
}
// The car progress rule: after the first underscore, as many characters as follow the last.
std::optional<int> ProgressRuleNumber(const std::string& name) {
    const std::size_t first = name.find('_');
    const std::size_t last = name.rfind('_');
    if (first == std::string::npos) return std::nullopt;
    // With a single underscore the rest of the name counts: "cp_0012" gives 12. In "lap_0004_mesh"
    // the four letters of "mesh" make it read the four digits "0004". A fork name breaks the rule:
    // "cp_0012_a" has one character after its last underscore, so just "0" is read and the result
    // is 0. That is why the two number rules are compared on main-line checkpoints alone.
    const std::size_t count = first == last ? name.size() - first - 1 : name.size() - last - 1;
    return ParseInt(name.substr(first + 1, count));
}

// The objects of a tree in walk order (depth first, parents before children).
std::vector<GameObject*> Walk(const GameObject* root) {
    std::vector<GameObject*> all;
    root->VisitSubtree(true, [&](GameObject* go) {
        all.push_back(go);
        return true;
    });
    return all;
}

// Looks at direct children, not deeper ones, and compares the exact spelling. The first match
// wins; null means there is none.
GameObject* ChildNamed(const GameObject* parent, const std::string& name) {
    for (engine::Transform* child : parent->GetTransform()->Children())
        if (child->GetGameObject()->GetName() == name) return child->GetGameObject();
    return nullptr;
}

// Hosts of the markers whose lower-cased name passes `test`, in walk order.
template <class Test> std::vector<GameObject*> Hosts(const std::vector<GameObject*>& all, Test test) {
    // A marker is a child object whose name says what its parent is, so the parent is what callers
    // want. A parent with two matching markers appears twice, and a match without a parent is left
    // out.
    std::vector<GameObject*> hosts;
    for (GameObject* go : all)
        if (test(engine::ToLower(go->GetName())) && go->ParentObject()) hosts.push_back(go->ParentObject());
    return hosts;
}
// The marker text may stand anywhere in the name. It must be given in lower case, because it is
// compared with the lower-cased name.
std::vector<GameObject*> HostsOf(const std::vector<GameObject*>& all, const char* marker) {
    return Hosts(all, [&](const std::string& n) { return Contains(n, marker); });
}

// Height is left out, so slopes and the height of a trigger's centre do not count in the
// distances.
float Horizontal(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A fork has two branches whose checkpoints end in "_a" and "_b"; a name with neither ending lies
// on the way that both branches share.
bool IsMainLine(const std::string& name) { return !EndsWith(name, "_a") && !EndsWith(name, "_b"); }

// Load must come first: BuildTrack works on the scene that is active and replaces the race that
// came with it. Tests that just read names and meshes do without BuildTrack, because it also takes
// objects away.
class TrackContentTest : public drift::testing::TrackSceneTest {
protected:
    // Builds the loaded scene as the race does: the track builder's colliders, layers and links.
    void BuildTrack() {
        drift::content::RemoveSceneRaceObjects(); // the scene's own race would start itself
        // The replacement race is made in the inactive state, so the parser has a controller to
        // work with while no race runs.
        GameObject* race =
            drift::testing::MakeBareRaceController(GameController::GameState::GameInactive, &log)->GetGameObject();
        race->AddComponent<AIPathController>();
        LevelParser* parser = race->AddComponent<LevelParser>();
        parser->setupLevel();
        parser->setupCheckpoints();
        // Colliders were just added, so the physics world is brought up to date before a caller
        // casts a ray or drops a car.
        engine::Physics::SyncTransforms();
    }

    // Loads the committed scene; false (with a test failure) when it logged an error.
    bool Load(const TrackRow& row) {
        engine::SceneManager::LoadScene("track_" + std::to_string(row.scene));
        // This counts everything logged since the log was last cleared. Tests that load several
        // tracks clear it for each row; otherwise one track's error would fail all the tracks
        // after it.
        const bool clean = log.Count(engine::LogLevel::Error) == 0;
        EXPECT_TRUE(clean) << (log.Messages().empty() ? std::string() : log.Messages().front().text);
        return clean && GameObject::Find("rootenv") != nullptr;
    }
};

// ---- Regeneration ----

std::map<std::string, std::string> GeneratedFiles(const std::string& root) {
    // Paths are stored relative to the root and with forward slashes, so maps from the scratch
    // folder and from the committed assets have the same keys on every platform. The filters below
    // see these relative paths too.
    std::map<std::string, std::string> files;
    const auto take = [&](const fs::path& folder, auto keep) {
        if (!fs::exists(folder)) return;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            const std::string relative = fs::relative(entry.path(), root).generic_string();
            if (keep(relative)) files[relative] = engine::File::ReadAllText(entry.path().string()).value_or("");
        }
    };
    const auto all = [](const std::string&) { return true; };
    // Other scenes in the folder are not this generator's work, so they must not show up as
    // differences.
    take(fs::path(root) / "Scenes", [](const std::string& path) { return Contains(path, "Scenes/track_"); });
    take(fs::path(root) / "Resources/Meshes/Tracks", all);
    take(fs::path(root) / "Resources/Materials/Tracks", all);
    // The cars' reflection maps and the dressing's crowd frames share the track texture folders.
    take(fs::path(root) / "Resources/Textures/Tracks", [](const std::string& path) {
        return !EndsWith(path, "_cubemap.cubemap") && !EndsWith(path, "_spheremap.png") &&
               !Contains(path, "/animatedcrowd_0");
    });
    return files;
}

TEST_F(TrackContentTest, RegeneratedTrackFilesMatchTheCommittedOnesByteForByte) {
    const std::string out = DataFolder() + "/generated";
    drift::content::GenerateTrackContent(out);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    const std::map<std::string, std::string> generated = GeneratedFiles(out);
    const std::map<std::string, std::string> committed = GeneratedFiles(DRIFT_ASSETS_DIR);
    // Two empty maps would compare as equal, so a generator that wrote nothing has to be caught
    // here.
    ASSERT_FALSE(generated.empty());
    devtools_testing::ExpectSameFiles(generated, committed);
    // The generator leaves Resources where it found it.
    EXPECT_EQ(engine::Resources::Root(), DRIFT_ASSETS_DIR);
}

// ---- Per track, one table ----

TEST_F(TrackContentTest, EveryTrackSceneHoldsTheNamesTheTrackCodeLooksFor) {
    for (const TrackRow& row : Rows()) {
        SCOPED_TRACE("track_" + std::to_string(row.scene));
        // Each row starts from an empty log and a fresh runtime. The asset root and the scene
        // files are set up again after the reset, before Load needs them, and lookups by name
        // cannot return an object of the previous track.
        log.Clear();
        engine::Runtime::Get().Reset();
        engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
        engine::InstallSceneFiles();
        // Ties the two columns of the row together: if the enum value and the scene number drifted
        // apart, the checks below would compare one track's scene with another track's catalogue
        // entry.
        ASSERT_EQ(TRACKS::GetSceneNameFromTrack(row.track), "track_" + std::to_string(row.scene));
        if (!Load(row)) continue;
        GameObject* rootenv = GameObject::Find("rootenv");
        GameObject* environment = GameObject::Find("environment");
        ASSERT_NE(environment, nullptr);
        EXPECT_EQ(environment->ParentObject(), rootenv);
        const std::vector<GameObject*> all = Walk(rootenv);
        // Searches the tree below rootenv, unlike GameObject::Find, so an object of the right name
        // outside that tree does not satisfy the list below. The spelling must match exactly, and
        // the first object in walk order is taken.
        const auto findName = [&](const std::string& name) {
            for (GameObject* go : all)
                if (go->GetName() == name) return go;
            return static_cast<GameObject*>(nullptr);
        };
        // Hands the test a lower-cased name, so the rule table below has to be written in lower
        // case.
        const auto anyName = [&](auto test) {
            return std::any_of(all.begin(), all.end(), [&](GameObject* go) { return test(engine::ToLower(go->GetName())); });
        };

        // Objects looked up by their exact name.
        for (const char* name : {"start_01", "start_02", "End_Glow", "dynamic", "SUN", "_Script_LMw", "OBJ_LMw_Render",
                                 "locator_nw", "locator_se", "Loc_LMw_Start", "Loc_LMw_End"})
            EXPECT_NE(findName(name), nullptr) << name;
        GameObject* camera = GameObject::Find("Main Camera");
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->GetTransform()->GetRoot(), camera->GetTransform()) << "Main Camera is outside rootenv";
        EXPECT_EQ(engine::Camera::Main(), camera->GetComponent<engine::Camera>()) << "tagged as the main camera";
        ASSERT_NE(camera->GetComponent<engine::AudioListener>(), nullptr) << "the race's sounds are heard from the view";
        EXPECT_EQ(engine::AudioSystem::Get().ActiveListener(), camera->GetComponent<engine::AudioListener>());

        // The race: its controller, the display it waits for, wired to its scorer, damage bar
        // and race clock (so that it initialises itself), and the scene loader.
        const GameObject* raceObject = GameObject::Find("GameController");
        ASSERT_NE(raceObject, nullptr);
        EXPECT_EQ(GameController::GetInstance(), raceObject->GetComponent<GameController>());
        const GameObject* display = GameObject::Find("HUD");
        ASSERT_NE(display, nullptr);
        const HUDController* hud = display->GetComponent<HUDController>();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(HUDController::instance.Get(), hud);
        EXPECT_EQ(hud->m_comboContoller.Get(), display->GetComponent<ComboController>());
        EXPECT_EQ(hud->damageController.Get(), display->GetComponent<DamageController>());
        ASSERT_NE(hud->timerRef.Get(), nullptr);
        EXPECT_EQ(hud->timerRef->GetGameObject()->ParentObject(), display);
        EXPECT_NE(hud->timerRef->GetComponent<engine::SpriteText>(), nullptr) << "the race clock's time text";
        const GameObject* loader = GameObject::Find("LevelLoading");
        ASSERT_NE(loader, nullptr);
        EXPECT_EQ(LevelLoading::INSTANCE.Get(), loader->GetComponent<LevelLoading>());
        // A missing object has already been reported by the list of exact names. The null checks
        // here and further down keep the remaining checks of the track running instead of crashing
        // on it.
        if (GameObject* script = findName("_Script_LMw")) {
            EXPECT_NE(script->GetComponent<ShaderLightMapData>(), nullptr);
        }
        // The start lies at negative x and z and the end at positive x and z, so the rectangle
        // between the two contains the world's origin.
        if (GameObject* start = findName("Loc_LMw_Start")) {
            EXPECT_LT(start->GetTransform()->Position().x, 0.0f);
            EXPECT_LT(start->GetTransform()->Position().z, 0.0f);
        }
        if (GameObject* end = findName("Loc_LMw_End")) {
            EXPECT_GT(end->GetTransform()->Position().x, 0.0f);
            EXPECT_GT(end->GetTransform()->Position().z, 0.0f);
        }

        // Objects found by parts of their names, as the track builder reads them.
        struct NameRule {
            const char* what;
            bool (*test)(const std::string& lowerName);
        };
        // The rules for flare_collider and camera_collider want the name to begin with that text.
        // The others accept it anywhere, and the sun rule needs both of its parts. The lambdas
        // capture nothing, which is what lets them convert to the plain function pointers of the
        // table.
        static const NameRule rules[] = {
            {"box_collider", [](const std::string& n) { return Contains(n, "box_collider"); }},
            {"rigidbody_light", [](const std::string& n) { return Contains(n, "rigidbody_light"); }},
            {"rigidbody_medium", [](const std::string& n) { return Contains(n, "rigidbody_medium"); }},
            {"rigidbody_heavy", [](const std::string& n) { return Contains(n, "rigidbody_heavy"); }},
            {"flare_collider", [](const std::string& n) { return n.rfind("flare_collider", 0) == 0; }},
            {"camera_collider", [](const std::string& n) { return n.rfind("camera_collider", 0) == 0; }},
            {"stopfall_trigger", [](const std::string& n) { return Contains(n, "stopfall_trigger"); }},
            {"railing_", [](const std::string& n) { return Contains(n, "railing_"); }},
            {"sun_..._mesh", [](const std::string& n) { return Contains(n, "sun_") && Contains(n, "_mesh"); }},
            {"extra_trees", [](const std::string& n) { return Contains(n, "extra_trees"); }},
            {"extra_crowd", [](const std::string& n) { return Contains(n, "extra_crowd"); }},
            {"extra_glows", [](const std::string& n) { return Contains(n, "extra_glows"); }},
            {"zone_trigger", [](const std::string& n) { return Contains(n, "zone_trigger"); }},
            {"preview_camera", [](const std::string& n) { return Contains(n, "preview_camera"); }},
            {"replay_camera", [](const std::string& n) { return Contains(n, "replay_camera"); }},
            {"spawn_location", [](const std::string& n) { return Contains(n, "spawn_location"); }},
        };
        for (const NameRule& rule : rules) EXPECT_TRUE(anyName(rule.test)) << rule.what;
        // The parent of a rigidbody_ marker is the movable prop itself. It must be a direct child
        // of "dynamic"; one nested deeper fails here.
        for (GameObject* prop : Hosts(all, [](const std::string& n) { return Contains(n, "rigidbody_"); }))
            EXPECT_EQ(prop->ParentObject(), findName("dynamic")) << prop->GetName();
        // The comparison is exact here, because stopfall objects are to be found among those that
        // carry a plain mesh_collider marker. At least one is needed.
        const std::vector<GameObject*> stopfallMeshes = Hosts(all, [](const std::string& n) { return n == "mesh_collider"; });
        EXPECT_TRUE(std::any_of(stopfallMeshes.begin(), stopfallMeshes.end(),
                                [](GameObject* h) { return Contains(engine::ToLower(h->GetName()), "stopfall"); }));
        bool crowd = false;
        for (GameObject* go : Walk(environment)) crowd = crowd || Contains(engine::ToLower(go->GetName()), "animatedtexture");
        EXPECT_TRUE(crowd) << "animatedtexture under environment";
        // Compares the first child of each reverb_ object that has children. The set must come out
        // as exactly these two names: a track with just one kind fails, and so does any other name
        // in first place.
        std::set<std::string> reverbFirstChildren;
        for (GameObject* go : all)
            if (engine::ToLower(go->GetName()).rfind("reverb_", 0) == 0 && go->GetTransform()->ChildCount() > 0)
                reverbFirstChildren.insert(go->GetTransform()->GetChild(0)->GetGameObject()->GetName());
        EXPECT_EQ(reverbFirstChildren, (std::set<std::string>{"reverb_off", "reverb_on"}));
        // Surfaces carry the track's ground: ditches by ending, terrain by "_" ending.
        std::set<std::string> ditchEnds, terrainEnds;
        for (GameObject* host : HostsOf(all, "ditch_trigger")) {
            const std::string& n = host->GetName();
            // A name that ends in "_dirt" leaves "dirt" here but "_dirt" in the terrain set below,
            // so the two expected sets are spelled differently.
            ditchEnds.insert(n.substr(n.rfind('_') + 1));
        }
        for (GameObject* host : Hosts(all, [](const std::string& n) { return n.rfind("terrain_type", 0) == 0; })) {
            const std::string& n = host->GetName();
            terrainEnds.insert(n.substr(n.rfind('_')));
        }
        // Sets are compared whole, so a single ditch with another track's ground fails. The
        // twelfth track needs "snowdark"; plain "snow" would not pass there. Terrain must show
        // both the road ending and the track's own.
        EXPECT_EQ(ditchEnds, (std::set<std::string>{row.surface}));
        EXPECT_EQ(terrainEnds, (std::set<std::string>{"_road", std::string("_") + row.surface}));

        // Sections 01..N, each with both colliders outside every section.
        std::vector<std::string> sectionNames;
        // The children of environment are taken to be the sections and nothing else, so their
        // number is N in all the checks that follow. An extra child would raise the count and then
        // fail for want of a matching name.
        for (engine::Transform* child : environment->GetTransform()->Children())
            sectionNames.push_back(child->GetGameObject()->GetName());
        const int sections = static_cast<int>(sectionNames.size());
        ASSERT_GE(sections, 3);
        for (int k = 1; k <= sections; ++k) {
            char section[32], groundName[32], wallName[32];
            std::snprintf(section, sizeof section, "section_%02d", k);
            std::snprintf(groundName, sizeof groundName, "ground_%04d_col", k);
            std::snprintf(wallName, sizeof wallName, "wall_%04d_col", k);
            // Child order must equal number order. The ground test further down numbers the
            // sections by counting these children, so it would compare ground with the wrong
            // section if they were shuffled.
            EXPECT_EQ(sectionNames[static_cast<std::size_t>(k - 1)], section);
            // Ground belongs on layer 10, the layer SectionUnder casts its ray against, and walls
            // on layer 25. A ground collider on another layer would be invisible to that ray. The
            // pairs hold pointers to the name buffers above, which live until the end of the pass.
            for (const auto& [name, layer] : {std::pair{groundName, 10}, std::pair{wallName, 25}}) {
                GameObject* col = findName(name);
                ASSERT_NE(col, nullptr) << name;
                EXPECT_EQ(col->GetLayer(), layer) << name;
                EXPECT_NE(ChildNamed(col, "mesh_collider"), nullptr) << name;
                EXPECT_FALSE(col->GetTransform()->IsChildOf(environment->GetTransform())) << name;
                ASSERT_NE(col->GetComponent<engine::MeshFilter>(), nullptr);
                EXPECT_NE(col->GetComponent<engine::MeshFilter>()->SharedMesh(), nullptr) << name;
            }
            EXPECT_NE(ChildNamed(rootenv, std::string(section) + "_marker_01"), nullptr) << section;
        }
        // Markers may be missing for higher second numbers, but none may name a section that does
        // not exist: with 12 sections, "section_13_marker_01" fails. The pattern reads two digits,
        // so it covers sections up to 99.
        const std::regex markerName("section_(\\d\\d)_marker_\\d\\d");
        for (engine::Transform* child : rootenv->GetTransform()->Children()) {
            std::smatch m;
            const std::string name = child->GetGameObject()->GetName();
            if (std::regex_match(name, m, markerName)) {
                EXPECT_LE(std::stoi(m[1]), sections) << name;
            }
        }

        // Intro points name real sections.
        for (GameObject* intro : HostsOf(all, "preview_camera")) {
            const std::string& n = intro->GetName();
            // The number is what follows the last underscore, and it must be digits to the end of
            // the name.
            const std::optional<int> number = ParseInt(n.substr(n.rfind('_') + 1));
            ASSERT_TRUE(number.has_value()) << n;
            EXPECT_GE(*number, 1) << n;
            EXPECT_LE(*number, sections) << n;
        }

        // Checkpoints: both number rules agree on the main line, the fork is one a/b run of the
        // same numbers, tree order is name order, the last main-line checkpoint last.
        const std::vector<GameObject*> checkpoints = HostsOf(all, "checkpoint_trigger");
        ASSERT_GE(checkpoints.size(), 3u);
        const std::regex checkpointName("cp_\\d{4}(_a|_b)?");
        std::vector<std::string> names;
        std::set<std::string> aNames, bNames;
        int mainNumber = 0;
        for (GameObject* cp : checkpoints) {
            const std::string& n = cp->GetName();
            names.push_back(n);
            EXPECT_TRUE(std::regex_match(n, checkpointName)) << n;
            if (IsMainLine(n)) {
                EXPECT_EQ(CheckpointRuleNumber(n), ProgressRuleNumber(n)) << n;
                // Overwritten at each main-line checkpoint, so after the loop it holds the number
                // of the last one in tree order, not the largest. A name without a number leaves
                // -1, which then fails the check that the fork merges back.
                mainNumber = CheckpointRuleNumber(n).value_or(-1);
            } else {
                (EndsWith(n, "_a") ? aNames : bNames).insert(n.substr(0, n.size() - 2));
            }
        }
        EXPECT_FALSE(aNames.empty());
        // The endings were cut off before the names went into the sets, so "cp_0005_a" and
        // "cp_0005_b" both stand as "cp_0005". A checkpoint on one branch without its partner on
        // the other makes the sets differ.
        EXPECT_EQ(aNames, bNames) << "fork pairs differ only in _a/_b";
        std::vector<std::string> sorted = names;
        // Numbers are padded to four digits, so sorting by text also sorts by number, and the
        // branches alternate: cp_0005_a, cp_0005_b, cp_0006_a, cp_0006_b, cp_0007. Names that
        // differ just in case compare as equal, and the stable sort leaves those in tree order.
        std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) { return engine::ToLower(a) < engine::ToLower(b); });
        EXPECT_EQ(names, sorted) << "tree order is course order";
        EXPECT_TRUE(IsMainLine(names.back()));
        // The set is sorted, so its last entry is the highest number on the fork. The main line
        // has to go on beyond it.
        EXPECT_GT(mainNumber, CheckpointRuleNumber(*aNames.rbegin()).value_or(0)) << "the fork merges back";
        int lastNumber = 0;
        for (const std::string& n : names) {
            // A pair of fork checkpoints shares its number, so a repeat is allowed as well as a
            // step of one: 4, 5, 5, 6, 6, 7 passes, while 4, 6 fails. A name without a number
            // counts as -1 and fails too.
            const int number = CheckpointRuleNumber(n).value_or(-1);
            EXPECT_TRUE(number == lastNumber || number == lastNumber + 1) << "numbers run without gaps at " << n;
            lastNumber = number;
        }
        if (row.track == eTrack::parking) {
            EXPECT_GT(lastNumber, 34) << "the tutorial counts up to checkpoint 34";
        }

        // Laps 1..n along the course, the last at the finish.
        const std::vector<GameObject*> laps = HostsOf(all, "status_trigger");
        ASSERT_GE(laps.size(), 3u);
        for (std::size_t i = 0; i < laps.size(); ++i) {
            const std::string& n = laps[i]->GetName();
            EXPECT_TRUE(std::regex_match(n, std::regex("lap_\\d{4}_mesh"))) << n;
            // Lap numbers start at 1 while the index starts at 0. Both number rules must give the
            // same result, because the checkpoint code and the car progress code read the same
            // names in different ways.
            EXPECT_EQ(CheckpointRuleNumber(n), static_cast<int>(i) + 1) << n;
            EXPECT_EQ(ProgressRuleNumber(n), static_cast<int>(i) + 1) << n;
        }
        if (row.track == eTrack::parking) {
            EXPECT_EQ(laps.back()->GetName(), "lap_0004_mesh");
        }
        if (GameObject* glow = findName("End_Glow")) {
            EXPECT_LT(Horizontal(glow->GetTransform()->Position(), laps.back()->GetTransform()->Position()), 10.0f);
        }

        // The course: its length along the main line and its curves, from the chain of
        // start, main-line checkpoints and finish.
        std::vector<Vector3> chain = {(findName("start_01")->GetTransform()->Position() +
                                       findName("start_02")->GetTransform()->Position()) *
                                      0.5f};
        // Fork checkpoints are left out: going from branch a to branch b and back would add length
        // and false bends to the chain.
        for (GameObject* cp : checkpoints)
            if (IsMainLine(cp->GetName())) chain.push_back(cp->GetTransform()->Position());
        chain.push_back(laps.back()->GetTransform()->Position());
        float length = 0.0f;
        for (std::size_t i = 1; i < chain.size(); ++i) length += Horizontal(chain[i], chain[i - 1]);
        const sTrackSpec spec = TRACKS::GetTrackSpec(row.track);
        // The catalogue's length is in kilometres and the positions are in metres: an entry of 2.5
        // asks for 2500 m and accepts 2375 to 2625. Straight lines between checkpoints cut the
        // bends a little short, so an exact match cannot be expected.
        EXPECT_NEAR(length, spec.m_length * 1000.0f, spec.m_length * 1000.0f * 0.05f);
        int curves = 0;
        int lastSign = 0;
        for (std::size_t i = 1; i + 1 < chain.size(); ++i) {
            // Headings are measured from the z axis towards the x axis, so a positive turn is a
            // turn to the right.
            const float a = std::atan2(chain[i].x - chain[i - 1].x, chain[i].z - chain[i - 1].z);
            const float b = std::atan2(chain[i + 1].x - chain[i].x, chain[i + 1].z - chain[i].z);
            // The plain difference can go the long way round: from 170 to -170 degrees it is -340,
            // which the loops below turn into the real bend of +20.
            float turn = b - a;
            while (turn > kPi) turn -= 2.0f * kPi;
            while (turn < -kPi) turn += 2.0f * kPi;
            // A change of less than two degrees counts as straight, so small offsets of the
            // checkpoints do not make curves.
            const int sign = std::fabs(turn) < 2.0f * kPi / 180.0f ? 0 : (turn > 0 ? 1 : -1);
            // A curve is a run of turns to the same side, counted where it begins. A straight
            // piece ends it, so the turns +10, +12, 0, +8, -9 make three curves: one right,
            // another right after the straight, and one left.
            if (sign != 0 && sign != lastSign) ++curves;
            lastSign = sign;
        }
        EXPECT_EQ(curves, spec.m_curveCount);

        // Start points face along the road and stand off every trigger.
        std::vector<GameObject*> triggers = checkpoints;
        // The markers of start points and cameras are not triggers, so just these three kinds join
        // the checkpoints. Their hosts must carry a mesh, because the mesh's bounds serve as the
        // trigger's box below.
        for (const char* marker : {"status_trigger", "zone_trigger", "ditch_trigger"})
            for (GameObject* host : HostsOf(all, marker)) triggers.push_back(host);
        for (const char* name : {"start_01", "start_02"}) {
            const engine::Transform* start = findName(name)->GetTransform();
            const Vector3 along = (chain[1] - chain[0]).Normalized();
            // The dot product of two unit vectors is the cosine of the angle between them, so 0.95
            // allows about 18 degrees between the start's heading and the first stretch of the
            // course.
            EXPECT_GT(Vector3::Dot(start->Forward(), along), 0.95f) << name;
            for (GameObject* trigger : triggers) {
                const engine::Mesh* mesh = trigger->GetComponent<engine::MeshFilter>()->SharedMesh();
                ASSERT_NE(mesh, nullptr) << trigger->GetName();
                // The start is brought into the trigger's own space, so a turned trigger is tested
                // along its own axes. The box is widened by 1 upwards and downwards, which makes a
                // start just above or below the trigger count as standing in it.
                const Vector3 local = trigger->GetTransform()->InverseTransformPoint(start->Position());
                const engine::Bounds& b = mesh->bounds;
                const bool inside = std::fabs(local.x - b.center.x) <= b.extents.x &&
                                    std::fabs(local.y - b.center.y) <= b.extents.y + 1.0f &&
                                    std::fabs(local.z - b.center.z) <= b.extents.z;
                EXPECT_FALSE(inside) << name << " stands in " << trigger->GetName();
            }
        }

        // Materials: each listed one is drawn, every drawn one loads with its textures.
        std::set<std::string> materials;
        for (GameObject* go : Walk(rootenv))
            if (auto* renderer = go->GetComponent<engine::MeshRenderer>()) {
                engine::Material* material = renderer->SharedMaterial();
                // Stops the test at a renderer without a material, because the next line needs
                // one. The set goes by material name, so a material shared by many objects counts
                // once.
                ASSERT_NE(material, nullptr) << go->GetName();
                EXPECT_NE(material->GetMainTexture(), nullptr) << material->GetName();
                materials.insert(material->GetName());
            }
        EXPECT_TRUE(materials.contains(row.roadMaterial));
        EXPECT_TRUE(materials.contains("animatedcrowd_01"));
        // The parking track draws its crowd with a material the texture-quality tables do not list
        // for it; on the other tracks that material is among the listed ones.
        const std::size_t extra = row.track == eTrack::parking ? 1u : 0u; // the crowd's own material
        // An exact count catches a material that was dropped as well as one that was added. Track
        // 1 must come to 13, and the parking track to 14 + 1 = 15.
        EXPECT_EQ(materials.size(), static_cast<std::size_t>(row.materialRecords) + extra);
        // The cars' light map of this track.
        const std::string lightMap = "Textures/Tracks/" +
                                     QUALITY_SPECS::GetCarTextureQualityFolder(QUALITY_SPECS::eCarTextureType::lightmap, false) +
                                     "/" + TRACKS::GetCarLightMapName(row.track);
        EXPECT_NE(engine::Resources::Load<engine::Texture>(lightMap), nullptr) << lightMap;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    }
}

// ---- Geometry ----

// The section visibility's rule: after the first underscore, as many characters as the name's
// length minus the position of its last underscore ("ground_0007_col" gives 7).
std::optional<int> SectionRuleNumber(const std::string& name) {
    const std::size_t first = name.find('_');
    const std::size_t last = name.rfind('_');
    // A name with a single underscore has no number here, unlike in the car progress rule.
    if (first == std::string::npos || first == last) return std::nullopt;
    // For "ground_0007_col" this takes 15 - 11 = 4 characters, "0007". The count includes the last
    // underscore itself, so it is one more than ProgressRuleNumber takes; that rule would read
    // "000" from the same name.
    return ParseInt(name.substr(first + 1, name.size() - last));
}

// The section number of the ground a ray finds below the point, cast as the section
// visibility does: from 5 m above, 100 m down, ground layer only. -1 for no ground.
int SectionUnder(const Vector3& point) {
    engine::RaycastHit hit;
    // Starting above the point lets the ray find a surface that lies level with it or slightly
    // over it. The colliders have to exist already, so BuildTrack must have run; without them each
    // call gives -1.
    if (!engine::Physics::Raycast(point + Vector3(0.0f, 5.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit, 100.0f, 1 << 10))
        return -1;
    const GameObject* go = hit.GetGameObject();
    // Something else on the ground layer may be hit first. It has no section number and is
    // reported like missing ground.
    if (!go || go->GetName().rfind("ground_", 0) != 0) return -1;
    return SectionRuleNumber(go->GetName()).value_or(-1);
}

TEST_F(TrackContentTest, EveryStartCheckpointAndRoadPointHasItsSectionsGroundBelowAndACheckpointNearby) {
    for (const TrackRow& row : Rows()) {
        SCOPED_TRACE("track_" + std::to_string(row.scene));
        log.Clear();
        engine::Runtime::Get().Reset();
        engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
        engine::InstallSceneFiles();
        if (!Load(row)) continue;
        BuildTrack(); // "dynamic" goes at once; the markers stay until the end of the frame
        // Collected while the markers still exist. Running a frame before the HostsOf calls below
        // would leave them without markers to find.
        const std::vector<GameObject*> all = Walk(GameObject::Find("rootenv"));

        for (const char* name : {"start_01", "start_02"})
            EXPECT_EQ(SectionUnder(GameObject::Find(name)->GetTransform()->Position()), 1) << name;
        const std::vector<GameObject*> checkpoints = HostsOf(all, "checkpoint_trigger");
        int lastSection = 1;
        std::vector<Vector3> chain;
        for (GameObject* cp : checkpoints) {
            const Vector3 p = cp->GetTransform()->Position();
            // Unlike the course chain of the naming test, this one includes both branches of the
            // fork, so road on either branch can have a checkpoint nearby.
            chain.push_back(p);
            const int section = SectionUnder(p);
            // Sections may repeat or be skipped from one checkpoint to the next but may not go
            // back. Missing ground gives -1 and fails here as well.
            EXPECT_GE(section, lastSection) << cp->GetName();
            // The highest section so far is kept, so one failed checkpoint does not lower the bar
            // for those after it.
            lastSection = std::max(section, lastSection);
        }
        // The road straight on past the finish gate is the run-off, where no checkpoint counts.
        const std::vector<GameObject*> laps = HostsOf(all, "status_trigger");
        ASSERT_FALSE(laps.empty());
        const engine::Transform* finish = laps.back()->GetTransform();
        // The run-off is a strip 14 m wide, straight ahead of the finish gate and without an end.
        // Road beside the strip, or behind the gate, must still have a checkpoint nearby.
        const auto pastTheFinish = [&](const Vector3& point) {
            const Vector3 offset = point - finish->Position();
            return Vector3::Dot(offset, finish->Forward()) > 0.0f && std::fabs(Vector3::Dot(offset, finish->Right())) < 7.0f;
        };
        // Sampled road points: the middle of every road triangle, drawn in its own section.
        GameObject* environment = GameObject::Find("environment");
        int section = 0;
        int samples = 0, offGround = 0, farFromChain = 0, runOff = 0;
        for (engine::Transform* child : environment->GetTransform()->Children()) {
            // Counted from 1 in child order, to match both the road's name and the number in the
            // name of the ground collider below it.
            ++section;
            char roadName[16];
            std::snprintf(roadName, sizeof roadName, "road_%02d", section);
            GameObject* road = ChildNamed(child->GetGameObject(), roadName);
            ASSERT_NE(road, nullptr) << roadName;
            const engine::Mesh* mesh = road->GetComponent<engine::MeshFilter>()->SharedMesh();
            ASSERT_NE(mesh, nullptr);
            // Three indices make one triangle, and their average is a point inside it. The bound t
            // + 2 keeps the last read within the list even if the number of indices is not a
            // multiple of three.
            for (std::size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
                const Vector3 middle = road->GetTransform()->TransformPoint(
                    (mesh->vertices[static_cast<std::size_t>(mesh->triangles[t])] +
                     mesh->vertices[static_cast<std::size_t>(mesh->triangles[t + 1])] +
                     mesh->vertices[static_cast<std::size_t>(mesh->triangles[t + 2])]) /
                    3.0f);
                ++samples;
                // This comes before the run-off check on purpose: road past the finish needs its
                // section's ground as well and is excused from the checkpoint distance alone.
                if (SectionUnder(middle) != section) ++offGround;
                if (pastTheFinish(middle)) {
                    ++runOff;
                    continue;
                }
                // Larger than any distance on a track, so with no checkpoints at all each point
                // would count as too far away.
                float nearest = 1e9f;
                for (const Vector3& p : chain) nearest = std::min(nearest, Horizontal(p, middle));
                if (nearest > 100.0f) ++farFromChain;
            }
        }
        EXPECT_GT(samples, 0);
        EXPECT_EQ(offGround, 0) << "road points without their section's ground below";
        EXPECT_EQ(farFromChain, 0) << "road points 100 m or more from every checkpoint";
        // Makes sure the strip really matched some road. A finish gate facing backwards would
        // excuse the wrong points, or none.
        if (row.track != eTrack::parking) {
            EXPECT_GT(runOff, 0) << "the road goes on past the finish";
        }
    }
}

// The pose numbers ("position", "rotation", "scale") of every node of a scene file, by the
// node's path of names and the key.
void CollectPoses(const engine::Json& nodes, const std::string& parent, std::map<std::string, engine::Json>& out) {
    for (const engine::Json& node : nodes) {
        // The key joins the names from the root down, then a space and the pose key, such as
        // "/rootenv/environment position". Siblings of the same name share a key, and the later
        // one's numbers stand. A pose key the node does not have adds no entry.
        const std::string path = parent + "/" + node.value("name", std::string());
        for (const char* key : {"position", "rotation", "scale"})
            if (const auto it = node.find(key); it != node.end()) out[path + " " + key] = *it;
        if (const auto children = node.find("children"); children != node.end()) CollectPoses(*children, path, out);
    }
}

// Game code that wakes with the scene adds objects and sets fields of its own, so the text as a
// whole differs; the poses the file holds must come back number for number.
TEST_F(TrackContentTest, ATrackSceneLoadedAndWrittenUnchangedWritesItsPosesWithTheSameNumbers) {
    const std::string file = std::string(DRIFT_ASSETS_DIR) + "/Scenes/track_1.scene";
    const engine::Json committed = engine::ParseJson(engine::File::ReadAllText(file).value_or("")).value;
    ASSERT_TRUE(engine::LoadSceneFile(file));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    // Written from the live root objects right after loading, with no frame in between that could
    // move anything.
    const engine::Json written =
        engine::ParseJson(engine::WriteSceneJson(engine::SceneManager::GetActiveScene()->GetRootGameObjects())).value;

    std::map<std::string, engine::Json> before, after;
    CollectPoses(committed["objects"], "", before);
    CollectPoses(written["objects"], "", after);
    std::size_t rotations = 0, changed = 0;
    std::string first;
    for (const auto& [where, numbers] : before) {
        // A true comparison adds 1. The total shows that the scene really held poses to compare;
        // with an empty map the loop would find no change and the test would prove nothing.
        rotations += where.ends_with(" rotation");
        const auto it = after.find(where);
        // The numbers must be equal exactly, with no tolerance. The loop goes over the file's
        // poses alone, so objects that game code added do not count, while a pose missing from the
        // written scene does.
        if (it != after.end() && it->second == numbers) continue;
        ++changed;
        // Just the first difference is kept for the message, as a single cause can change very
        // many poses.
        if (first.empty()) first = where + ": " + numbers.dump() + " became " + (it == after.end() ? "none" : it->second.dump());
    }
    EXPECT_GT(rotations, 100u);
    EXPECT_EQ(changed, 0u) << "of " << before.size() << " poses, the first " << first;
}

TEST_F(TrackContentTest, QualityVariantsLoadTheTrackFileUnderTheirOwnNames) {
    // The variants are registered before the first load, so that LoadScene can resolve names such
    // as "track_1_lowres". Thirteen tracks with two endings make 26 names.
    TRACKS::RegisterSceneVariants();
    for (const TrackRow& row : Rows())
        for (const char* suffix : {"_lowres", "_lowres_large"}) {
            const std::string name = "track_" + std::to_string(row.scene) + suffix;
            SCOPED_TRACE(name);
            log.Clear();
            engine::SceneManager::LoadScene(name);
            // The scene keeps the name it was asked for, although its content comes from the plain
            // track's file.
            EXPECT_EQ(engine::SceneManager::GetActiveScene()->GetName(), name);
            EXPECT_NE(GameObject::Find("start_01"), nullptr);
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        }
}

TEST_F(TrackContentTest, APlayerCarDroppedOnStart01SettlesWithItsFourWheelsOnTheGround) {
    // The committed car and track content, on the class a desktop machine gets.
    CONST::DEVICE_CLASS = drift::content::CarContent::kDesktopClass;
    GameManager::Instance().SetPlayMode(ePlayMode::playmode_career);
    GameManager::Instance().Initialize(); // the player car applies the profile's upgrades

    for (const TrackRow& row : Rows()) {
        SCOPED_TRACE("track_" + std::to_string(row.scene));
        log.Clear();
        engine::Runtime::Get().Reset();
        CarData::ResetForTesting(); // its wheel-collider templates went with the reset
        engine::Resources::SetRoot("");
        engine::InstallSceneFiles();
        // Set before the scene loads, so that code which wakes with the scene finds this row's
        // track and not the previous one.
        CONST::TRACK_TYPE = row.track;
        if (!Load(row)) continue;
        BuildTrack();
        const engine::Transform* start = GameObject::Find("start_01")->GetTransform();
        GameObject* car = CAR_SPECS::CreatePlayerCarObject();
        ASSERT_NE(car, nullptr);
        // Half a metre above the start, so the car drops onto its wheels. Placed level with the
        // ground, its wheels could begin inside the road and be pushed out.
        car->GetTransform()->SetPositionAndRotation(start->Position() + Vector3(0.0f, 0.5f, 0.0f), start->Rotation());
        engine::Physics::SyncTransforms();
        Frames(240); // four seconds of game time
        const std::vector<engine::WheelCollider*> wheels = car->GetComponentsInChildren<engine::WheelCollider>();
        ASSERT_EQ(wheels.size(), 4u);
        for (const engine::WheelCollider* wheel : wheels) EXPECT_TRUE(wheel->IsGrounded()) << wheel->GetName();
        // Grounded wheels alone would also pass on a car that is still rolling or sliding, so the
        // speed and the distance from the start are limited as well.
        EXPECT_LT(car->GetComponent<engine::Rigidbody>()->Velocity().Magnitude(), 0.1f);
        EXPECT_LT(Horizontal(car->GetTransform()->Position(), start->Position()), 1.0f) << "the car stays on its start";
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    }
    // Leaves no car, track or stale template behind for the next test. The templates go with the
    // runtime, so CarData has to forget them too.
    engine::Runtime::Get().Reset();
    CarData::ResetForTesting();
}

// ---- The run-off past the finish ----

class TrackRunOffTest : public drift::testing::PlayerCarTest {};

TEST_F(TrackRunOffTest, TheFastestCarCrossingTheFinishAtTopSpeedBrakesToAStopOnTheRoad) {
    for (const TrackRow& row : Rows()) {
        if (row.track == eTrack::parking) continue; // the loop's road goes on round
        SCOPED_TRACE("track_" + std::to_string(row.scene));
        CONST::TRACK_TYPE = row.track;
        ASSERT_TRUE(LoadTrackAfresh("track_" + std::to_string(row.scene)));
        ASSERT_FALSE(controller->LapPointList().empty());
        const engine::Transform* finish = controller->LapPointList().back()->GetTransform();
        const Vector3 ahead = finish->Forward();
        // Two metres past the gate and half a metre above it, turned the way the gate faces, so
        // the car starts on the run-off itself.
        carController* car = MakeCar(finish->Position() + ahead * 2.0f + Vector3(0.0f, 0.5f, 0.0f), finish->Rotation());
        ASSERT_NE(car, nullptr);
        // The car settles before it gets its speed. 750 steps are fifteen seconds further down, so
        // 50 steps are one second.
        Steps(50); // on its wheels

        // Past the line at the top of the catalogue's speed scale, the fastest a car can be
        // upgraded to, flat out in its top gear: where the drag holds the engine's force.
        auto* body = car->GetComponent<engine::Rigidbody>();
        car->speedMax = CarData::Instance().MAX_TOPSPEED;
        // At this speed the drag, mass * 0.3 * speed, equals speedMax, so the car neither gains
        // nor loses. With a speedMax of 15000 and a mass of 1000 that is 15000 / 300 = 50.
        const float topSpeed = car->speedMax / (body->Mass() * 0.3f);
        car->speedCurrent = 1.0f;
        // Gears count from 0, so a car with six gears has its top gear at 5.
        car->gearCurrent = car->gearCount - 1;
        body->SetVelocity(ahead * topSpeed);
        // The car was placed beyond the gate, so the finished state is set by hand. It comes last,
        // when the car already has its speed and gear.
        controller->gameCurrentState = GameState::GameFinished;

        // Fifteen game seconds: the seven until the end sequence puts the car back on its start,
        // and the roll-out a practice race, which leaves then, would show.
        int offTheRoad = 0;
        for (int step = 0; step < 750; ++step) {
            Steps(1);
            const Vector3 at = car->GetTransform()->Position();
            engine::RaycastHit hit;
            // The ray starts 5 m above the car and reaches 5 m below it. A miss means the car has
            // left the road or is far above it; a hit more than 0.3 m higher than the car means it
            // has sunk through.
            const bool ground = engine::Physics::Raycast(at + Vector3(0.0f, 5.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit,
                                                         10.0f, carBase::GROUND_LAYER_MASK);
            if (!ground || at.y < hit.point.y - 0.3f) ++offTheRoad;
        }
        EXPECT_EQ(offTheRoad, 0) << "steps without the road under the car";
        // The car must have braked to below 0.5 by the end of the fifteen seconds, and the wheel
        // check after it rules out a car that ended up on its roof or side.
        EXPECT_LT(body->Velocity().Magnitude(), 0.5f) << "it came to a stop";
        EXPECT_TRUE(car->HasWheelOnGround());
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    }
}

} // namespace track_content_generator_test
