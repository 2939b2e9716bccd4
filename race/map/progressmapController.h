#pragma once
// A progress strip on the race display: the player's and the opponent's markers move along
// the course sprite from its start to its end with the cars' track progress. The sprites sit
// at "HUD_PROGRESSMAP/PM_PLAYER", "HUD_PROGRESSMAP/PM_OPPONENT" and "HUD_PROGRESSMAP/PM_COURSE"
// below this component's object. No code adds it; it works where a layout carries it. On the
// parking track it hides both markers and removes itself. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

namespace engine {
class Sprite;
} // namespace engine
class carBase;

class progressmapController : public engine::MonoBehaviour {
    ENGINE_CLASS(progressmapController, engine::MonoBehaviour)
public:
    progressmapController() = default;
    static void Describe(engine::ClassBuilder<progressmapController>& c);

    /// Finds the sprites (a missing one is one error naming it; without the course nothing is
    /// placed) and measures the course.
    void Start() override;
    /// Places the markers of the cars known, looks up those not yet known.
    void LateUpdate() override;

    /// The marker at the course's position plus (m_courseEnd - m_courseStart) x the car's
    /// track progress (0..1).
    void PlaceMarker(engine::Sprite& marker, const carBase& car);

    engine::Handle<engine::Sprite> m_playerMarker;
    engine::Handle<engine::Sprite> m_opponentMarker;
    engine::Handle<engine::Sprite> m_course;
    engine::Vector3 m_courseStart;
    engine::Vector3 m_courseEnd;
    engine::Handle<carBase> m_playerCar;
    engine::Handle<carBase> m_opponentCar;

private:
    /// Set-up done and not removed (a removed component is still called until the frame ends).
    bool m_ready = false;
};
