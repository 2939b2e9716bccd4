#pragma once
// The track scene builder: turns the plain tree of a loaded track scene into a playable track,
// once per race, before the cars exist. It walks the tree below the scene object
// "environment" and acts on objects by their lower-cased names: a marker object configures
// its parent (the host: collider, trigger, layer, tag, rigid body, registration with the race
// controller), strips the host's render parts and is deleted. Deletions and strips take
// effect at the end of the frame, so the whole tree is still walked. Main thread only.

#include "engine/core/Component.h"

#include <array>
#include <string_view>

namespace engine {
class GameObject;
class MeshCollider;
class Transform;
} // namespace engine

class LevelParser : public engine::MonoBehaviour {
    ENGINE_CLASS(LevelParser, engine::MonoBehaviour)
public:
    LevelParser() = default;

    /// Scene objects whose render parts are removed at build time.
    static constexpr std::array<std::string_view, 1> arRuntimeInvisible = {"OBJ_LMw_Render"};

    /// What the build depends on beyond the scene: the device class's quality switches and
    /// whether the race is multiplayer. Read once at the start of a build.
    struct Switches {
        bool hasDynamicObjects = true;
        bool hasRailingAlpha = true;
        bool hasSun = true;
        bool hasExtraTrees = true;
        bool hasExtraCrowd = true;
        bool hasExtraGlows = true;
        bool hasReverbSound = true;
        bool isMultiplayer = false;
        /// The switches of the current device class and play mode.
        static Switches Current();
    };

    /// Builds the track with the current switches: finds "environment" (without it, or
    /// without a race controller, logs an error and builds nothing), removes the runtime
    /// invisibles and, in multiplayer or without dynamic objects, the "dynamic" subtree at
    /// once, walks the tree and sorts the intro, replay and lap lists by name.
    void setupLevel();
    /// The same with the switches given.
    void setupLevel(const Switches& switches);
    /// Sorts every checkpoint of the scene by name and links predecessors, successors and
    /// track directions; hands the sorted list to the ghost's path registry when not empty.
    void setupCheckpoints();

    /// The object "lap_0001_mesh", "lap_0002_mesh", ... of the highest number before the
    /// first missing one; none without "lap_0001_mesh".
    static engine::GameObject* getLastLap();

    /// Applies the marker rules to `t`'s object, then walks its children in scene order.
    void iterate(engine::Transform* t);
    /// Strips the objects named in arRuntimeInvisible.
    void RemoveRuntimeInvisibles();
    /// When `removeIt`, destroys at once the first active object named "dynamic" in the tree
    /// of `rootT` (rootT included) with everything under it.
    void RemoveDynamic(engine::Transform* rootT, bool removeIt);

    // The marker rules, each taking the matched object. Host rules warn and do nothing for a
    // marker without a parent. They use the switches of the last setupLevel (all on before).
    void setupReplayPoint(engine::GameObject* marker);
    void setupIntroPoint(engine::GameObject* marker);
    void setupSpawnPoint(engine::GameObject* marker);
    void setupRailing(engine::GameObject* object);
    void setupSun(engine::GameObject* object);
    void setupExtraTrees(engine::GameObject* object);
    void setupExtraCrowd(engine::GameObject* object);
    void setupExtraGlows(engine::GameObject* object);
    void setupCheckPoint(engine::GameObject* marker);
    /// Deletes the host of a fall stopper (nothing else), or gives it a mesh collider of its
    /// mesh, tag "collision" and layer 25 when its own name contains "wall", else 10; strips
    /// it and deletes the marker. Returns the new collider, none when the host was deleted.
    engine::MeshCollider* createMeshCollider(engine::GameObject* marker);
    void setupLapPoint(engine::GameObject* marker);
    void createBoxCollider(engine::GameObject* marker);
    void setupLightRB(engine::GameObject* marker);
    void setupMediumRB(engine::GameObject* marker);
    /// A heavy prop weighs 5, less than a medium one (100): the car tells hay bales by it.
    void setupHeavyRB(engine::GameObject* marker);
    void createFlareCollider(engine::GameObject* marker);
    void createCameraCollider(engine::GameObject* marker);
    /// A reverb zone with children: with reverb sound a trigger box named "rev_on" or
    /// "rev_off" after its first child (an error when that is neither); always stripped and
    /// on layer 19. An object without children is left alone.
    void createReverbTrigger(engine::GameObject* zone);
    void createTerrain(engine::GameObject* marker);
    void parseStartPosition1(engine::GameObject* object);
    void parseStartPosition2(engine::GameObject* object);
    /// A task with at least two children becomes a TutorialEvent of the race controller.
    void setupTutorialTask(engine::GameObject* task);
    /// A trigger box, tag "tutorial", layer 25, no renderer and no mesh.
    void configTutorialNode(engine::GameObject* node);

private:
    /// The host of a marker, with the marker's deletion scheduled; none, with a warning
    /// naming `operation`, for a marker that is a root.
    static engine::GameObject* TakeHost(engine::GameObject* marker, std::string_view operation);
    /// A mesh zone (bonus zone or ditch): the mesh-collider rule, then the host raised by
    /// 0.5 and put on `layer`.
    void SetupMeshZone(engine::GameObject* marker, int layer);
    /// A host with a mesh collider of its mesh on `layer`, stripped; none for a root marker.
    static engine::GameObject* SetupMeshHost(engine::GameObject* marker, int layer, std::string_view operation);
    void SetupRigidbody(engine::GameObject* marker, float mass, float drag, std::string_view operation);
    /// Deletes `object` when its quality switch is off.
    static void KeepIf(bool switchOn, engine::GameObject* object);

    Switches m_switches;
};
