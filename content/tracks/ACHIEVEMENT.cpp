/*
 * Tests race figures against a track's targets and records the achievements that were met. The
 * end-of-race check and the two mid-race checks all go through Award, which filters out repeats,
 * lets MarkAchievement update the run's list, the store and the analytics, and then reports to the
 * game network. The stored flag survives a restart while arReportedAchievements lasts only as long
 * as the process, and Award skips a met achievement only when both hold it.
 */
#include "content/tracks/ACHIEVEMENT.h"

#include "content/CheckedIndex.h"
#include "content/tracks/TRACKS.h"
#include "content/progress/UNLOCKING.h"
#include "devtools/CHEATS.h"
#include "foundation/game/GameUtil.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "services/online/VxAnalytics.h"
#include "services/online/VxGameNetwork.h"
#include "services/plugins/VxPlugins.h"
#include "vehicle/score/SESSION.h"

#include "engine/text/StringFormat.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace {

constexpr int kTrackCount = static_cast<int>(eTrack::qty);
// The career tracks canyon2..canyon1; the car park follows them.
constexpr int kCareerTrackCount = static_cast<int>(eTrack::parking);

bool IsValid(eTrack track, int index, std::string_view operation) {
    return IsIndexInRange(static_cast<int>(track), kTrackCount, operation, "track") &&
           IsIndexInRange(index, ACHIEVEMENT::kAchievementCount, operation, "achievement");
}

// The index is a single digit, so the last character of a key is the index and the text before it
// names the track: canyon2 with index 3 gives "ACHIEVMENT_Qvt_canyon23".
std::string StoreKey(eTrack track, int index) {
    return ACHIEVEMENT::KEY + ACHIEVEMENT::TrackAchievementToString(track, index);
}

// Null covers three cases at once: no registry, no analytics service, or a service that is not
// implemented. Callers therefore need a single test.
VxPlugin::VxAnalytics* Analytics() {
    VxPlugin::VxPlugins* registry = VxPlugin::VxPlugins::Instance();
    VxPlugin::VxAnalytics* analytics = registry ? registry->Analytics() : nullptr;
    return analytics && analytics->IsImplemented() ? analytics : nullptr;
}

// The game network while the player is signed in; nullptr otherwise.
VxPlugin::VxGameNetwork* SignedInGameNetwork() {
    VxPlugin::VxPlugins* registry = VxPlugin::VxPlugins::Instance();
    VxPlugin::VxGameNetwork* network = registry ? registry->GameNetwork() : nullptr;
    return network && network->IsImplemented() && network->IsAuthenticated() ? network : nullptr;
}

void ReportToGameNetwork(eTrack track, int index) {
    VxPlugin::VxGameNetwork* network = SignedInGameNetwork();
    if (!network) return;
    // The car park has no id (it is never a career race): the lookup warns and gives "".
    const std::string id = UNLOCKING::GetAchievementId(track, index);
    if (!id.empty()) network->ReportAchievements(id);
}

// Marks and reports one achievement whose condition was tested, unless it was already marked
// in this run.
void Award(eTrack track, int index, bool conditionHolds, const sTrackAchievementData& data) {
    // With s_easyAchievements on, a failed condition no longer stops the award, so
    // UpdateAchievement passes all five on to the repeat test.
    if (!conditionHolds && !CHEATS::s_easyAchievements) return;
    // Both tests are needed. Done but not listed means an earlier run earned it, so it is marked
    // once more; listed but not done happens after UnMarkAchievement or RemeveAllAchievement, and
    // it can then be earned again in the same run.
    if (ACHIEVEMENT::IsDone(track, index) && ACHIEVEMENT::IsAchievementReportedOnceForThisRun(track, index)) return;
    ACHIEVEMENT::MarkAchievement(track, index, ACHIEVEMENT::GetDescription(index, data));
    ReportToGameNetwork(track, index);
}

// Shared by the mid-race and end-of-race checks so that both apply the same inclusive limit: with
// a target of 30, a drift of 30 counts and 29 does not.
bool DriftHolds(int drift, const sTrackAchievementData& data) { return drift >= data.m_dataList[1]; }
bool ComboHolds(std::int64_t combo, const sTrackAchievementData& data) { return combo >= data.m_dataList[2]; }

} // namespace

