#include "race/flow/TimeManager.h"

#include "race/flow/GameController.h"

#include "engine/core/Time.h"

void TimeManager::Describe(engine::ClassBuilder<TimeManager>& /*c*/) {}

void TimeManager::Awake() { instance = this; }

void TimeManager::Init() {
    pingValues.fill(0.0);
    pingCount = 0;
    pingValueIndex = 0;
    running = true;
}

void TimeManager::Update() {
    if (!running) return;
    if (lastRequestTime > period * engine::Time::TimeScale()) {
        lastRequestTime = 0.0f;
        timeBeforeSync = engine::Time::GameTime();
        ++m_requestsSent;
        if (GameController* race = GameController::GetInstance()) race->SendTimeRequest();
    } else {
        lastRequestTime += engine::Time::DeltaTime();
    }
}

void TimeManager::Synchronize(double timeValue) {
    // The round trip is measured on the game clock, not divided by the time scale.
    const double roundTrip = (static_cast<double>(engine::Time::GameTime()) - timeBeforeSync) * 1000.0;
    pingValues[static_cast<std::size_t>(pingValueIndex)] = roundTrip;
    pingValueIndex = (pingValueIndex + 1) % averagePingCount;
    if (pingCount < averagePingCount) ++pingCount;
    double sum = 0.0;
    for (int i = 0; i < pingCount; ++i) sum += pingValues[static_cast<std::size_t>(i)];
    averagePing = sum / pingCount;
    lastServerTime = averagePing * 0.5 + timeValue;
    lastLocalTime = engine::Time::GameTime();
}

double TimeManager::NetworkTime() const {
    // The estimate divides by the time scale; at scale 0 (never read then) the last one stands.
    const float scale = engine::Time::TimeScale();
    if (scale == 0.0f) return m_lastEstimate;
    m_lastEstimate = lastServerTime + (static_cast<double>(engine::Time::GameTime()) - lastLocalTime) * 1000.0 / scale;
    return m_lastEstimate;
}
