/*
 * Turns a career race result into rewards: upgrade stages for the medal, the next track, the
 * secret car, and an analytics event. UnlockCareerItem runs these steps in that order, and each
 * grant queues its own popup. Repeats are held off by stored state, not by the caller: a flag per
 * track and medal for upgrades, the lock itself for tracks and the car. The medal passed in is
 * never written to SCORE here, yet the secret car is judged from the medals SCORE holds, so a new
 * gold counts only if it was stored before the call.
 */
#include "content/progress/CareerRewards.h"

#include "content/cars/CAR_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "content/progress/UNLOCKING.h"
#include "content/progress/UPGRADES.h"
#include "foundation/text/Language.h"
#include "services/online/VxAnalytics.h"
#include "services/plugins/VxPlugins.h"
#include "ui/PopUpController.h"
#include "vehicle/score/SCORE.h"

#include "engine/core/Log.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace {

// Positions in the unlock order run from 0 to 11, one for each career track; parking has no place
// among them.
constexpr int kLastCareerPosition = 11;
constexpr int kSecretCarPosition = CAR_SPECS::kCarCount - 1;

// The medal of each column of an UPGRADE_UNLOCK row.
constexpr std::array<eMedal, 3> kColumnMedals = {eMedal::gold, eMedal::silver, eMedal::bronze};

// Rejects current (-1), parking (12) and anything beyond; operation only names the caller in the
// warning.
bool IsCareerTrack(eTrack track, std::string_view operation) {
    if (track >= eTrack::canyon2 && track < eTrack::parking) return true;
    engine::Log::Warning("CareerRewards." + std::string(operation) + ": track " +
                         std::to_string(static_cast<int>(track)) + " is no career track; nothing is granted.");
    return false;
}

// Relies on eMedal rising from none to gold. none passes, because a race without a medal can still
// open the next track.
bool IsMedal(eMedal medal, std::string_view operation) {
    if (medal >= eMedal::none && medal <= eMedal::gold) return true;
    engine::Log::Warning("CareerRewards." + std::string(operation) + ": medal " +
                         std::to_string(static_cast<int>(medal)) + " is no medal; nothing is granted.");
    return false;
}

void QueuePopup(const std::string& body) {
    PopUpController::ShowInfoPopup(Language::Get(CareerRewards::c_szUnlockedTitleKey), body, nullptr, "", false);
}

const char* CategoryBodyKey(eUpgrade upgrade) {
    switch (UPGRADES::GetUpgradeCategory(upgrade)) {
    case eUpgradeCategory::DriveTrain: return CareerRewards::c_szDriveTrainBodyKey;
    case eUpgradeCategory::Handling: return CareerRewards::c_szHandlingBodyKey;
    default: return CareerRewards::c_szPerformanceBodyKey;
    }
}

// Analytics is optional: without the plugin object or its analytics part the event is dropped
// silently.
void LogMedalEvent(eTrack track, eMedal medal) {
    VxPlugin::VxPlugins* plugins = VxPlugin::VxPlugins::Instance();
    VxPlugin::VxAnalytics* analytics = plugins ? plugins->Analytics() : nullptr;
    if (!analytics) return;
    analytics->LogEvent(UNLOCKING::GetTrackAnalyticsKey(track), CareerRewards::c_szMedalEventParameter,
                        std::string(MedalName(medal)));
}

} // namespace

void CareerRewards::UnlockCareerItem(eTrack track, eMedal medal, int achievementCount,
                                     const UnlockedByForce& isUnlockedByForce) {
    // Checked before any step, so a bad argument grants nothing and logs no event.
    if (!IsCareerTrack(track, "UnlockCareerItem") || !IsMedal(medal, "UnlockCareerItem")) return;
    GrantMedalUpgrades(track, medal, isUnlockedByForce);
    UnlockNextTrack(track, achievementCount, true);
    UnlockSecretCar();
    LogMedalEvent(track, medal);
}

