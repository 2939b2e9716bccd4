/*
 * Serves the current time from one process-wide clock source, reading the device clock when none
 * is installed or when the result lies before 2000. Both date getters go through SafeNow, which
 * turns exceptions from the clock into INVALID_TIME, so a failing source does not throw at their
 * callers.
 */
#include "services/device/VxTimeAndroid.h"

#include "engine/core/Log.h"

#include <exception>

namespace VxPlugin {

namespace {

VxTime::Clock& TrustedClock() {
    static VxTime::Clock clock;
    return clock;
}

} // namespace

void VxTimeAndroid::Awake() {
    VxTime::Awake();
    // The first reading is dropped; it only wakes the clock up.
    static_cast<void>(SafeNow());
}

VxTime::DateTime VxTimeAndroid::SafeNow() const {
    try {
        const Clock& clock = TrustedClock();
        const DateTime now = AddDebugOffsets(clock ? clock() : DeviceNow());
        // This fallback carries no debug offsets and its own year is not checked here, which is
        // why both getters test the year again.
        if (YearOf(now) < 2000) return DeviceNow();
        return now;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("VxTimeAndroid: the trusted time could not be read: ") + e.what(), this);
        return INVALID_TIME;
    } catch (...) {
        engine::Log::Error("VxTimeAndroid: the trusted time could not be read: unknown error", this);
        return INVALID_TIME;
    }
}

VxTime::DateTime VxTimeAndroid::GetCurrentDate() const {
    const DateTime now = SafeNow();
    return YearOf(now) < 2000 ? INVALID_TIME : DateOf(now);
}

VxTime::DateTime VxTimeAndroid::GetCurrentDateWithTime() const {
    const DateTime now = SafeNow();
    return YearOf(now) < 2000 ? INVALID_TIME : now;
}

void VxTimeAndroid::SetTrustedClock(Clock clock) { TrustedClock() = std::move(clock); }

void VxTimeAndroid::ResetForTesting() {
    VxTime::ResetForTesting();
    TrustedClock() = nullptr;
}

} // namespace VxPlugin
