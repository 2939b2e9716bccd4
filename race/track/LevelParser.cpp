/*
 * Turns a loaded track scene into one that can be raced on, guided by object names. setupLevel
 * walks the tree with iterate, where a marker object typically configures its parent, the host,
 * and is then deleted; the results go into the lists of the GameController. The rules lean on
 * deletion being deferred to the end of the frame: a stripped mesh and a deleted marker can still
 * be used during the walk. setupCheckpoints is a separate step that needs the CheckPoint
 * components made by that walk; it links them, gives them directions and hands them to the
 * AIPathController.
 */
#include "race/track/LevelParser.h"

#include "race/track/CheckPoint.h"
#include "race/flow/GameController.h"
#include "race/track/ObjectSorter.h"
#include "race/track/TrackLayers.h"
#include "race/track/TransformResetter.h"
#include "race/track/TutorialEvent.h"
#include "vehicle/ghost/AIPathController.h"

#include "content/device/QUALITY_SPECS.h"
#include "foundation/game/GameManager.h"
#include "foundation/game/GameUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/text/StringFormat.h"
#include "engine/text/Unicode.h"

#include <algorithm>
#include <string>

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kRaise = 0.5f;          // zones, ditches and terrain sit this far above their mesh
constexpr float kPropSleepThreshold = 5.0f;

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

/// Removes the renderer and the mesh reference, where present. Both go at the end of the
/// frame, so colliders added in the same frame still find the mesh.
void Strip(GameObject* object) {
    engine::Object::Destroy(object->GetComponent<engine::Renderer>());
    engine::Object::Destroy(object->GetComponent<engine::MeshFilter>());
}

/// A mesh collider with the host's mesh, taken now rather than when the physics layer first
/// sees it: by then a strip may have removed the mesh filter.
engine::MeshCollider* AddMeshCollider(GameObject* host, std::string_view operation) {
    const engine::MeshFilter* filter = host->GetComponent<engine::MeshFilter>();
    engine::Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
    if (!mesh)
        engine::Log::Warning("LevelParser." + std::string(operation) + ": \"" + host->GetName() +
                                 "\" has no mesh to build its mesh collider from; the collider has no shape.",
                             host);
    // Added even without a mesh, so that callers can go on to set the tag and layer of the host in
    // either case.
    auto* collider = host->AddComponent<engine::MeshCollider>();
    collider->SetSharedMesh(mesh);
    return collider;
}

/// A box collider; the engine fits it to the host's mesh bounds when the physics layer first
/// sees it, which is before the end of the frame removes a stripped mesh.
engine::BoxCollider* AddFittedBox(GameObject* host) { return host->AddComponent<engine::BoxCollider>(); }

// Moves the whole host, so its collider and children rise with it. Each call adds another 0.5.
void Raise(GameObject* host) {
    engine::Transform* t = host->GetTransform();
    t->SetPosition(t->Position() + Vector3(0.0f, kRaise, 0.0f));
}

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, since an empty text is found at every position and the
// loop would not end.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

/// Whether `other` lies on `c`'s line for the linking scans: the main line, or c's own branch.
bool OnLineOf(const CheckPoint* other, const CheckPoint* c) {
    // For c on branch 1, checkpoints with splitId 0 or 1 pass and those of branch 2 do not; for c
    // on the main line only splitId 0 passes.
    return other->splitId == 0 || other->splitId == c->splitId;
}

Vector3 PositionOf(const engine::Component* c) { return c->GetTransform()->Position(); }

} // namespace

// Reads the device's quality flags and the play mode once, so that a whole build works from the
// same answers.
LevelParser::Switches LevelParser::Switches::Current() {
    Switches s;
    s.hasDynamicObjects = QUALITY_SPECS::HasDynamicObjects();
    s.hasRailingAlpha = QUALITY_SPECS::HasRailingAlpha();
    s.hasSun = QUALITY_SPECS::HasSun();
    s.hasExtraTrees = QUALITY_SPECS::HasExtraTrees();
    s.hasExtraCrowd = QUALITY_SPECS::HasExtraCrowd();
    s.hasExtraGlows = QUALITY_SPECS::HasExtraGlows();
    s.hasReverbSound = QUALITY_SPECS::HasReverbSound();
    s.isMultiplayer = GameManager::Instance().PlayMode() == ePlayMode::playmode_multiplayer;
    return s;
}

