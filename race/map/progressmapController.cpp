/*
 * Moves two markers along a course sprite in proportion to each car's track progress. Start finds
 * the sprites and measures the course; LateUpdate looks up each car while its handle is empty and
 * otherwise hands it to PlaceMarker. Only the course is essential: m_ready depends on it, while a
 * missing marker is skipped at each use.
 */
#include "race/map/progressmapController.h"

#include "foundation/game/CONST.h"
#include "foundation/game/GameManager.h"
#include "race/map/MapLocators.h"
#include "vehicle/driving/carBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Sprite.h"

#include <string>

namespace {

// Takes a path below `root`, not a bare name, and the error quotes that whole path.
engine::Sprite* FindSprite(const engine::Transform& root, const char* path) {
    const engine::Transform* found = root.Find(path);
    return RequireMapSprite(found ? found->GetGameObject() : nullptr, "progressmapController.Start", path,
                            "it is skipped");
}

} // namespace

void progressmapController::Describe(engine::ClassBuilder<progressmapController>& c) {
    c.Field("m_playerMarker", &progressmapController::m_playerMarker);
    c.Field("m_opponentMarker", &progressmapController::m_opponentMarker);
    c.Field("m_course", &progressmapController::m_course);
}

void progressmapController::Start() {
    const engine::Transform& root = *GetTransform();
    m_playerMarker = FindSprite(root, "HUD_PROGRESSMAP/PM_PLAYER");
    m_opponentMarker = FindSprite(root, "HUD_PROGRESSMAP/PM_OPPONENT");
    m_course = FindSprite(root, "HUD_PROGRESSMAP/PM_COURSE");
    if (const engine::Sprite* course = m_course.Get()) {
        const engine::Rect r = course->LocalRect();
        const engine::Vector3 c(r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f);
        const float w = course->Width();
        // Only the difference of the two points is used, so the centre cancels out: it is (w/2 +
        // w/7, 0, -2), which for a course 14 wide is (9, 0, -2).
        m_courseStart = c - engine::Vector3(w * 0.5f, 0.0f, -1.0f);
        m_courseEnd = c + engine::Vector3(w / 7.0f, 0.0f, -1.0f);
    }
    if (CONST::TRACK_TYPE == eTrack::parking) {
        // The car park has no course to show progress on.
        if (engine::Sprite* marker = m_playerMarker.Get()) marker->Hide(true);
        // The markers are separate objects and outlast this component, so they are hidden before
        // it is removed. The return leaves m_ready false.
        if (engine::Sprite* marker = m_opponentMarker.Get()) marker->Hide(true);
        engine::Object::Destroy(this);
        return;
    }
    m_ready = m_course.Get() != nullptr;
}

void progressmapController::LateUpdate() {
    if (!m_ready) return;
    if (const carBase* player = m_playerCar.Get()) {
        if (engine::Sprite* marker = m_playerMarker.Get()) PlaceMarker(*marker, *player);
    } else {
        // May store none again; the look-up then repeats in the next pass, and a car found now is
        // placed from then on.
        m_playerCar = MapCars::Player();
    }
    engine::Sprite* marker = m_opponentMarker.Get();
    if (!GameManager::Instance().IsPlaymodeWithOpponent()) {
        if (marker && !marker->IsHidden()) marker->Hide(true);
        return;
    }
    if (const carBase* opponent = m_opponentCar.Get()) {
        if (marker) PlaceMarker(*marker, *opponent);
    } else {
        m_opponentCar = MapCars::Opponent();
    }
}

void progressmapController::PlaceMarker(engine::Sprite& marker, const carBase& car) {
    const engine::Sprite* course = m_course.Get();
    if (!course) return;
    // Progress 0 puts the marker on the course's own position; with a course 14 wide, progress 0.5
    // adds (4.5, 0, -1).
    marker.GetTransform()->SetPosition(course->GetTransform()->Position() +
                                       (m_courseEnd - m_courseStart) * car.GetTrackProgress());
}
