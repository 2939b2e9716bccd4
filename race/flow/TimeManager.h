#pragma once
// The network clock of a multiplayer race, on the scene object "NtTimer": asks the socket
// server for its time every 3 x time-scale game seconds, averages the request-to-answer
// times and estimates the server's clock, which stamps the car states sent online.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <array>
#include <limits>

class TimeManager : public engine::MonoBehaviour {
    ENGINE_CLASS(TimeManager, engine::MonoBehaviour)
public:
    TimeManager() = default;
    static void Describe(engine::ClassBuilder<TimeManager>& c);

    /// The network clock of the scene; none outside a multiplayer race.
    static inline engine::Handle<TimeManager> instance;
    static TimeManager* Instance() { return instance.Get(); }

    void Awake() override;
    void Update() override;

    /// Empty ping buffer, running.
    void Init();
    /// An answer of the server: its clock in milliseconds.
    void Synchronize(double timeValue);
    /// The server clock now, in milliseconds.
    double NetworkTime() const;
    double AveragePing() const { return averagePing; }
    /// Time requests sent so far.
    int RequestsSent() const { return m_requestsSent; }

    static constexpr float period = 3.0f;
    static constexpr int averagePingCount = 10;

private:
    float lastRequestTime = std::numeric_limits<float>::max();
    float timeBeforeSync = 0.0f;
    double lastServerTime = 0.0;
    double lastLocalTime = 0.0;
    bool running = false;
    double averagePing = 0.0;
    int pingCount = 0;
    std::array<double, averagePingCount> pingValues{};
    int pingValueIndex = 0;
    mutable double m_lastEstimate = 0.0;
    int m_requestsSent = 0;
};
