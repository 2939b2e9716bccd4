#pragma once
// The exhaust flames of one car: a copy of the backfire particle template at each exhaust
// node of the car body ("exhaust_L_01", "exhaust_L_02", "exhaust_R_01", "exhaust_R_02"),
// pointing backwards and stopped until DoBackfire. A body without exhaust nodes gets empty
// slots, which is normal for cars without visible exhausts. Built by the car at start-up
// where the device class allows backfires. Main thread only.

#include "vehicle/effects/eBackfireEmitter.h"

#include "engine/core/Handle.h"
#include "engine/render/ParticleSystem.h"

#include <array>
#include <string_view>

namespace engine {
class Transform;
}

class BackfireController {
public:
    static constexpr const char* BACKFIRE_TEMPLATE = "Prefabs/InGame/Particles/backfire01_shuriken";
    /// The exhaust nodes, by eBackfireEmitter.
    static constexpr std::array<std::string_view, 4> c_arEmitterNames = {"exhaust_L_01", "exhaust_L_02",
                                                                        "exhaust_R_01", "exhaust_R_02"};

    /// Puts an emitter, named after its node plus "_emitter", under each exhaust node found
    /// below `carBody`.
    explicit BackfireController(engine::Transform& carBody);

    /// Starts every present emitter.
    void DoBackfire();

    /// The emitter of a slot; none for an empty slot.
    engine::ParticleSystem* Emitter(eBackfireEmitter slot) const;
    /// An exhaust node was found but the template is missing or has no particle system, so
    /// the slots stay empty; the car names it in its set-up error.
    bool IsTemplateMissing() const { return m_templateMissing; }

private:
    std::array<engine::Handle<engine::ParticleSystem>, 4> m_arBackfires{};
    bool m_templateMissing = false;
};
