#pragma once
// The registry of the ghost opponent's paths: the race controller puts it on its own object
// before the track is built, and the track builder hands it the track's sorted, linked
// checkpoints once per race scene. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

class AICar;
class AIPath;
class CheckPoint;

class AIPathController : public engine::MonoBehaviour {
    ENGINE_CLASS(AIPathController, engine::MonoBehaviour)
public:
    AIPathController() = default;

    /// The registry of the loaded race scene; none once it is destroyed (one of an earlier
    /// scene reads as none).
    static inline engine::Handle<AIPathController> instance;
    static AIPathController* GetInstance() { return instance.Get(); }

    /// Becomes the instance; a second one while another lives destroys its own object (the
    /// race object it was put on), with a warning.
    void Awake() override;

    /// Adds a new AIPath holding `sources` (checkpoints in track order) to this object and
    /// appends it to aiPathList.
    void AddNewAIPath(const std::vector<engine::Handle<CheckPoint>>& sources);

    /// The first path of the list, whatever car asks; none when the list is empty or its
    /// first entry is gone.
    AIPath* GetAIPath(const AICar* aiCar) const;

    /// The paths in the order they were added.
    std::vector<engine::Handle<AIPath>> aiPathList;
};
