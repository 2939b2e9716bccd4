#pragma once
// Every change of scene: records the scene history in the preferences ("PrevScene",
// "CurrentScene"), frees memory, shows the loading overlay and loads the intermediate scene
// "dummy_loader", whose loader then loads the target. The load is a step routine that callers
// run on one of their own components. Main thread only.
//
// The overlay comes from the game's resources only (loader type ResourcesDirectory): the
// streamed and local-bundle sources would run downloaded content unchecked and nothing selects
// them. Any other loader type, or a missing overlay template, is logged and the load goes on
// without the overlay, so isLoading always clears.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <string>

class LevelLoading : public engine::MonoBehaviour {
    ENGINE_CLASS(LevelLoading, engine::MonoBehaviour)
public:
    LevelLoading() = default;
    static void Describe(engine::ClassBuilder<LevelLoading>& c);

    /// The loader component created most recently.
    static inline engine::Handle<LevelLoading> INSTANCE;
    /// A load is in progress (from its first step until "dummy_loader" is requested).
    static inline bool isLoading = false;
    /// The last requested scene name, after the track-quality suffix.
    static std::string& m_levelName();

    /// The overlay template's resources name: the UI template folder + "LOADER_" + resolution
    /// text + language suffix ("Prefabs/UI/1280/LOADER_1280" after start-up).
    static std::string LoaderTemplateName();
    /// `levelName` with the device's track-quality suffix when it names a track ("track_") or
    /// the tutorial, else unchanged.
    static std::string WithQualitySuffix(const std::string& levelName);
    /// The loader to run a load with on `caller`: INSTANCE, or, when the scene has none, a
    /// loader added to the caller's object (logged as a warning).
    static LevelLoading& For(engine::MonoBehaviour& caller);

    /// Registers this loader as INSTANCE.
    void Awake() override;
    /// Going to the background saves the store, whether or not a load runs.
    void OnApplicationPause(bool paused) override;

    /// Loads `levelName` through the intermediate scene; a second request while one runs
    /// prints "Critical Loading Bug!!!" and ends after one frame. Run it on the caller:
    /// `StartCoroutine(LevelLoading::For(*this).LoadLevelByName(name))`.
    engine::Routine LoadLevelByName(std::string levelName);
    /// Creates the overlay from LoaderTemplateName() (a missing template is logged), then
    /// Initialize().
    void CreateLoaderFromResources();
    /// Requests "dummy_loader" once per load and clears isLoading.
    void Initialize();

    /// Clears the statics (tests; the process keeps them across scenes).
    static void ResetForTesting();

private:
    bool isInit = false;
};