// ---- Build ---------------------------------------------------------------------------------

void LevelParser::setupLevel() { setupLevel(Switches::Current()); }

void LevelParser::setupLevel(const Switches& switches) {
    m_switches = switches;
    // 1. The root of the tree that holds "environment".
    GameObject* environment = GameObject::Find("environment");
    if (!environment) {
        engine::Log::Error("Parser cannot find level! LevelParser.setupLevel: the scene has no object "
                           "\"environment\"; no track is built.",
                           this);
        return;
    }
    // Both this test and the one for "environment" come before the first change to the scene, so a
    // refused build leaves the objects as they were.
    GameController* controller = GameController::GetInstance();
    if (!controller) {
        engine::Log::Error("LevelParser.setupLevel: there is no race controller to register the track's markers "
                           "with; no track is built.",
                           this);
        return;
    }
    // Starting at the root also reaches markers that lie beside "environment" and not below it.
    engine::Transform* rootT = environment->GetTransform()->GetRoot();
    // 2. Render parts that exist only for the editor.
    RemoveRuntimeInvisibles();
    // 3. Loose props only where the device shows them and never in multiplayer.
    RemoveDynamic(rootT, switches.isMultiplayer || !switches.hasDynamicObjects);
    // 4. The marker rules over the whole tree.
    iterate(rootT);
    // 5. The point lists in name order, which runs along the track.
    std::stable_sort(controller->introPoints.begin(), controller->introPoints.end(), ObjectSorter());
    // The walk adds points in tree order, so sorting has to wait until it is done. The sort is
    // stable: points that compare equal keep their tree order.
    std::stable_sort(controller->replayPoints.begin(), controller->replayPoints.end(), ObjectSorter());
    std::stable_sort(controller->lapPoints.begin(), controller->lapPoints.end(), ObjectSorter());
}

void LevelParser::RemoveRuntimeInvisibles() {
    for (std::string_view name : arRuntimeInvisible)
        if (GameObject* object = GameObject::Find(name)) Strip(object);
}

void LevelParser::RemoveDynamic(engine::Transform* rootT, bool removeIt) {
    if (!removeIt || !rootT) return;
    // At once: the walk that follows must not configure the props.
    engine::Object::DestroyImmediate(GameUtil::FindChildByName(rootT->GetGameObject(), "dynamic"));
}

// Handles the object first and its children after it. The rules are not exclusive: a name that
// matches several runs them all, in the order written here. Where several markers share a host,
// the later one overwrites the layer: "mesh_collider" followed by "camera_collider" leaves the
// host on the camera obstacle layer. The name is lowered first, so the texts compared here must be
// in lower case.
void LevelParser::iterate(engine::Transform* t) {
    GameObject* go = t->GetGameObject();
    const std::string n = engine::ToLower(go->GetName());
    const auto has = [&n](std::string_view part) { return Contains(n, part); };

    if (has("replay_camera")) setupReplayPoint(go);
    if (has("preview_camera")) setupIntroPoint(go);
    if (has("spawn_location")) setupSpawnPoint(go);
    if (has("railing_") || has("railling_")) setupRailing(go);
    if (has("sun_") && has("_mesh")) setupSun(go);
    if (has("extra_trees")) setupExtraTrees(go);
    if (has("extra_crowd")) setupExtraCrowd(go);
    if (has("extra_glows")) setupExtraGlows(go);
    if (has("checkpoint_trigger")) setupCheckPoint(go);
    // The host goes together with its marker, so nothing of a fall stopper remains after the
    // frame.
    if (has("stopfall_trigger"))
        if (GameObject* host = TakeHost(go, "iterate")) engine::Object::Destroy(host);
    if (has("zone_trigger")) SetupMeshZone(go, TrackLayers::kBonusZone);
    if (has("ditch_trigger")) SetupMeshZone(go, TrackLayers::kDitch);
    if (has("status_trigger")) setupLapPoint(go);
    if (has("box_collider")) createBoxCollider(go);
    if (has("rigidbody_light")) setupLightRB(go);
    if (has("rigidbody_medium")) setupMediumRB(go);
    if (has("rigidbody_heavy")) setupHeavyRB(go);
    if (has("mesh_collider")) createMeshCollider(go);
    // From here to the terrain rule the text must open the name: "flare_collider_2" matches,
    // "old_flare_collider" does not.
    if (n.starts_with("flare_collider")) createFlareCollider(go);
    if (n.starts_with("camera_collider")) createCameraCollider(go);
    if (n.starts_with("reverb_")) createReverbTrigger(go);
    if (n.starts_with("terrain_type")) createTerrain(go);
    if (has("start_01")) parseStartPosition1(go);
    if (has("start_02")) parseStartPosition2(go);
    if (has("task")) setupTutorialTask(go);

    // Deleted markers and hosts stay until the end of the frame, so their children are
    // walked too. No rule adds or removes children, but re-read the count anyway.
    for (std::size_t i = 0; i < t->Children().size(); ++i) iterate(t->Children()[i]);
}

