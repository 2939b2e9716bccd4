#pragma once
// Time service: today's local date for the daily reward. This base reads the device clock
// (which the player can change); the platform subclass reads a tamper-resistant clock.
// Both add the two debug offsets. Also stores date-times in the preferences store.

#include "services/plugins/VxPluginBase.h"

#include <chrono>
#include <functional>
#include <string>

namespace VxPlugin {

class VxTime : public VxPluginBase {
    ENGINE_CLASS(VxTime, VxPluginBase)
public:
    /// A local wall-clock date-time in whole seconds; a date is one at midnight.
    using DateTime = std::chrono::local_seconds;
    using TimeSpan = std::chrono::seconds;
    /// A source of the current local date-time; it may throw to report a failure.
    using Clock = std::function<DateTime()>;

    /// The answer that means "no date": year 1, January 1, midnight.
    static constexpr DateTime INVALID_TIME{std::chrono::local_days{std::chrono::year{1} / 1 / 1}};
    /// Default when reading a stored part; reading it back means the part is not stored.
    static constexpr int c_invalidPlayerPref = -1;
    static constexpr const char* c_yearSuffix = "YEAR";
    static constexpr const char* c_monthSuffix = "MONTH";
    static constexpr const char* c_daySuffix = "DAY";
    static constexpr const char* c_hourSuffix = "HOUR";
    static constexpr const char* c_minuteSuffix = "MINUTE";
    static constexpr const char* c_secondSuffix = "SECOND";

    /// Every reading gains game time (scaled seconds since start) times this, as seconds. 0 by default.
    static float DebugTimeMultiplier();
    /// Non-finite values are refused with a warning.
    static void SetDebugTimeMultiplier(float value);
    /// Hours added to every reading (shared by all time services). 0 by default.
    float DebugTimeDeltaHours() const;
    /// Non-finite values are refused with a warning.
    void SetDebugTimeDeltaHours(float hours);

    /// The device's local now plus the debug offsets; INVALID_TIME (logged) when the offsets
    /// lead outside years 1 to 9999.
    static DateTime UnsafeCurrentDateWithTime();
    /// UnsafeCurrentDateWithTime at midnight of its day.
    static DateTime UnsafeCurrentDate();
    /// The device's local clock, without offsets.
    static DateTime DeviceNow();
    /// Replaces the device clock (nullptr restores the system clock).
    static void SetDeviceClockForTesting(Clock clock);

    bool IsImplemented() const override { return true; }

    /// Today, at midnight.
    virtual DateTime GetCurrentDate() const;
    /// Now, with the time of day.
    virtual DateTime GetCurrentDateWithTime() const;

    /// Writes year, month and day as ints under aPlayerPrefID + "YEAR", "MONTH", "DAY"; with
    /// aIncludeSeconds also hour, minute and second under + "HOUR", "MINUTE", "SECOND".
    static void SaveDateTime(const std::string& aPlayerPrefID, DateTime aValue, bool aIncludeSeconds);
    /// The date-time stored by SaveDateTime (at midnight without seconds); INVALID_TIME when a
    /// part it needs is missing or the parts make no valid date-time (the latter with a warning).
    static DateTime LoadDateTime(const std::string& aPlayerPrefID, bool aIncludeSeconds);
    /// Deletes all six keys.
    static void DeleteDateTime(const std::string& aPlayerPrefID);

    /// The date-time at midnight of its day.
    static DateTime DateOf(DateTime value);
    /// Calendar year of the date-time.
    static int YearOf(DateTime value);

    /// Debug offsets back to 0 and the device clock back to the system clock.
    static void ResetForTesting();

protected:
    /// reading + game time x multiplier seconds + delta hours; throws std::out_of_range when
    /// the result lies outside years 1 to 9999.
    static DateTime AddDebugOffsets(DateTime reading);

private:
    static inline float m_debugTimeMultiplier = 0.0f;
    static inline float m_debugTimeDeltaHours = 0.0f;
};

} // namespace VxPlugin
