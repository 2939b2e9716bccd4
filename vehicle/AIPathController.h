#pragma once
// The registry of the ghost opponent's paths: the track builder hands it the track's sorted,
// linked checkpoints once per race scene. The ghost's own path following comes with the ghost
// opponent. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

class CheckPoint;

class AIPathController : public engine::MonoBehaviour {
    ENGINE_CLASS(AIPathController, engine::MonoBehaviour)
public:
    AIPathController() = default;

    /// The registry of the loaded race scene (the first one keeps it); none once it is destroyed.
    static inline engine::Handle<AIPathController> instance;
    static AIPathController* GetInstance() { return instance.Get(); }

    void Awake() override;

    /// Keeps one path: checkpoints in track order.
    void AddNewAIPath(const std::vector<engine::Handle<CheckPoint>>& sources);

    /// The paths in the order they were added.
    std::vector<std::vector<engine::Handle<CheckPoint>>> aiPathList;
};
