#pragma once
// Everything the track catalogue holds about one track: its name key, description and race
// settings, cup thresholds per race difficulty and achievement targets. A plain value record.

#include "content/tracks/sTrackAchievementData.h"
#include "content/tracks/sTrackDiffSpec.h"
#include "content/tracks/sTrackSpec.h"

#include <array>
#include <string>
#include <utility>

struct sTrackDifficulties {
    /// Text key of the track's name ("select_course_name_track05").
    std::string m_nameKey;
    sTrackSpec m_trackSpec;
    /// Cup thresholds indexed by eGameDifficulty (easy, medium, hard).
    std::array<sTrackDiffSpec, 3> arDifficultySpecs;
    sTrackAchievementData m_achievementData;

    sTrackDifficulties(std::string nameKey, const sTrackSpec& trackSpec, const sTrackDiffSpec& easy,
                       const sTrackDiffSpec& medium, const sTrackDiffSpec& hard,
                       const sTrackAchievementData& achievementData)
        : m_nameKey(std::move(nameKey)),
          m_trackSpec(trackSpec),
          arDifficultySpecs{easy, medium, hard},
          m_achievementData(achievementData) {}
};