// ---- Marker rules --------------------------------------------------------------------------

GameObject* LevelParser::TakeHost(GameObject* marker, std::string_view operation) {
    // A root marker yields null and is not deleted. Otherwise the marker keeps its parent until
    // the end of the frame, which is why SetupMeshZone can ask for the same host again after this
    // call.
    GameObject* host = marker->ParentObject();
    if (!host) {
        engine::Log::Warning("LevelParser." + std::string(operation) + ": the marker \"" + marker->GetName() +
                                 "\" is a root and has no host object to configure; it is ignored.",
                             marker);
        return nullptr;
    }
    // The marker has done its work; it goes at the end of the frame, after the walk.
    engine::Object::Destroy(marker);
    return host;
}

void LevelParser::setupReplayPoint(GameObject* marker) {
    GameObject* host = TakeHost(marker, "setupReplayPoint");
    if (!host) return;
    host->SetTag(TrackLayers::kTagReplayCamera);
    host->SetLayer(TrackLayers::kReplayCamera);
    Strip(host);
    if (GameController* controller = GameController::GetInstance()) controller->AddReplayPoint(host);
}

void LevelParser::setupIntroPoint(GameObject* marker) {
    GameObject* host = TakeHost(marker, "setupIntroPoint");
    if (!host) return;
    Strip(host);
    if (GameController* controller = GameController::GetInstance()) controller->AddIntroPoint(host);
}

void LevelParser::setupSpawnPoint(GameObject* marker) {
    GameObject* host = TakeHost(marker, "setupSpawnPoint");
    if (!host) return;
    Strip(host);
    // setupLevel sorts the intro, replay and lap lists but not the spawn points, which are handed
    // over in tree order.
    if (GameController* controller = GameController::GetInstance()) controller->AddSpawnPoint(host);
}

// These rules act on the named object itself and not on a parent. With the switch off the object
// goes with all its children at the end of the frame, so iterate still visits the children and
// applies their rules.
void LevelParser::KeepIf(bool switchOn, GameObject* object) {
    if (!switchOn) engine::Object::Destroy(object);
}

void LevelParser::setupRailing(GameObject* object) { KeepIf(m_switches.hasRailingAlpha, object); }
void LevelParser::setupSun(GameObject* object) { KeepIf(m_switches.hasSun, object); }
void LevelParser::setupExtraTrees(GameObject* object) { KeepIf(m_switches.hasExtraTrees, object); }
void LevelParser::setupExtraCrowd(GameObject* object) { KeepIf(m_switches.hasExtraCrowd, object); }
void LevelParser::setupExtraGlows(GameObject* object) { KeepIf(m_switches.hasExtraGlows, object); }

void LevelParser::setupCheckPoint(GameObject* marker) {
    GameObject* host = TakeHost(marker, "setupCheckPoint");
    if (!host) return;
    // A trigger does not block, so cars drive through the box. It has to be added in the same
    // frame as the strip below, while the mesh that gives its size is still there.
    AddFittedBox(host)->SetIsTrigger(true);
    auto* checkPoint = host->AddComponent<CheckPoint>(); // reads its number from the name in Awake
    host->SetTag(TrackLayers::kTagCheckPoint);
    host->SetLayer(TrackLayers::kCheckPoint);
    Strip(host);
    if (GameController* controller = GameController::GetInstance()) controller->AddCheckPoint(checkPoint);
}

