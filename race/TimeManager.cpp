/*
 * Gives the milliseconds elapsed since the shared instance was created, on a steady clock that
 * changes to the system time do not move.
 */
#include "race/TimeManager.h"

#include <chrono>

namespace {

double SteadyMilliseconds() {
    using Ms = std::chrono::duration<double, std::milli>;
    return std::chrono::duration_cast<Ms>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

TimeManager& TimeManager::Instance() {
    // Created on the first call, which therefore fixes the zero point.
    static TimeManager instance;
    return instance;
}

TimeManager::TimeManager() : m_originMs(SteadyMilliseconds()) {}

double TimeManager::NetworkTime() const { return SteadyMilliseconds() - m_originMs; }
