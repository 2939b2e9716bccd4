/*
 * Builds the shared car tuning on first use and hands out the same object from then on. It starts
 * as a copy of the loaded record or, failing that, as the defaults, and Describe lists the fields
 * by name for reflection.
 */
#include "vehicle/driving/CarData.h"

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

#include <memory>

namespace {

// A static inside the function is created on the first call, so it is ready even if another file's
// static initialiser asks for it.
std::unique_ptr<CarData>& Shared() {
    static std::unique_ptr<CarData> instance;
    return instance;
}

} // namespace

CarData& CarData::Instance() {
    std::unique_ptr<CarData>& shared = Shared();
    if (!shared) {
        // Copied out of the resource cache: changes to the shared instance must outlive a
        // cache clear, and the instance must never go away while the process runs.
        if (const CarData* loaded = engine::Resources::LoadRecord<CarData>(RESOURCE_PATH)) {
            shared = std::make_unique<CarData>(*loaded);
        } else {
            engine::Log::Warning(std::string("CarData: no resource \"") + RESOURCE_PATH +
                                 "\"; using the default car tuning.");
            // The fallback is kept like a loaded record: later calls do not try the resource again
            // until a reset.
            shared = std::make_unique<CarData>();
        }
    }
    return *shared;
}

// Destroys the object, so references obtained from Instance() before this call dangle and must be
// fetched again.
void CarData::ResetForTesting() { Shared().reset(); }

void CarData::Describe(engine::ClassBuilder<CarData>& c) {
    // All data fields of the class are registered here under their own spelling; a new field needs
    // its own line to be known to the builder.
    c.Field("MIN_ACCELERATION", &CarData::MIN_ACCELERATION);
    c.Field("MAX_ACCELERATION", &CarData::MAX_ACCELERATION);
    c.Field("MIN_TOPSPEED", &CarData::MIN_TOPSPEED);
    c.Field("MAX_TOPSPEED", &CarData::MAX_TOPSPEED);
    c.Field("MIN_HANDLING", &CarData::MIN_HANDLING);
    c.Field("MAX_HANDLING", &CarData::MAX_HANDLING);
    c.Field("MIN_HANDLING_TS", &CarData::MIN_HANDLING_TS);
    c.Field("MAX_HANDLING_TS", &CarData::MAX_HANDLING_TS);
    c.Field("MIN_BRAKE", &CarData::MIN_BRAKE);
    c.Field("MAX_BRAKE", &CarData::MAX_BRAKE);
    c.Field("wheelGripLowSpeedMult", &CarData::wheelGripLowSpeedMult);
    c.Field("wheelGripNormalMult", &CarData::wheelGripNormalMult);
    c.Field("wheelGripEBrakeMult", &CarData::wheelGripEBrakeMult);
    c.Field("frontWheelCollider", &CarData::frontWheelCollider);
    c.Field("rearWheelCollider", &CarData::rearWheelCollider);
}