engine::MeshCollider* LevelParser::createMeshCollider(GameObject* marker) {
    GameObject* host = TakeHost(marker, "createMeshCollider");
    if (!host) return nullptr;
    // This test lowers the name, unlike the one for "wall" below, so "StopFall_01" is caught as
    // well. The null result tells SetupMeshZone that there is no host left to raise.
    if (Contains(engine::ToLower(host->GetName()), "stopfall")) {
        engine::Object::Destroy(host);
        return nullptr;
    }
    engine::MeshCollider* collider = AddMeshCollider(host, "createMeshCollider");
    host->SetTag(TrackLayers::kTagCollision);
    // The host's own name, case-sensitively: "Wall_03" is ground.
    host->SetLayer(Contains(host->GetName(), "wall") ? TrackLayers::kWall : TrackLayers::kGround);
    Strip(host);
    return collider;
}

void LevelParser::SetupMeshZone(GameObject* marker, int layer) {
    if (!createMeshCollider(marker)) return; // a deleted fall stopper needs nothing more
    // The marker is only due for deletion and still has its parent, and the collider returned
    // above proves that there is one. The layer set below replaces the ground or wall layer chosen
    // by createMeshCollider; the collision tag stays.
    GameObject* host = marker->ParentObject();
    Raise(host);
    host->SetLayer(layer);
}

void LevelParser::setupLapPoint(GameObject* marker) {
    GameObject* host = SetupMeshHost(marker, TrackLayers::kLap, "setupLapPoint");
    if (!host) return;
    if (GameController* controller = GameController::GetInstance()) controller->AddLapPoint(host);
}

void LevelParser::createBoxCollider(GameObject* marker) {
    GameObject* host = TakeHost(marker, "createBoxCollider");
    if (!host) return;
    AddFittedBox(host);
    host->SetTag(TrackLayers::kTagCollision);
    // Ground whatever the host is called; the "wall" test of createMeshCollider does not apply to
    // boxes.
    host->SetLayer(TrackLayers::kGround);
    Strip(host);
}

// Shared by the three weight classes. RemoveDynamic takes away just the "dynamic" subtree, so
// rigidbody markers elsewhere are set up here in multiplayer too.
void LevelParser::SetupRigidbody(GameObject* marker, float mass, float drag, std::string_view operation) {
    GameObject* host = TakeHost(marker, operation);
    if (!host) return;
    AddFittedBox(host);
    host->AddComponent<TransformResetter>();
    host->SetTag(TrackLayers::kTagCollision);
    host->SetLayer(TrackLayers::kLooseProp);
    auto* body = host->AddComponent<engine::Rigidbody>();
    body->SetMass(mass);
    body->SetDrag(drag);
    body->SetSleepThreshold(kPropSleepThreshold);
    body->SetSleepAngularThreshold(kPropSleepThreshold);
    // Asleep from the start, the prop rests where it was placed until something disturbs it.
    body->Sleep();
    if (GameController* controller = GameController::GetInstance()) controller->AddDynamicObject(host);
}

void LevelParser::setupLightRB(GameObject* marker) { SetupRigidbody(marker, 1.0f, 1.0f, "setupLightRB"); }
void LevelParser::setupMediumRB(GameObject* marker) { SetupRigidbody(marker, 100.0f, 0.5f, "setupMediumRB"); }
void LevelParser::setupHeavyRB(GameObject* marker) { SetupRigidbody(marker, 5.0f, 1.0f, "setupHeavyRB"); }

// Unlike createMeshCollider it sets no tag and does not look at the host's name; the caller alone
// chooses the layer. It returns null when the marker is a root.
GameObject* LevelParser::SetupMeshHost(GameObject* marker, int layer, std::string_view operation) {
    GameObject* host = TakeHost(marker, operation);
    if (!host) return nullptr;
    AddMeshCollider(host, operation);
    host->SetLayer(layer);
    Strip(host);
    return host;
}

void LevelParser::createFlareCollider(GameObject* marker) {
    SetupMeshHost(marker, TrackLayers::kFlareOccluder, "createFlareCollider");
}

