#pragma once
// One path of the ghost opponent: the track's checkpoints in track order, as the track
// builder sorted and linked them. The ghost orients itself by the nearest one at start-up.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

class CheckPoint;

class AIPath : public engine::MonoBehaviour {
    ENGINE_CLASS(AIPath, engine::MonoBehaviour)
public:
    AIPath() = default;
    static void Describe(engine::ClassBuilder<AIPath>& c);

    /// Replaces the checkpoints by `source` (track order).
    void BuildAIPath(const std::vector<engine::Handle<CheckPoint>>& source) { checkPoints = source; }

    /// The checkpoints in track order; an entry may read as none once its object is gone.
    std::vector<engine::Handle<CheckPoint>> checkPoints;
};
