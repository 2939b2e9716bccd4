#pragma once
// The rewards of a finished career race, which the race results screen applies after it has
// stored the race's medal (SCORE::SetMedalByTrack):
//   1. Medal grants: a medal grants the upgrade of its own column of the track's row of
//      UNLOCKING::UPGRADE_UNLOCK and those of the lower medals (gold: gold, silver and bronze
//      columns; silver: silver and bronze; bronze: bronze). Each column is granted at most
//      once per track: SCORE's upgrade-unlock flag of the track and that medal is set when it
//      is granted, also when the grant found nothing left to unlock.
//   2. An upgrade grant unlocks the upgrade's first locked stage of Stage2..Stage4 for every
//      car; nothing when all three are unlocked or the upgrade's category counts as unlocked
//      by force.
//   3. Next track: after at least c_achievementsForNextTrack achievements of the raced track,
//      the next track in the career order is unlocked and marked as newly unlocked, if it is
//      still locked and unlockable by races (positions 8..11 are only bought).
//   4. Secret car: with gold on all 12 career tracks the last car of the unlock order
//      (car_vulture) is unlocked with its default wheel.
// Each unlock queues one information popup (PopUpController) titled with the text of
// c_szUnlockedTitleKey. Static class; main thread only.

#include "content/tracks/eTrack.h"
#include "content/progress/eUpgrade.h"
#include "content/progress/eUpgradeStage.h"
#include "vehicle/score/eMedal.h"

#include <functional>

class CareerRewards final {
public:
    CareerRewards() = delete;

    /// Whether the upgrade's category counts as unlocked by force (the player profile's
    /// HasUnlockedByForce); an empty function counts nothing as forced.
    using UnlockedByForce = std::function<bool(eUpgrade)>;

    /// Done achievements of the raced track that open the next track.
    static constexpr int c_achievementsForNextTrack = 4;

    // Text keys of the popups.
    static constexpr const char* c_szUnlockedTitleKey = "unlocked_title_text";
    /// Bodies of an upgrade grant, by the upgrade's category.
    static constexpr const char* c_szPerformanceBodyKey = "text_congrats_performance";
    static constexpr const char* c_szDriveTrainBodyKey = "text_congrats_drivetrain";
    static constexpr const char* c_szHandlingBodyKey = "text_congrats_handling";
    /// Body of a track unlock (after a new line).
    static constexpr const char* c_szTrackBodyKey = "unlock_track_text";
    static constexpr const char* c_szSecretCarBodyKey = "unlock_secret_car_text";
    /// Parameter of the medal event; its value is the medal's member name.
    static constexpr const char* c_szMedalEventParameter = "TrackAchievedMedal";

    /// Every reward of a career race on `track` with `medal` (rules 1, 3 and 4, in that
    /// order), then the analytics event UNLOCKING::GetTrackAnalyticsKey(track) with
    /// c_szMedalEventParameter = the medal's name ("none" included). `achievementCount` is
    /// the track's done achievements (ACHIEVEMENT::GetAchievementCount). The car park, any
    /// other non-career track and a medal outside none..gold grant nothing and log no event,
    /// after a warning.
    static void UnlockCareerItem(eTrack track, eMedal medal, int achievementCount,
                                 const UnlockedByForce& isUnlockedByForce);
    /// Rule 1 alone; none grants nothing.
    static void GrantMedalUpgrades(eTrack track, eMedal medal, const UnlockedByForce& isUnlockedByForce);
    /// Rule 2 alone: the stage unlocked, or None when nothing was (no popup then).
    static eUpgradeStage UpgradeUnlock(eUpgrade upgrade, const UnlockedByForce& isUnlockedByForce);
    /// Rule 3 alone; whether the next track was unlocked. The pause menu, leaving a race,
    /// calls it with `showPopup` false.
    static bool UnlockNextTrack(eTrack track, int achievementCount, bool showPopup);
    /// Rule 4 alone; whether the secret car was unlocked.
    static bool UnlockSecretCar();
};