void LevelParser::createCameraCollider(GameObject* marker) {
    SetupMeshHost(marker, TrackLayers::kCameraObstacle, "createCameraCollider");
}

void LevelParser::createReverbTrigger(GameObject* zone) {
    engine::Transform* t = zone->GetTransform();
    if (t->ChildCount() == 0) return; // also the "reverb_on" / "reverb_off" children themselves
    // Without reverb sound the zone gets no trigger and keeps its name, but it is still stripped
    // and moved to the reverb layer.
    if (m_switches.hasReverbSound) {
        AddFittedBox(zone)->SetIsTrigger(true);
        // The first child alone decides; further children are not looked at. The child count
        // tested above makes front() valid.
        const std::string first = engine::ToLower(t->Children().front()->GetGameObject()->GetName());
        if (first.starts_with("reverb_off")) {
            // iterate compares its own lowered copy of the name, so renaming the zone here does
            // not affect the rules still to run on it.
            zone->SetName("rev_off");
        } else if (first.starts_with("reverb_on")) {
            zone->SetName("rev_on");
        } else {
            engine::Log::Error("Reverb zone has no off or on child ! LevelParser.createReverbTrigger: the first child "
                               "of \"" + zone->GetName() + "\" is \"" + t->Children().front()->GetGameObject()->GetName() +
                                   "\", not \"reverb_on...\" or \"reverb_off...\"; the zone keeps its name.",
                               zone);
        }
    }
    Strip(zone);
    zone->SetLayer(TrackLayers::kReverb);
}

void LevelParser::createTerrain(GameObject* marker) {
    GameObject* host = TakeHost(marker, "createTerrain");
    if (!host) return;
    Strip(host);
    AddMeshCollider(host, "createTerrain"); // the strip is still pending: the mesh is there
    Raise(host);
    host->SetLayer(TrackLayers::kTerrain);
    // The host's own name, case-sensitively: "ground_Road" is dirt.
    const std::string& name = host->GetName();
    if (name.ends_with("_snow") || name.ends_with("_snowdark")) host->SetTag(TrackLayers::kTagSnow);
    else if (name.ends_with("_road")) host->SetTag(TrackLayers::kTagRoad);
    else host->SetTag(TrackLayers::kTagDirt);
}

// The object is itself the start position and no marker, so it stays in the scene and loses only
// its mesh parts. If several names match, the last one walked is kept.
void LevelParser::parseStartPosition1(GameObject* object) {
    if (GameController* controller = GameController::GetInstance()) controller->startposition_1 = object;
    Strip(object);
}

void LevelParser::parseStartPosition2(GameObject* object) {
    if (GameController* controller = GameController::GetInstance()) controller->startposition_2 = object;
    Strip(object);
}

void LevelParser::setupTutorialTask(GameObject* task) {
    const std::vector<engine::Transform*>& children = task->GetTransform()->Children();
    // The walk calls this for any name that contains "task"; objects with fewer than two children
    // are passed over without a message.
    if (children.size() <= 1) return;
    TutorialEvent event;
    for (engine::Transform* child : children) {
        GameObject* node = child->GetGameObject();
        bool matched = false;
        // There is no break, so one node can fill several fields, and a later child with the same
        // role replaces an earlier one. The node is configured after this loop and therefore gets
        // a single box, however many roles it matched.
        for (const TutorialEvent::Role& role : TutorialEvent::kRoles) {
            if (!Contains(node->GetName(), role.text)) continue;
            event.*role.field = node;
            matched = true;
        }
        if (matched) configTutorialNode(node);
    }
    if (GameController* controller = GameController::GetInstance()) controller->tutorialEvents.push_back(event);
}

void LevelParser::configTutorialNode(GameObject* node) {
    // The node goes on the wall layer, but as a trigger its box does not stop a car.
    AddFittedBox(node)->SetIsTrigger(true);
    node->SetTag(TrackLayers::kTagTutorial);
    node->SetLayer(TrackLayers::kWall);
    Strip(node);
}

