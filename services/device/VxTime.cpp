/*
 * Produces the local date and time and keeps date-times in the preferences. A reading runs from
 * DeviceNow through AddDebugOffsets to UnsafeCurrentDateWithTime, which turns failures into
 * INVALID_TIME; the date-only answers cut that result to midnight. The offsets and the replaceable
 * clock are static, so a change through one service affects all of them. Saving splits a date-time
 * into integer keys, and loading checks each part before joining them again.
 */
#include "services/device/VxTime.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/PlayerPrefs.h"

#include <cmath>
#include <ctime>
#include <stdexcept>

namespace VxPlugin {

namespace {

using namespace std::chrono;

// Upper bound for AddDebugOffsets, the last whole second of year 9999; INVALID_TIME is the lower
// bound.
constexpr VxTime::DateTime kLatestTime{local_days{year{9999} / 12 / 31} + hours{23} + minutes{59} + seconds{59}};

VxTime::DateTime SystemLocalNow() {
    const std::time_t now = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    if (!localtime_r(&now, &local)) throw std::runtime_error("the local time is not available");
    // tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 is January 2024.
    return local_days{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday} + hours{local.tm_hour} +
           minutes{local.tm_min} + seconds{local.tm_sec};
}

// An empty function means that no replacement is set, and DeviceNow then reads the system clock.
VxTime::Clock& DeviceClock() {
    static VxTime::Clock clock;
    return clock;
}

} // namespace

float VxTime::DebugTimeMultiplier() { return m_debugTimeMultiplier; }

void VxTime::SetDebugTimeMultiplier(float value) {
    // A NaN or infinity would spoil every later reading, so the previous value stays in force.
    if (!std::isfinite(value)) {
        engine::Log::Warning("VxTime: the debug time multiplier must be finite; the value is ignored.");
        return;
    }
    m_debugTimeMultiplier = value;
}

float VxTime::DebugTimeDeltaHours() const { return m_debugTimeDeltaHours; }

void VxTime::SetDebugTimeDeltaHours(float hours) {
    if (!std::isfinite(hours)) {
        engine::Log::Warning("VxTime: the debug time delta must be finite; the value is ignored.");
        return;
    }
    m_debugTimeDeltaHours = hours;
}

VxTime::DateTime VxTime::DeviceNow() {
    const Clock& clock = DeviceClock();
    return clock ? clock() : SystemLocalNow();
}

void VxTime::SetDeviceClockForTesting(Clock clock) { DeviceClock() = std::move(clock); }

VxTime::DateTime VxTime::AddDebugOffsets(DateTime reading) {
    // Both terms are in seconds. With 10 s of game time, a multiplier of 3600 and a delta of 2
    // hours, the offset is 36000 + 7200 = 43200 s, or 12 hours.
    const double offset = engine::Time::GameTimeAsDouble() * static_cast<double>(m_debugTimeMultiplier) +
                          static_cast<double>(m_debugTimeDeltaHours) * 3600.0;
    // Checked in floating point first so the conversion to whole seconds cannot overflow.
    const double result = static_cast<double>(reading.time_since_epoch().count()) + offset;
    // Written as a negated "inside the range" test so that a NaN, which fails both comparisons, is
    // refused too. Both bounds are themselves allowed.
    if (!(result >= static_cast<double>(INVALID_TIME.time_since_epoch().count()) &&
          result <= static_cast<double>(kLatestTime.time_since_epoch().count())))
        throw std::out_of_range("the debug time offsets lead outside years 1 to 9999");
    // Floor rounds to the earlier second on both sides of 1970, where the count changes sign:
    // -10.5 becomes -11, while a plain cast would give -10.
    return DateTime{seconds{static_cast<std::int64_t>(std::floor(result))}};
}

// A clock that throws ends here as well as offsets out of range, so callers get no standard
// exception but must compare the answer with INVALID_TIME.
VxTime::DateTime VxTime::UnsafeCurrentDateWithTime() {
    try {
        return AddDebugOffsets(DeviceNow());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("VxTime: no current time: ") + e.what());
        return INVALID_TIME;
    }
}

// INVALID_TIME is already a midnight, so DateOf returns it unchanged and the failure stays
// recognisable.
VxTime::DateTime VxTime::UnsafeCurrentDate() { return DateOf(UnsafeCurrentDateWithTime()); }

// Goes to the static reading and not to the virtual GetCurrentDateWithTime, so a subclass with
// another clock has to override both methods.
VxTime::DateTime VxTime::GetCurrentDate() const { return UnsafeCurrentDate(); }

VxTime::DateTime VxTime::GetCurrentDateWithTime() const { return UnsafeCurrentDateWithTime(); }

// Floor, not truncation, keeps dates before 1970 on their own day; truncating would move them to
// the next midnight.
VxTime::DateTime VxTime::DateOf(DateTime value) { return floor<days>(value); }