void ACHIEVEMENT::UpdateAchievement(eTrack track, const sTrackAchievementData& data) {
    if (!IsIndexInRange(static_cast<int>(track), kTrackCount, "ACHIEVEMENT.UpdateAchievement", "track")) return;
    const sStat& stat = SESSION::STAT;
    // The position in this array is the achievement index, so its order must match GetDescription
    // and the fixed indexes 3 and 4 of the mid-race checks. The limits are inclusive: a race time
    // of exactly 210 meets a target of 210.
    const bool holds[kAchievementCount] = {
        stat.OFF_TRACK == 0,
        stat.VEHCLE_DMG <= DMG_TOLERANCE[static_cast<std::size_t>(track)],
        stat.RACE_TIME <= static_cast<float>(data.m_dataList[0]),
        DriftHolds(stat.LONGEST_DRIFT, data),
        ComboHolds(stat.BEST_COMBO, data),
    };
    for (int i = 0; i < kAchievementCount; ++i) Award(track, i, holds[i], data);
}

void ACHIEVEMENT::CheckLongestDrift(int drift, eTrack track, const sTrackAchievementData& data) {
    if (!IsIndexInRange(static_cast<int>(track), kTrackCount, "ACHIEVEMENT.CheckLongestDrift", "track")) return;
    Award(track, 3, DriftHolds(drift, data), data);
}

void ACHIEVEMENT::CheckBestCombo(std::int64_t combo, eTrack track, const sTrackAchievementData& data) {
    if (!IsIndexInRange(static_cast<int>(track), kTrackCount, "ACHIEVEMENT.CheckBestCombo", "track")) return;
    Award(track, 4, ComboHolds(combo, data), data);
}

void ACHIEVEMENT::MarkAchievement(eTrack track, int index, const std::string& message) {
    if (!IsValid(track, index, "ACHIEVEMENT.MarkAchievement")) return;
    ReportAchievementOnce(track, index);
    PlayerPrefsExt::SetInt(StoreKey(track, index), 1);
    if (VxPlugin::VxAnalytics* analytics = Analytics())
        analytics->LogEventWithParameters(TRACKS::GetTrackName(track, false), {{"TrackAchievement", message}});
}

void ACHIEVEMENT::UnMarkAchievement(eTrack track, int index) {
    if (!IsValid(track, index, "ACHIEVEMENT.UnMarkAchievement")) return;
    PlayerPrefsExt::SetInt(StoreKey(track, index), 0);
}

bool ACHIEVEMENT::IsDone(eTrack track, int index) {
    if (!IsValid(track, index, "ACHIEVEMENT.IsDone")) return false;
    return PlayerPrefsExt::GetInt(StoreKey(track, index), 0) == 1;
}

int ACHIEVEMENT::GetAchievementCount(eTrack track) {
    if (!IsIndexInRange(static_cast<int>(track), kTrackCount, "ACHIEVEMENT.GetAchievementCount", "track")) return 0;
    int count = 0;
    for (int i = 0; i < kAchievementCount; ++i)
        if (IsDone(track, i)) ++count;
    return count;
}

void ACHIEVEMENT::ReportAchievementOnce(eTrack track, int index) {
    if (!IsValid(track, index, "ACHIEVEMENT.ReportAchievementOnce")) return;
    if (!IsAchievementReportedOnceForThisRun(track, index))
        arReportedAchievements.push_back(TrackAchievementToString(track, index));
}

bool ACHIEVEMENT::IsAchievementReportedOnceForThisRun(eTrack track, int index) {
    const std::string entry = TrackAchievementToString(track, index);
    return std::find(arReportedAchievements.begin(), arReportedAchievements.end(), entry) !=
           arReportedAchievements.end();
}

std::string ACHIEVEMENT::TrackAchievementToString(eTrack track, int index) {
    return std::string(TrackTypeName(track)) + std::to_string(index);
}

void ACHIEVEMENT::RemeveAllAchievement() {
    // Stops before the car park, so its flags stay stored. The run's list is left as it is too,
    // but IsDone now answers false, which is enough for Award to accept a cleared achievement
    // again.
    for (int t = 0; t < kCareerTrackCount; ++t)
        for (int i = 0; i < kAchievementCount; ++i) PlayerPrefsExt::DeleteKey(StoreKey(static_cast<eTrack>(t), i));
}

std::string ACHIEVEMENT::GetDescription(int index, const sTrackAchievementData& data) {
    if (index < 0 || index >= kAchievementCount) return {};
    const std::string text(UNLOCKING::TRACK_ACHIEVEMENT_DESC[static_cast<std::size_t>(index)]);
    // A target sits two places below its achievement index: 2 reads m_dataList[0], 3 reads
    // m_dataList[1] and 4 reads m_dataList[2]. The first is in seconds and is formatted as a time,
    // while 0 and 1 have no number to fill in.
    switch (index) {
    case 2: return engine::Format(text, GameUtil::GetFormatedTimeForAchievement(data.m_dataList[0]));
    case 3: return engine::Format(text, data.m_dataList[1]);
    case 4: return engine::Format(text, data.m_dataList[2]);
    default: return text;
    }
}