engine::GameObject* LevelParser::getLastLap() {
    GameObject* last = nullptr;
    // Number 1 gives "lap_0001_mesh". The search ends at the first missing number: with 1, 2 and 4
    // in the scene it returns the object of lap 2, and without lap 1 it returns null.
    for (int number = 1;; ++number) {
        GameObject* lap = GameObject::Find(engine::Format("lap_{0:0000}_mesh", number));
        if (!lap) return last;
        last = lap;
    }
}

// ---- Checkpoints ---------------------------------------------------------------------------

void LevelParser::setupCheckpoints() {
    // Components come back in no order that the linking could use. The scans below move forward
    // and back through the sorted list, so they depend on this order.
    std::vector<CheckPoint*> sorted = engine::FindObjectsOfType<CheckPoint>();
    std::stable_sort(sorted.begin(), sorted.end(), checkPointSorter());
    const std::size_t count = sorted.size();
    // Written as i + 1 < count because count - 1 would wrap around for an empty list. The last
    // checkpoint is not visited, so it gets no successor and no direction here.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        CheckPoint* c = sorted[i];
        // 1. The successor on c's own line; a branch that runs out ends on the last checkpoint.
        std::size_t next = i + 1;
        // Take the order 5, 6a, 6b, 7a, 7b, 8 with a as branch 1 and b as branch 2. From 6a the
        // scan passes 6b and stops at 7a; from 7a it passes 7b and stops at 8, which is on the
        // main line. Checkpoint 5 is not split and simply takes 6a.
        if (c->IsSplitCheckpoint())
            while (next + 1 < count && !OnLineOf(sorted[next], c)) ++next;
        CheckPoint* s = sorted[next];
        // 2. A predecessor on c's line, unless a link already gave it one.
        if (!c->prevCheckpoint.Get() && i > 0) {
            // Needed for the first checkpoint of the second branch: in the order 5, 6a, 6b the
            // link from 5 goes to 6a, so 6b arrives here without a predecessor, passes 6a and
            // takes 5. The scan stops at index 0 at the latest.
            std::size_t prev = i - 1;
            while (prev > 0 && !OnLineOf(sorted[prev], c)) --prev;
            c->prevCheckpoint = sorted[prev];
        }
        // 3. Links; a later link overwrites (after a merge the last of branch b wins).
        c->nextCheckPoint = s;
        s->prevCheckpoint = c;
        // 4. The track direction.
        const Vector3 here = PositionOf(c);
        const CheckPoint* prev = c->prevCheckpoint.Get();
        if (c->IsAtSplitEdge() && s->IsSplitCheckpoint()) {
            // Before a fork: towards the middle of the two branches' first checkpoints.
            const std::string twin = ReplaceAll(s->GetName(), "_a", "_b");
            // With c at the origin and the two first checkpoints at (-4, 0, 20) and (4, 0, 20),
            // the middle is (0, 0, 20) and the direction (0, 0, 1). If no checkpoint has the
            // twin's name, trackDirection is left unchanged.
            for (std::size_t j = i + 1; j < count; ++j)
                if (sorted[j]->GetName() == twin)
                    c->trackDirection = ((PositionOf(s) + PositionOf(sorted[j])) * 0.5f - here).Normalized();
        } else if (s->number == c->number + 1) {
            // Consecutive numbers, such as 3 and 4, point straight at each other; a jump from 3 to
            // 7 goes to the cases below.
            c->trackDirection = (PositionOf(s) - here).Normalized();
        } else if (prev) {
            // A predecessor always comes earlier in the sorted list, so its own turn in this loop
            // is already over when its direction is copied.
            c->trackDirection = prev->trackDirection;
        } else {
            // The first checkpoint before a gap has no direction to copy: it points at its successor.
            c->trackDirection = (PositionOf(s) - here).Normalized();
        }
    }
    if (sorted.empty()) return;
    AIPathController* paths = AIPathController::GetInstance();
    if (!paths) {
        engine::Log::Warning("LevelParser.setupCheckpoints: there is no AIPathController to take the " +
                                 std::to_string(count) + " sorted checkpoints; the ghost gets no path.",
                             this);
        return;
    }
    // Comes after the loop so that the path receives checkpoints whose links and directions have
    // been worked out.
    paths->AddNewAIPath(std::vector<engine::Handle<CheckPoint>>(sorted.begin(), sorted.end()));
}