int VxTime::YearOf(DateTime value) { return static_cast<int>(year_month_day{floor<days>(value)}.year()); }

void VxTime::SaveDateTime(const std::string& aPlayerPrefID, DateTime aValue, bool aIncludeSeconds) {
    const local_days day = floor<days>(aValue);
    const year_month_day date{day};
    engine::PlayerPrefs::SetInt(aPlayerPrefID + c_yearSuffix, static_cast<int>(date.year()));
    engine::PlayerPrefs::SetInt(aPlayerPrefID + c_monthSuffix, static_cast<int>(static_cast<unsigned>(date.month())));
    engine::PlayerPrefs::SetInt(aPlayerPrefID + c_daySuffix, static_cast<int>(static_cast<unsigned>(date.day())));
    if (!aIncludeSeconds) return;
    // The day was floored, so the difference lies between 0 and 86399 s. For 13:05:09 it is 47109
    // s, which splits into 13, 5 and 9.
    const hh_mm_ss<seconds> time{aValue - day};
    engine::PlayerPrefs::SetInt(aPlayerPrefID + c_hourSuffix, static_cast<int>(time.hours().count()));
    engine::PlayerPrefs::SetInt(aPlayerPrefID + c_minuteSuffix, static_cast<int>(time.minutes().count()));
    engine::PlayerPrefs::SetInt(aPlayerPrefID + c_secondSuffix, static_cast<int>(time.seconds().count()));
}

VxTime::DateTime VxTime::LoadDateTime(const std::string& aPlayerPrefID, bool aIncludeSeconds) {
    const int y = engine::PlayerPrefs::GetInt(aPlayerPrefID + c_yearSuffix, c_invalidPlayerPref);
    const int mo = engine::PlayerPrefs::GetInt(aPlayerPrefID + c_monthSuffix, c_invalidPlayerPref);
    const int d = engine::PlayerPrefs::GetInt(aPlayerPrefID + c_daySuffix, c_invalidPlayerPref);
    // One missing part makes the whole date count as not stored, and no warning is logged for it.
    if (y == c_invalidPlayerPref || mo == c_invalidPlayerPref || d == c_invalidPlayerPref) return INVALID_TIME;
    int h = 0;
    int mi = 0;
    int s = 0;
    // Without this step the time parts stay 0, giving midnight even if hour, minute and second are
    // stored.
    if (aIncludeSeconds) {
        h = engine::PlayerPrefs::GetInt(aPlayerPrefID + c_hourSuffix, c_invalidPlayerPref);
        mi = engine::PlayerPrefs::GetInt(aPlayerPrefID + c_minuteSuffix, c_invalidPlayerPref);
        s = engine::PlayerPrefs::GetInt(aPlayerPrefID + c_secondSuffix, c_invalidPlayerPref);
        if (h == c_invalidPlayerPref || mi == c_invalidPlayerPref || s == c_invalidPlayerPref) return INVALID_TIME;
    }
    // Ranges are tested on the plain ints because the calendar types hold small values, and an
    // oversized month or day could turn into one that looks valid. The placeholder 1 keeps the
    // construction below in range.
    const bool partsInRange = y >= 1 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h >= 0 &&
                              h <= 23 && mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
    const year_month_day date{year{partsInRange ? y : 1}, month{static_cast<unsigned>(partsInRange ? mo : 1)},
                              day{static_cast<unsigned>(partsInRange ? d : 1)}};
    // date.ok() catches days that pass the 1 to 31 test but do not exist in their month, such as
    // 2023-2-30.
    if (!partsInRange || !date.ok()) {
        engine::Log::Warning("VxTime: the date stored under \"" + aPlayerPrefID + "\" is not valid (" +
                             std::to_string(y) + "-" + std::to_string(mo) + "-" + std::to_string(d) + " " +
                             std::to_string(h) + ":" + std::to_string(mi) + ":" + std::to_string(s) +
                             "); reading it as no date.");
        return INVALID_TIME;
    }
    return local_days{date} + hours{h} + minutes{mi} + seconds{s};
}

void VxTime::DeleteDateTime(const std::string& aPlayerPrefID) {
    // Removes the time keys whether or not seconds were saved, so no old time of day can join a
    // date saved later.
    for (const char* suffix : {c_yearSuffix, c_monthSuffix, c_daySuffix, c_hourSuffix, c_minuteSuffix, c_secondSuffix})
        engine::PlayerPrefs::DeleteKey(aPlayerPrefID + suffix);
}

// Assigning nullptr empties the clock function, which sends DeviceNow back to the system clock.
// Stored preferences are not touched.
void VxTime::ResetForTesting() {
    m_debugTimeMultiplier = 0.0f;
    m_debugTimeDeltaHours = 0.0f;
    DeviceClock() = nullptr;
}

} // namespace VxPlugin