void CareerRewards::GrantMedalUpgrades(eTrack track, eMedal medal, const UnlockedByForce& isUnlockedByForce) {
    if (!IsCareerTrack(track, "GrantMedalUpgrades") || !IsMedal(medal, "GrantMedalUpgrades")) return;
    if (medal == eMedal::none) return;
    const std::size_t position = static_cast<std::size_t>(TRACKS::GetTrackOrderIndex(track));
    const auto& rows = UNLOCKING::UPGRADE_UNLOCK();
    // Catches a table that is still empty; a negative order index would also end here, since the
    // cast makes it huge.
    if (position >= rows.size()) {
        engine::Log::Warning("CareerRewards.GrantMedalUpgrades: the medal upgrades are not initialised "
                             "(UNLOCKING::Initialize); nothing is granted.");
        return;
    }
    // A medal also earns the columns below it. A first silver skips gold and grants silver and
    // bronze; a later gold then grants only the gold column.
    for (std::size_t column = 0; column < kColumnMedals.size(); ++column) {
        const eMedal columnMedal = kColumnMedals[column];
        if (medal < columnMedal || SCORE::GetUpgradeUnlockByTrack(track, columnMedal) != 0) continue;
        UpgradeUnlock(rows[position][column], isUnlockedByForce);
        // Set whatever UpgradeUnlock returned, so a medal that found nothing left to unlock is
        // used up too.
        SCORE::SetUpgradeUnlockByTrack(track, columnMedal);
    }
}

// Unlocks the lowest stage still locked and returns it, or None if nothing was granted. With
// Stage2 open and Stage3 locked, the call opens Stage3, so repeated calls climb one stage at a
// time.
eUpgradeStage CareerRewards::UpgradeUnlock(eUpgrade upgrade, const UnlockedByForce& isUnlockedByForce) {
    if (UpgradeName(upgrade).empty()) {
        engine::Log::Warning("CareerRewards.UpgradeUnlock: upgrade " + std::to_string(static_cast<int>(upgrade)) +
                             " is no upgrade; nothing is granted.");
        return eUpgradeStage::None;
    }
    // An empty callback means no upgrade is held by force.
    if (isUnlockedByForce && isUnlockedByForce(upgrade)) return eUpgradeStage::None;
    for (eUpgradeStage stage : {eUpgradeStage::Stage2, eUpgradeStage::Stage3, eUpgradeStage::Stage4}) {
        if (!UNLOCKING::IsLocked(upgrade, stage)) continue;
        UNLOCKING::UnlockUpgrade(upgrade, stage);
        QueuePopup(Language::Get(CategoryBodyKey(upgrade)));
        return stage;
    }
    return eUpgradeStage::None;
}

bool CareerRewards::UnlockNextTrack(eTrack track, int achievementCount, bool showPopup) {
    if (!IsCareerTrack(track, "UnlockNextTrack")) return false;
    const int position = TRACKS::GetTrackOrderIndex(track);
    const int next = position + 1;
    // The position test comes first so that next never exceeds 11 in the TRACKS calls. The lock
    // test makes a repeated win return false without a second popup.
    if (position >= kLastCareerPosition || achievementCount < c_achievementsForNextTrack ||
        !TRACKS::IsUnlockable(next) || !TRACKS::IsTrackLocked(next))
        return false;
    TRACKS::UnlockTrack(next);
    TRACKS::SetUnlockedTrackIndex(next);
    if (showPopup) QueuePopup("\n" + Language::Get(c_szTrackBodyKey));
    return true;
}

bool CareerRewards::UnlockSecretCar() {
    // One career track without gold is enough to stop here.
    for (int position = 0; position <= kLastCareerPosition; ++position)
        if (SCORE::GetMedalByTrack(TRACKS::GetTrackUnlockOrder(position)) != eMedal::gold) return false;
    if (!CAR_SPECS::IsCarLocked(kSecretCarPosition)) return false;
    CAR_SPECS::UnlockCar(kSecretCarPosition);
    QueuePopup(Language::Get(c_szSecretCarBodyKey));
    return true;
}
