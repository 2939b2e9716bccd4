#pragma once
// Daily-reward bookkeeping: one reward per local calendar day, with a streak for consecutive
// days. Keeps the first-use date, the date of the last consume and the streak in the
// preferences store; today comes from the time service.

#include "engine/core/Handle.h"
#include "services/plugins/VxPluginBase.h"
#include "services/device/VxTime.h"

namespace VxPlugin {

class VxDailyReward : public VxPluginBase {
    ENGINE_CLASS(VxDailyReward, VxPluginBase)
public:
    using DateTime = VxTime::DateTime;
    using TimeSpan = VxTime::TimeSpan;

    /// Key prefix of the stored first-use date (+ "YEAR", "MONTH", "DAY").
    static constexpr const char* c_initialDate = "INITIAL_DATE";
    /// Key prefix of the stored date of the last consume (+ "YEAR", "MONTH", "DAY").
    static constexpr const char* c_lastConsumeDateID = "LAST_CONSUME_DATE";
    /// Key of the stored streak.
    static constexpr const char* c_consecutiveConsumeCountID = "CONSECUTIVE_CONSUME_COUNT";
    static constexpr const char* c_yearSuffix = "YEAR";
    static constexpr const char* c_monthSuffix = "MONTH";
    static constexpr const char* c_daySuffix = "DAY";
    static constexpr int c_invalidPlayerPref = -1;
    /// Declared for the reward tables; no rule caps the streak.
    static constexpr int c_maxConsecutiveDays = 500;

    enum class eConsumeResult { NotConsumed = 0, Consumed = 1, BackFromTheFuture = 2 };

    /// The time service's answer (false when there is none).
    bool IsImplemented() const override;
    /// The time service's type.
    std::vector<const engine::ClassInfo*> GetDependencies() const override;

    /// Uses this time service; without one, the VxTime on this object or on a sibling object
    /// (the registry's layout) is found on first use.
    void SetTimeService(VxTime* time) { m_time = time; }

    /// Today is a date (the time service answered).
    bool IsValidCurrentDate() const;
    bool HasInitialDate() const;
    /// The day the reward calendar started (the first consume attempt); INVALID_TIME when none.
    DateTime GetInitialDate() const;
    bool HasPreviousConsumeDate() const;
    /// The day of the last successful consume; INVALID_TIME when none.
    DateTime GetLastConsumeDate() const;
    /// Today minus the last consume day; zero without a last consume or a valid today.
    TimeSpan GetTimeSpanSinceLastConsume() const;

    /// A consume today would grant a reward.
    bool IsRewardAvailable() const;
    /// Grants today's reward when there is one. oConsumedConsecutiveDays is the streak stored
    /// (0 for a first or broken streak, n on the n-th consecutive day after it), else 0. The
    /// first call ever stores today as the initial date and grants nothing; a date before the
    /// last consume gives BackFromTheFuture and changes nothing.
    eConsumeResult ConsumeReward(int& oConsumedConsecutiveDays);
    /// The streak a consume made today would store: stored count + 1 (1 when none is stored)
    /// when the last consume was yesterday, else 0.
    int GetConsecutiveConsumeDays() const;

    /// Deletes both dates and the streak.
    void Reset();
    /// Deletes the streak.
    void ClearConsecutiveConsumeCount();

private:
    VxTime* TimeService() const;
    /// Today's date from the time service; INVALID_TIME without one.
    DateTime Today() const;
    /// Whole calendar days from the last consume to today (positive when today is later); 0
    /// without a last consume or a valid today.
    int DaysSinceLastConsume(DateTime today) const;
    int ConsecutiveConsumeDays(DateTime today) const;
    /// Stores today as the initial date when today is valid and none is stored.
    void SaveInitialDate(DateTime today);

    mutable engine::Handle<VxTime> m_time;
    mutable bool m_warnedNoTime = false;
};

} // namespace VxPlugin
