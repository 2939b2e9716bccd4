#pragma once
// Every change of scene: records the scene history in the preferences ("PrevScene",
// "CurrentScene"), frees memory, shows the loading overlay and loads the intermediate scene
// "dummy_loader", whose loader then loads the target. The load is a step routine that callers
// run on one of their own components. Main thread only.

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

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    /// Loads `levelName` through the intermediate scene; a second request while one runs
    /// prints "Critical Loading Bug!!!" and ends after one frame.
    engine::Routine LoadLevelByName(std::string levelName);
    void CreateLoaderFromResources();
    /// Requests "dummy_loader" once per load and clears isLoading.
    void Initialize();

    /// Clears the statics (tests; the process keeps them across scenes).
    static void ResetForTesting();

private:
    bool isInit = false;
};
