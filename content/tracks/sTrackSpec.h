#pragma once
// A track's description and race settings: a plain value record that the track catalogue
// builds once per track and hands out as copies.

#include "content/tracks/eCountry.h"
#include "content/tracks/eDayTime.h"
#include "content/tracks/eOffroadSoundType.h"
#include "content/tracks/eRoadDifficulty.h"

#include "engine/math/Color.h"

struct sTrackSpec {
    /// Selects the country flag of the track selection screen.
    eCountry m_country;
    /// Length in kilometres (shown in kilometres or converted to miles by the unit setting).
    float m_length;
    /// Number of curves.
    int m_curveCount;
    eRoadDifficulty m_difficulty;
    eDayTime m_dayTime;
    /// Altitude in metres and in feet: two display values, the unit setting picks one; neither
    /// is converted from the other.
    int m_altitudeMETER;
    int m_altitudeFEET;
    /// Length of a timed race in seconds (the race timer).
    float m_raceTime;
    /// Cars drive with their head lights on.
    bool m_hasHeadLights;
    /// Opacity of the car shadows, 0..1.
    float m_shadowAlpha;
    /// Ambient colour ("_AmbColor") of car and wheel materials.
    engine::Color m_ambiantColor;
    /// The surface sound off the road.
    eOffroadSoundType m_soundType;
    /// Cash the race pays per whole 1000 points of the race total.
    float m_moneyGain;

    constexpr sTrackSpec(eCountry country, float length, int curveCount, eRoadDifficulty difficulty, eDayTime dayTime,
                         int altitudeMETER, int altitudeFEET, float raceTime, bool hasHeadLights, float shadowAlpha,
                         engine::Color ambiantColor, eOffroadSoundType soundType, float moneyGain)
        : m_country(country),
          m_length(length),
          m_curveCount(curveCount),
          m_difficulty(difficulty),
          m_dayTime(dayTime),
          m_altitudeMETER(altitudeMETER),
          m_altitudeFEET(altitudeFEET),
          m_raceTime(raceTime),
          m_hasHeadLights(hasHeadLights),
          m_shadowAlpha(shadowAlpha),
          m_ambiantColor(ambiantColor),
          m_soundType(soundType),
          m_moneyGain(moneyGain) {}
};
