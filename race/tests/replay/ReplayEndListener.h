#pragma once
// Stands in for the race controller at the end of the replay: counts the "EndSequence3"
// messages the replay-end watcher sends it.

#include "engine/core/Component.h"

namespace race_testing {

class ReplayEndListener : public engine::MonoBehaviour {
    ENGINE_CLASS(ReplayEndListener, engine::MonoBehaviour)
public:
    static void Describe(engine::ClassBuilder<ReplayEndListener>& c) {
        c.Method("EndSequence3", &ReplayEndListener::EndSequence3);
    }
    void EndSequence3() { ++ends; }
    int ends = 0;
};

} // namespace race_testing
