/*
 * Decides whether the current calendar day earns a reward and keeps the streak. Decisions start
 * from Today, which asks the clock found by TimeService, and compare it with dates read back from
 * the preferences on each call, so the object itself holds no reward state. The first
 * ConsumeReward only stores the initial date, and rewards start on a later day. INVALID_TIME
 * stands for a missing clock or date and leads to a refusal or a zero.
 */
#include "services/online/VxDailyReward.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/PlayerPrefs.h"
#include "services/plugins/VxPlugins.h"
#include "services/device/VxTime.h"

#include <limits>
#include <string>

namespace VxPlugin {

using namespace std::chrono;

VxTime* VxDailyReward::TimeService() const {
    if (VxTime* time = m_time.Get()) return time;
    // The registry's time service; a service used without the registry (tests, tools) may
    // carry one on its own object or on a sibling.
    VxTime* found = VxPlugins::Instance() ? VxPlugins::Instance()->Time() : nullptr;
    if (!found) found = GetComponent<VxTime>();
    if (!found) {
        if (engine::Transform* parent = GetTransform()->GetParent()) {
            for (engine::Transform* sibling : parent->Children()) {
                if ((found = sibling->GetGameObject()->GetComponent<VxTime>())) break;
            }
        }
    }
    if (found) {
        // Only a success is remembered. After a miss the next call searches again, so a service
        // added later is still picked up, while the warning is logged once.
        m_time = found;
    } else if (!m_warnedNoTime) {
        m_warnedNoTime = true;
        engine::Log::Warning("VxDailyReward: no time service found; no reward is available.", this);
    }
    return found;
}

VxDailyReward::DateTime VxDailyReward::Today() const {
    const VxTime* time = TimeService();
    // Reduced to the day in case a time service answers with the time of day.
    return time ? VxTime::DateOf(time->GetCurrentDate()) : VxTime::INVALID_TIME;
}

bool VxDailyReward::IsImplemented() const {
    const VxTime* time = TimeService();
    return time && time->IsImplemented();
}

std::vector<const engine::ClassInfo*> VxDailyReward::GetDependencies() const { return {&VxTime::StaticClass()}; }

bool VxDailyReward::IsValidCurrentDate() const { return Today() != VxTime::INVALID_TIME; }

bool VxDailyReward::HasInitialDate() const { return GetInitialDate() != VxTime::INVALID_TIME; }

VxDailyReward::DateTime VxDailyReward::GetInitialDate() const { return VxTime::LoadDateTime(c_initialDate, false); }

bool VxDailyReward::HasPreviousConsumeDate() const { return GetLastConsumeDate() != VxTime::INVALID_TIME; }

VxDailyReward::DateTime VxDailyReward::GetLastConsumeDate() const {
    return VxTime::LoadDateTime(c_lastConsumeDateID, false);
}

VxDailyReward::TimeSpan VxDailyReward::GetTimeSpanSinceLastConsume() const {
    const DateTime last = GetLastConsumeDate();
    const DateTime today = Today();
    if (last == VxTime::INVALID_TIME || today == VxTime::INVALID_TIME) return TimeSpan::zero();
    return today - last;
}

int VxDailyReward::DaysSinceLastConsume(DateTime today) const {
    const DateTime last = GetLastConsumeDate();
    if (last == VxTime::INVALID_TIME || today == VxTime::INVALID_TIME) return 0;
    // Both sides are floored to a day before subtracting, so the count follows calendar dates, not
    // 24-hour spans: 23:59 to 00:01 the next day is 1.
    return static_cast<int>((floor<days>(today) - floor<days>(last)).count());
}

int VxDailyReward::ConsecutiveConsumeDays(DateTime today) const {
    // Only a gap of exactly one day continues the streak. A repeat on the same day, a skipped day,
    // a clock set back and a missing date all give 0.
    if (DaysSinceLastConsume(today) != 1) return 0;
    const int stored = engine::PlayerPrefs::GetInt(c_consecutiveConsumeCountID, c_invalidPlayerPref);
    if (stored == c_invalidPlayerPref) return 1;
    // At the largest int the streak stays where it is, since adding 1 would overflow.
    return stored == std::numeric_limits<int>::max() ? stored : stored + 1;
}

bool VxDailyReward::IsRewardAvailable() const {
    if (!IsImplemented()) return false;
    // One reading of the clock for the whole answer, so a change of day cannot split it.
    const DateTime today = Today();
    if (today == VxTime::INVALID_TIME || !HasInitialDate()) return false;
    if (!(today > GetInitialDate())) return false;
    // A clock set back before the last consume gives a negative count, so no reward is offered
    // then.
    return !HasPreviousConsumeDate() || DaysSinceLastConsume(today) > 0;
}

VxDailyReward::eConsumeResult VxDailyReward::ConsumeReward(int& oConsumedConsecutiveDays) {
    oConsumedConsecutiveDays = 0;
    if (!IsImplemented()) return eConsumeResult::NotConsumed;
    const DateTime today = Today();
    if (today == VxTime::INVALID_TIME) return eConsumeResult::NotConsumed;
    if (!HasInitialDate()) {
        SaveInitialDate(today);
        return eConsumeResult::NotConsumed;
    }
    // The comparison is strict: with an initial date of 10 May, a consume on 10 May is refused and
    // one on 11 May can succeed.
    if (!(today > GetInitialDate())) return eConsumeResult::NotConsumed;
    if (!HasPreviousConsumeDate()) {
        VxTime::SaveDateTime(c_lastConsumeDateID, today, false);
        // The first reward starts the streak at 0, so a consume on the following day stores 1.
        engine::PlayerPrefs::SetInt(c_consecutiveConsumeCountID, 0);
        return eConsumeResult::Consumed;
    }
    const int daysSince = DaysSinceLastConsume(today);
    if (daysSince < 1) return daysSince < 0 ? eConsumeResult::BackFromTheFuture : eConsumeResult::NotConsumed;
    // The streak must be written before the date. ConsecutiveConsumeDays measures the gap from the
    // old consume date; with today already saved, the gap would be 0 and the streak would restart
    // each time. Consumes on days 1, 2, 3 and 5 store 0, 1, 2 and 0.
    engine::PlayerPrefs::SetInt(c_consecutiveConsumeCountID, ConsecutiveConsumeDays(today));
    VxTime::SaveDateTime(c_lastConsumeDateID, today, false);
    oConsumedConsecutiveDays = engine::PlayerPrefs::GetInt(c_consecutiveConsumeCountID, 0);
    return eConsumeResult::Consumed;
}

int VxDailyReward::GetConsecutiveConsumeDays() const { return ConsecutiveConsumeDays(Today()); }

void VxDailyReward::Reset() {
    // A date is stored as three keys, prefix plus suffix, so two dates take six deletions. The
    // next ConsumeReward then stores a new initial date and grants nothing.
    for (const char* prefix : {c_lastConsumeDateID, c_initialDate}) {
        for (const char* suffix : {c_yearSuffix, c_monthSuffix, c_daySuffix})
            engine::PlayerPrefs::DeleteKey(std::string(prefix) + suffix);
    }
    ClearConsecutiveConsumeCount();
}

void VxDailyReward::ClearConsecutiveConsumeCount() { engine::PlayerPrefs::DeleteKey(c_consecutiveConsumeCountID); }

void VxDailyReward::SaveInitialDate(DateTime today) {
    if (today == VxTime::INVALID_TIME || HasInitialDate()) return;
    VxTime::SaveDateTime(c_initialDate, today, false);
}

} // namespace VxPlugin
