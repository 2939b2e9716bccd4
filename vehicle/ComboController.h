#pragma once
// The race's drift combo scorer, held by the race display. The player car hands it every
// running physics step; banking, multipliers and losses come with the drift scoring.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstdint>

class ComboController : public engine::MonoBehaviour {
    ENGINE_CLASS(ComboController, engine::MonoBehaviour)
public:
    ComboController() = default;

    /// Raised with the new banked race total after every banked drift.
    static inline engine::Event<std::int64_t> onPointUpdate;

    /// One scoring step of a running race.
    void Update() override {}
    /// Each physics step after the finish: advances only the labels.
    void UpdateEnd() {}
    /// The car entered an off-track zone.
    void OnOffTrackStart() {}
    /// A collision drops a running combo.
    void OnCollision() {}
    void OnWrongWay(bool /*isActive*/) {}

    /// Best banked combo of the race.
    std::int64_t m_bestCombo = 0;
    /// Longest banked drift of the race, seconds.
    float m_longestDrift = 0.0f;
};
