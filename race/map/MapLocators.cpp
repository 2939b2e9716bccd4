/*
 * Measures the world area between two corner locators and finds the cars to be marked on the map.
 * Find has to run before Measure, which works from the handles stored there. The cars are looked
 * up through the race controller on each call, so callers must expect null.
 */
#include "race/map/MapLocators.h"

#include "race/flow/GameController.h"
#include "vehicle/ghost/AICar.h"
#include "vehicle/driving/carController.h"
#include "vehicle/driving/carRemote.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Sprite.h"

#include <cmath>
#include <string>

void MapLocators::Find() {
    m_nw = engine::GameObject::Find("locator_nw");
    m_se = engine::GameObject::Find("locator_se");
}

// Reads the positions afresh each time: corners at x -50 and 150 give a width of 200, whichever
// comes first. A missing locator returns false without a log and leaves the old size.
bool MapLocators::Measure(const char* owner) {
    const engine::GameObject* nw = m_nw.Get();
    const engine::GameObject* se = m_se.Get();
    if (!nw || !se) return false;
    const engine::Vector3 a = nw->GetTransform()->Position();
    const engine::Vector3 b = se->GetTransform()->Position();
    m_width = std::fabs(b.x - a.x);
    m_height = std::fabs(b.z - a.z);
    if (m_width > 0.0f && m_height > 0.0f) return true;
    // Warns once per object, however often the measurement is repeated.
    if (!m_warned) {
        m_warned = true;
        engine::Log::Warning(std::string(owner) + ": the map locators \"locator_nw\" and \"locator_se\" span " +
                             std::to_string(m_width) + " x " + std::to_string(m_height) +
                             " world units (both must be above 0); the markers are not placed by them.");
    }
    return false;
}

engine::Sprite* RequireMapSprite(engine::GameObject* object, const char* operation, const char* name,
                                 const char* instead) {
    // A null object is reported like a missing sprite.
    engine::Sprite* sprite = object ? object->GetComponent<engine::Sprite>() : nullptr;
    if (!sprite) {
        engine::Log::Error(std::string(operation) + ": the display has no sprite \"" + name + "\"; " + instead +
                           ".");
    }
    return sprite;
}

carBase* MapCars::Player() {
    const GameController* race = GameController::instance.Get();
    return race ? race->aPlayerRef.Get() : nullptr;
}

carBase* MapCars::Opponent() {
    const GameController* race = GameController::instance.Get();
    if (!race) return nullptr;
    // The ghost car takes precedence; the remote car counts only without one.
    if (carBase* ghost = race->aAICarRef.Get()) return ghost;
    return race->aRemoteCarRef.Get();
}

float MapCars::Yaw(const engine::Transform& car) { return car.EulerAngles().y; }
