#pragma once
// The ghost opponent's car. It drives by a recorded run: the race controller loads the
// ghost run into m_replayer; following it comes with the car model.

#include "race/Recorder.h"
#include "vehicle/carBase.h"

#include "engine/core/Handle.h"

class AICar : public carBase {
    ENGINE_CLASS(AICar, carBase)
public:
    AICar() = default;
    static void Describe(engine::ClassBuilder<AICar>& c);
    eCarDriver GetDriver() const override { return eCarDriver::ai; }

    /// The second recorder of the ghost's car, which plays the ghost run back.
    engine::Handle<Recorder> m_replayer;
};
