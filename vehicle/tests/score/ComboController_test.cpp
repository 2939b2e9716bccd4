#include "vehicle/score/ComboController.h"

#include "foundation/game/GameUtil.h"
#include "foundation/text/Language.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "race/track/CheckPoint.h"
#include "screens_race/HUDComboLayout.h"
#include "ui/UISoundController.h"
#include "vehicle/testing/PlayerCarTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Application.h"
#include "engine/physics/Collision.h"
#include "engine/ui/SpriteText.h"
#include "engine/ui/UiManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ComboController_test {

using engine::Quaternion;
using engine::Vector3;
using State = ComboController::eComboState;
using Bonus = ComboController::eBonusType;
using SliderState = ComboSlider::eState;
using Side = ComboSlider::eSide;

/// Where the scored car starts: high above a wide ground box, where only the test moves it.
const Vector3 kStart{0.0f, 500.0f, 0.0f};

/// One physics step of the car as the test poses it. The slide and forward speeds are set as
/// the body's velocity, which the car measures at the start of its step (speeds in m/s; the
/// display speed is twice their length); the angle to the track is what the scorer reads.
struct Pose {
    float slide = 10.0f;
    float forward = 20.0f;
    float angle = 0.0f;
};

/// The scorer of a race display with its labels, scoring a player car on a running race at
/// time scale 2, in English.
class ComboScoring : public drift::testing::PlayerCarTest {
protected:
    void SetUp() override {
        PlayerCarTest::SetUp();
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        Language::ResetForTesting();
        MakeGround();
        engine::GameObject* display = hud->GetGameObject();
        for (const char* name : {"HUD_MESSAGESDRIFT", "HUD_MESSAGESRED", "TEXT_CURRENT_SCORE",
                                 "TEXT_CURRENT_SCORE_PTS", "TEXT_TOTAL_SCORE"}) {
            engine::GameObject* label = engine::GameObject::Create(name);
            label->GetTransform()->SetParent(display->GetTransform());
            label->AddComponent<engine::SpriteText>();
        }
        engine::GameObject::Create("HUD_DRIFT_COMBO")->GetTransform()->SetParent(display->GetTransform());
        combo = hud->m_comboContoller.Get();
        combo->InitUIElements(display);

        car = MakeCar(kStart);
        Steps(1); // the car's start-up; no car is scored yet
        // The test poses the car before every step; an interpolated pose would stand in for
        // a pose set again unchanged.
        car->GetComponent<engine::Rigidbody>()->SetInterpolation(engine::RigidbodyInterpolation::None);
        car->targetTrackDirection = car->currentTrackDirection = Vector3::forward;
        m_position = kStart;
        PlaceCar();
        combo->SetCar(car);
        ComboController::onPointUpdate.Bind(this, &ComboScoring::OnBanked);
    }
    void TearDown() override {
        engine::Runtime::Get().Reset();
        Language::ResetForTesting();
        engine::Application::ResetForTesting();
        PlayerCarTest::TearDown();
    }

public:
    // Public, so that the cases of a table can drive the car.
    void OnBanked(std::int64_t total) { banked.push_back(total); }

    /// Poses the car at the test's position, upright, with the pose's velocity.
    void PlaceCar(const Pose& pose = {0.0f, 20.0f, 0.0f}) {
        car->GetTransform()->SetPositionAndRotation(m_position, Quaternion::identity);
        engine::Rigidbody* body = car->GetComponent<engine::Rigidbody>();
        body->SetVelocity(Vector3::right * pose.slide + Vector3::forward * pose.forward);
        body->SetAngularVelocity(Vector3::zero);
        car->myAngle = pose.angle;
    }

    /// `count` physics steps, each moving the car by `move` first.
    void Drive(int count, const Vector3& move = Vector3::right, const Pose& pose = {}) {
        for (int i = 0; i < count; ++i) {
            m_position = m_position + move;
            PlaceCar(pose);
            Steps(1);
        }
    }
    /// Steps without a slide (the car still moves by `move`).
    void Coast(int count, const Vector3& move = Vector3::zero) { Drive(count, move, {0.0f, 20.0f, 0.0f}); }

    engine::SpriteText* Label(const char* name) const {
        return GameUtil::FindChildByName(hud->GetGameObject(), name)->GetComponent<engine::SpriteText>();
    }
    bool Shown(const char* name) const { return !Label(name)->IsHidden(); }
    bool IconShown() const { return combo->ImgTireMark()->ActiveSelf(); }
    static UISoundController& Sounds() { return *UISoundController::Instance(); }

    /// A contact with a wall (layer 25) as the physics delivers it to the car.
    static engine::Collision WallHit() {
        engine::GameObject* wall = engine::GameObject::Create("wall_0001_col");
        wall->SetLayer(25);
        engine::Collision collision;
        collision.gameObject = wall;
        engine::ContactPoint contact;
        contact.normal = Vector3::left;
        collision.contacts.push_back(contact);
        return collision;
    }

    /// Turns the track direction the car's angle meter follows; the car reports the wrong
    /// way after its next step when this points backwards.
    void SetTrackDirection(const Vector3& direction) {
        car->targetTrackDirection = car->currentTrackDirection = direction;
    }

    ComboController* combo = nullptr;
    carController* car = nullptr;
    std::vector<std::int64_t> banked;

private:
    Vector3 m_position;
};

// ---- When the car scores ----

TEST_F(ComboScoring, TheFirstDriftingStepMeasuresFromWhereTheCarWasHandedOver) {
    Drive(1);
    EXPECT_FLOAT_EQ(combo->m_currentComboSum, 22.0f); // one metre, not the 500 m from the origin
}

TEST_F(ComboScoring, OnlyASlideAboveNineMetresPerSecondScoresInEitherDirection) {
    struct SlideCase {
        float slide;
        bool scores;
    };
    const SlideCase cases[] = {{9.0f, false}, {-9.0f, false}, {9.5f, true}, {-9.5f, true}, {0.0f, false}};
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.slide);
        combo->Reset();
        Drive(1, Vector3::right, {c.slide, 20.0f, 0.0f});
        EXPECT_FLOAT_EQ(combo->m_currentComboSum, c.scores ? 22.0f : 0.0f);
        EXPECT_EQ(combo->IsDrifting(), c.scores);
    }
}

TEST_F(ComboScoring, ACarTwoCheckpointsBehindItsFurthestScoresNothingExceptInPracticeTheTutorialAndTheParking) {
    CheckPoint* target = engine::GameObject::Create("cp_0003")->AddComponent<CheckPoint>();
    target->GetTransform()->SetPosition(kStart);
    car->targetCheckpoint = target;
    struct ReverseCase {
        const char* name;
        ePlayMode mode;
        eTrack track;
        int furthest;
        bool scores;
    };
    const ReverseCase cases[] = {
        {"career, one behind", ePlayMode::playmode_career, eTrack::japan1, 4, true},
        {"career, two behind", ePlayMode::playmode_career, eTrack::japan1, 5, false},
        {"tournament, two behind", ePlayMode::playmode_tournament, eTrack::japan1, 5, false},
        {"practice, two behind", ePlayMode::playmode_practice, eTrack::japan1, 5, true},
        {"tutorial, two behind", ePlayMode::playmode_tutorial, eTrack::japan1, 5, true},
        {"parking, two behind", ePlayMode::playmode_career, eTrack::parking, 5, true},
    };
    for (const ReverseCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::Instance().SetPlayMode(c.mode);
        CONST::TRACK_TYPE = c.track;
        car->maxTargetCheckpointIndex = c.furthest;
        combo->Reset();
        Drive(1);
        EXPECT_FLOAT_EQ(combo->m_currentComboSum, c.scores ? 22.0f : 0.0f);
    }
}

TEST_F(ComboScoring, TheGainIsTheDistanceInThreeDimensionsTimesTheBasePoints) {
    Drive(1, {2.0f, 3.0f, 6.0f}); // 7 m, of which 6.3 m on the flat
    EXPECT_FLOAT_EQ(combo->m_currentComboSum, 22.0f * 7.0f);
}

TEST_F(ComboScoring, ThePositionMemoryMovesOnEveryUnlockedRunningStepOnly) {
    struct MemoryCase {
        const char* name;
        /// Runs while the car moves 5 m on; the next drifting step is 1 m beyond.
        void (*between)(ComboScoring& test);
        float metres; // measured by that drifting step
    };
    const MemoryCase cases[] = {
        {"a step without a slide", [](ComboScoring& t) { t.Coast(1, Vector3::right * 5.0f); }, 1.0f},
        {"a locked step: measured from before the lock",
         [](ComboScoring& t) {
             t.combo->LockIt();
             t.Coast(1, Vector3::right * 5.0f);
             t.combo->UnlockIt();
         },
         6.0f},
        {"a call at time scale 0",
         [](ComboScoring& t) {
             engine::Time::SetTimeScale(0.0f);
             t.Coast(1, Vector3::right * 5.0f); // no physics step runs
             t.combo->Update();
             engine::Time::SetTimeScale(2.0f);
         },
         6.0f},
        {"clearing the record while locked",
         [](ComboScoring& t) {
             t.combo->LockIt();
             t.Coast(1, Vector3::right * 5.0f);
             t.PlaceCar(); // back where the locked step began
             t.combo->ClearRecord();
             t.combo->UnlockIt();
         },
         1.0f},
    };
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        Coast(1);
        combo->Reset();
        c.between(*this);
        Drive(1);
        EXPECT_FLOAT_EQ(combo->m_currentComboSum, 22.0f * c.metres);
    }
}

// ---- Pending, shown and banked sums ----

TEST_F(ComboScoring, ASumOfExactlyTwoHundredStaysPendingAndTheNextSlideContinuesIt) {
    // Display speed 67.5 (3 bonus points, one speed step), 80 degrees (five style steps) and
    // the first zone step: (3 + 22) x (1 + 1/4 + 5/8 + 1/8) x 4 m.
    car->isBonusZone = true;
    Drive(1, Vector3::right * 4.0f, {20.25f, 27.0f, 80.0f});
    ASSERT_EQ(combo->m_currentComboSum, 200.0f);
    EXPECT_EQ(combo->m_currentMult, 1 + 1 + 5 + 1);
    car->isBonusZone = false;
    const float start = combo->m_driftStartTime;

    Coast(300); // 3 s real
    EXPECT_EQ(combo->m_currentComboSum, 200.0f);
    EXPECT_EQ(combo->m_comboState, State::None);
    EXPECT_EQ(combo->m_driftStopTime, 0.0f);
    EXPECT_FALSE(Shown("TEXT_CURRENT_SCORE"));
    EXPECT_FALSE(Shown("HUD_MESSAGESDRIFT"));
    EXPECT_TRUE(banked.empty());
    EXPECT_EQ(combo->TotalPoints(), 0);

    // The other way: the same sum, start and direction memory, so a combo at once.
    Drive(1, Vector3::right, {-10.0f, 20.0f, 0.0f});
    EXPECT_FLOAT_EQ(combo->m_currentComboSum, 222.0f);
    EXPECT_EQ(combo->m_driftStartTime, start);
    EXPECT_EQ(combo->m_comboState, State::DriftCombo);
    EXPECT_EQ(Label("HUD_MESSAGESDRIFT")->Text(), "DRIFT COMBO");
    EXPECT_FALSE(IconShown());
    EXPECT_EQ(Label("TEXT_CURRENT_SCORE")->Text(), "222");
}

TEST_F(ComboScoring, AShownSumIsBankedOnTheFirstStepMoreThanNineTenthsOfARealSecondAfterTheSlide) {
    const int soundsBefore = Sounds().PlayCount();
    Drive(10); // 220
    EXPECT_EQ(combo->m_comboState, State::Drift);
    EXPECT_EQ(Label("HUD_MESSAGESDRIFT")->Text(), "DRIFT");
    EXPECT_TRUE(IconShown());

    // Sliding again within the time keeps the combo.
    Coast(50);
    Drive(1);
    EXPECT_EQ(combo->m_driftStopTime, 0.0f);
    EXPECT_FLOAT_EQ(combo->m_currentComboSum, 242.0f);

    Coast(1); // the slide ends: the sum shows at once
    EXPECT_NE(combo->m_driftStopTime, 0.0f);
    EXPECT_TRUE(Shown("TEXT_CURRENT_SCORE"));
    EXPECT_TRUE(Shown("TEXT_CURRENT_SCORE_PTS"));
    EXPECT_EQ(Label("TEXT_CURRENT_SCORE")->Text(), "242");
    Coast(89); // 0.89 s real
    EXPECT_TRUE(banked.empty());
    EXPECT_FLOAT_EQ(combo->m_currentComboSum, 242.0f);

    Coast(2); // 0.91 s real
    EXPECT_EQ(banked, std::vector<std::int64_t>{242});
    EXPECT_EQ(combo->TotalPoints(), 242);
    EXPECT_EQ(combo->BestCombo(), 242);
    EXPECT_EQ(combo->m_currentComboSum, 0.0f);
    EXPECT_EQ(combo->m_comboState, State::None);
    EXPECT_EQ(Label("TEXT_TOTAL_SCORE")->Text(), "242");
    EXPECT_FALSE(Shown("TEXT_CURRENT_SCORE"));
    EXPECT_FALSE(Shown("HUD_MESSAGESDRIFT"));
    EXPECT_FALSE(IconShown());
    EXPECT_EQ(Sounds().PlayCount(), soundsBefore + 1);
    EXPECT_EQ(Sounds().LastSoundId(), UISound::POINT_ADDED);
}

TEST_F(ComboScoring, PendingSumsAndBanksRoundHalvesToEven) {
    struct RoundCase {
        float sum;
        std::int64_t points;
        const char* text;
    };
    const RoundCase cases[] = {
        {250.5f, 250, "250"},
        {251.5f, 252, "252"},
        {1'234'567.5f, 1'234'568, "1,234,568"},
        {2'345'678.5f, 2'345'678, "2,345,678"},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(c.sum);
        combo->ClearRecord();
        EXPECT_EQ(Label("TEXT_TOTAL_SCORE")->Text(), "0");
        Drive(1);
        combo->m_currentComboSum = c.sum;
        Coast(1);
        EXPECT_EQ(Label("TEXT_CURRENT_SCORE")->Text(), c.text);
        Coast(91);
        EXPECT_EQ(combo->TotalPoints(), c.points);
        EXPECT_EQ(combo->BestCombo(), c.points);
        EXPECT_EQ(Label("TEXT_TOTAL_SCORE")->Text(), c.text);
    }
}

TEST_F(ComboScoring, NumbersAreGroupedAsTheCurrentLanguageGroupsThem) {
    Language::SwitchLanguage(LanguageCode::DE); // tells every display object
    Drive(1);
    combo->m_currentComboSum = 1'234'567.5f;
    Coast(92);
    EXPECT_EQ(Label("TEXT_TOTAL_SCORE")->Text(), "1.234.568");
}

TEST_F(ComboScoring, ThePendingSumAndTheTotalStopAtTheirCaps) {
    Drive(1);
    combo->m_currentComboSum = 9'999'990.0f;
    combo->SetTotalPoints(ComboController::MAX_TOTAL_POINTS - 100);
    Drive(1);
    EXPECT_EQ(combo->m_currentComboSum, ComboController::MAX_DRIFT_POINTS);
    Coast(92);
    EXPECT_EQ(combo->TotalPoints(), ComboController::MAX_TOTAL_POINTS);
    EXPECT_EQ(banked, std::vector<std::int64_t>{ComboController::MAX_TOTAL_POINTS});
    combo->SetTotalPoints(ComboController::MAX_TOTAL_POINTS + 1);
    EXPECT_EQ(combo->TotalPoints(), ComboController::MAX_TOTAL_POINTS);
}

TEST_F(ComboScoring, BankedDriftsKeepTheLongestAndTheTotalLengthInRealSecondsAndTheBonusesUsed) {
    Drive(100, Vector3::right, {10.0f, 20.0f, 40.0f}); // 1 s real with style
    Coast(92);
    EXPECT_NEAR(combo->LongestDrift(), 1.0f, 0.0001f);
    EXPECT_TRUE(combo->HasCompletedStyle());
    EXPECT_FALSE(combo->HasCompletedSpeed());
    EXPECT_FALSE(combo->HasCompletedZone());

    Drive(50); // 0.5 s real
    Coast(92);
    EXPECT_NEAR(combo->LongestDrift(), 1.0f, 0.0001f);
    EXPECT_NEAR(combo->TotalDrift(), 1.5f, 0.0001f);
    EXPECT_EQ(banked.size(), 2u);
}

// ---- Bonuses ----

TEST_F(ComboScoring, StyleStepsFollowTheSignedAngleToTheTrack) {
    struct StyleCase {
        float angle;
        int steps;
    };
    const StyleCase cases[] = {
        {-40.0f, 0}, {17.9f, 0}, {18.0f, 1}, {40.0f, 2}, {89.9f, 5},
        {90.0f, 5},  {90.5f, 0}, {100.0f, 0}, {120.0f, 1}, {135.0f, 2},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.angle);
        combo->Reset();
        Drive(1, Vector3::right, {10.0f, 20.0f, c.angle});
        EXPECT_EQ(combo->m_currentMult, 1 + c.steps);
        EXPECT_FLOAT_EQ(combo->m_currentComboSum, 22.0f * (1.0f + static_cast<float>(c.steps) / 8.0f));
        EXPECT_EQ(combo->IsBonusActive(Bonus::Style), c.steps > 0);
    }
}

TEST_F(ComboScoring, SpeedStepsStartAboveSixtyFiveAndBonusPointsRiseFromSixtyToNinety) {
    struct SpeedCase {
        float display; // twice the car's speed
        float slide, forward;
        int steps;
        float points;
    };
    const SpeedCase cases[] = {
        {60.0f, 18.0f, 24.0f, 0, 0.0f},     {65.0f, 19.5f, 26.0f, 0, 2.0f},   {67.5f, 20.25f, 27.0f, 1, 3.0f},
        {70.0f, 21.0f, 28.0f, 2, 4.0f},     {90.0f, 27.0f, 36.0f, 6, 12.0f},  {110.0f, 33.0f, 44.0f, 10, 12.0f},
        {150.0f, 45.0f, 60.0f, 10, 12.0f},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.display);
        combo->Reset();
        Drive(1, Vector3::right, {c.slide, c.forward, 0.0f});
        ASSERT_FLOAT_EQ(2.0f * car->MySpeed(), c.display);
        EXPECT_EQ(combo->m_currentMult, 1 + c.steps);
        EXPECT_EQ(combo->IsBonusActive(Bonus::Speed), c.steps > 0);
        EXPECT_FLOAT_EQ(combo->m_currentComboSum,
                        (c.points + 22.0f) * (1.0f + static_cast<float>(c.steps) / 4.0f));
    }
}

TEST_F(ComboScoring, ZoneStepsGrowEveryHalfRealSecondInTheZoneAndChangeOnlyOnDriftingSteps) {
    car->isBonusZone = true;
    struct ZoneCase {
        int steps; // more drifting steps in the zone
        float seconds; // real seconds since entering it
        int zone;
    };
    const ZoneCase cases[] = {{1, 0.0f, 1}, {49, 0.49f, 1}, {2, 0.51f, 2}, {98, 1.49f, 3}, {2, 1.51f, 4}, {100, 2.51f, 4}};
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.seconds);
        Drive(c.steps);
        EXPECT_EQ(combo->m_currentMult, 1 + c.zone);
    }

    // A pause in the slide outside the zone leaves the zone bit, so the time goes on.
    car->isBonusZone = false;
    Coast(10);
    EXPECT_TRUE(combo->IsBonusActive(Bonus::Zone));
    car->isBonusZone = true;
    Drive(1);
    EXPECT_EQ(combo->m_currentMult, 1 + 4);

    // Leaving it on a drifting step restarts it.
    car->isBonusZone = false;
    Drive(1);
    EXPECT_EQ(combo->m_currentMult, 1);
    EXPECT_FALSE(combo->IsBonusActive(Bonus::Zone));
    car->isBonusZone = true;
    Drive(1);
    EXPECT_EQ(combo->m_currentMult, 1 + 1);
}

// ---- Losses ----

TEST_F(ComboScoring, ACollisionDropsThePendingSumWithAPenaltyByItsSize) {
    struct CollisionCase {
        float sum;
        float penaltyRealSeconds; // 0: no penalty
        bool pointsLost;          // the penalty message shows
    };
    const CollisionCase cases[] = {{0.0f, 0.0f, false}, {150.0f, 0.5f, false}, {250.0f, 2.0f, true}};
    const engine::Collision wall = WallHit();
    for (const CollisionCase& c : cases) {
        SCOPED_TRACE(c.sum);
        combo->HidePenalty();
        Label("TEXT_CURRENT_SCORE")->Hide(false);
        combo->m_currentComboSum = c.sum;
        car->OnCollisionStay(wall);
        EXPECT_EQ(combo->m_currentComboSum, 0.0f);
        if (c.penaltyRealSeconds == 0.0f) {
            EXPECT_EQ(combo->m_penaltyTimer, 0.0f);
            EXPECT_TRUE(Shown("TEXT_CURRENT_SCORE"));
        } else {
            EXPECT_FLOAT_EQ(combo->m_penaltyTimer, engine::Time::GameTime() + 2.0f * c.penaltyRealSeconds);
            EXPECT_EQ(Shown("TEXT_CURRENT_SCORE"), c.pointsLost); // a big sum stays until the penalty ends
        }
        EXPECT_EQ(Shown("HUD_MESSAGESRED"), c.pointsLost);
        if (c.pointsLost) {
            EXPECT_EQ(Label("HUD_MESSAGESRED")->Text(), "POINTS LOST");
        }
    }
}

TEST_F(ComboScoring, WhileTheCarTouchesAWallEveryContactStepDropsWhatItEarnedAfterThePenalty) {
    const engine::Collision wall = WallHit();
    std::vector<int> restarts;
    float timer = 0.0f;
    for (int step = 0; step < 300; ++step) {
        Drive(1);
        car->OnCollisionStay(wall); // the physics step's contact
        ASSERT_EQ(combo->m_currentComboSum, 0.0f);
        if (combo->m_penaltyTimer != timer) {
            timer = combo->m_penaltyTimer;
            if (timer != 0.0f) restarts.push_back(step);
        }
    }
    EXPECT_TRUE(banked.empty());
    ASSERT_GE(restarts.size(), 5u);
    for (std::size_t i = 1; i < restarts.size(); ++i) {
        // 0.5 s real each: 50 steps, and the step that ends it
        EXPECT_GE(restarts[i] - restarts[i - 1], 50);
        EXPECT_LE(restarts[i] - restarts[i - 1], 51);
    }
}

TEST_F(ComboScoring, OffTheTrackEveryStepRestartsTheTwoSecondPenalty) {
    Drive(10);
    car->isOfftrack = true;
    float timer = 0.0f;
    for (int step = 0; step < 50; ++step) {
        Drive(1);
        EXPECT_GT(combo->m_penaltyTimer, timer);
        timer = combo->m_penaltyTimer;
    }
    EXPECT_EQ(combo->m_currentComboSum, 0.0f);
    EXPECT_TRUE(banked.empty());
    EXPECT_TRUE(Shown("HUD_MESSAGESRED"));
    EXPECT_EQ(Label("HUD_MESSAGESRED")->Text(), "OFF TRACK");
    EXPECT_FALSE(Shown("HUD_MESSAGESDRIFT"));

    car->isOfftrack = false;
    Drive(199); // 1.99 s real after the last step off the track
    EXPECT_EQ(combo->m_currentComboSum, 0.0f);
    Drive(2);
    EXPECT_GT(combo->m_currentComboSum, 0.0f);
    EXPECT_LE(combo->m_currentComboSum, 44.0f); // the position memory moved on meanwhile
    EXPECT_FALSE(Shown("HUD_MESSAGESRED"));
}

TEST_F(ComboScoring, TheWrongWayDropsTheSumAndStopsScoringExceptOnTheParkingTrack) {
    struct WrongWayCase {
        eTrack track;
        bool stops;
    };
    for (const WrongWayCase& c : {WrongWayCase{eTrack::japan1, true}, WrongWayCase{eTrack::parking, false}}) {
        SCOPED_TRACE(static_cast<int>(c.track));
        CONST::TRACK_TYPE = c.track;
        combo->Reset();
        const int soundsBefore = Sounds().PlayCount();
        Drive(10); // 220, shown
        SetTrackDirection(Vector3::back);
        Drive(1); // the car reports the wrong way after this step
        Drive(5);
        EXPECT_EQ(combo->m_isWrongWay, c.stops);
        if (c.stops) {
            EXPECT_EQ(combo->m_currentComboSum, 0.0f);
            EXPECT_EQ(Label("HUD_MESSAGESRED")->Text(), "WRONG WAY");
            EXPECT_TRUE(Shown("HUD_MESSAGESRED"));
            EXPECT_FALSE(Shown("HUD_MESSAGESDRIFT"));
            EXPECT_TRUE(Shown("TEXT_CURRENT_SCORE")); // a big sum stays in sight
            EXPECT_EQ(Sounds().PlayCount(), soundsBefore + 1);
            EXPECT_EQ(Sounds().LastSoundId(), UISound::POINT_LOST);
        } else {
            EXPECT_FLOAT_EQ(combo->m_currentComboSum, 22.0f * 16.0f);
            EXPECT_FALSE(Shown("HUD_MESSAGESRED"));
        }

        SetTrackDirection(Vector3::forward);
        Drive(1); // the car reports the right way after this step
        combo->Reset();
        Drive(1);
        EXPECT_FALSE(combo->m_isWrongWay);
        EXPECT_FALSE(Shown("HUD_MESSAGESRED"));
        EXPECT_FLOAT_EQ(combo->m_currentComboSum, 22.0f);
    }
}

TEST_F(ComboScoring, TimeUpDropsThePendingSumAndAFinishBanksAnySum) {
    struct EndCase {
        const char* name;
        bool finish;
        float sum;
        std::int64_t total;
        const char* message;
    };
    const EndCase cases[] = {
        {"time up", false, 5000.0f, 0, "TIME'S UP"},
        {"finish", true, 50.0f, 50, "FINISHED"},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        combo->ClearRecord();
        banked.clear();
        Drive(51); // the drift began 0.5 s real before the last step
        combo->m_currentComboSum = c.sum;
        const int soundsBefore = Sounds().PlayCount();
        if (c.finish) combo->OnGameFinished();
        else combo->OnTimeUp();
        EXPECT_EQ(combo->TotalPoints(), c.total);
        EXPECT_EQ(banked, c.finish ? std::vector<std::int64_t>{c.total} : std::vector<std::int64_t>{});
        EXPECT_NEAR(combo->LongestDrift(), c.finish ? 0.5f : 0.0f, 0.0001f);
        EXPECT_EQ(combo->m_currentComboSum, 0.0f);
        EXPECT_EQ(Label("HUD_MESSAGESDRIFT")->Text(), c.message);
        EXPECT_TRUE(Shown("HUD_MESSAGESDRIFT"));
        EXPECT_FALSE(Shown("TEXT_CURRENT_SCORE"));
        EXPECT_EQ(Sounds().PlayCount(), soundsBefore); // the end plays no bank sound
    }
}

// ---- Set-up ----

TEST_F(ComboScoring, ADisplayWithoutItsObjectsNamesEachOnceAndTheScorerStillBanks) {
    ComboController* bare = engine::GameObject::Create("HUD2")->AddComponent<ComboController>();
    log.Clear();
    bare->InitUIElements(engine::GameObject::Create("empty template"));
    // The two label groups (their labels are not looked for), five labels and the icon.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 8u);
    for (const char* name : {"LEFT_TEXT_GROUP", "RIGHT_TEXT_GROUP", "HUD_MESSAGESDRIFT", "HUD_DRIFT_COMBO"}) {
        EXPECT_TRUE(log.HasContaining(engine::LogLevel::Error, std::string("ComboController.InitUIElements: the "
                                                                           "display template has no object \"") +
                                                                   name + "\"; that label is skipped."))
            << name;
    }
    hud->m_comboContoller = bare;
    bare->SetCar(car);
    Drive(10);
    Coast(92);
    EXPECT_EQ(bare->TotalPoints(), 220);
}

// ---- Multiplier and bonus labels ----

/// The scorer with the display's whole layout (both label groups), on a device class with the
/// sliding effect.
class ComboLabels : public ComboScoring {
protected:
    void SetUp() override {
        ComboScoring::SetUp();
        HUDComboLayout::Build(*hud->GetGameObject(), *engine::UiManager::EnsureUICamera(), combo);
        combo->SetCar(car);
    }
    ComboSlider& SliderOf(Bonus bonus, Side side = Side::Left) const {
        return *combo->m_arComboSliders[static_cast<std::size_t>(side)][static_cast<std::size_t>(bonus)];
    }
    SliderState BonusState(Bonus bonus) const { return SliderOf(bonus).State(); }
    SliderState MultiplierState() const { return combo->m_csMultiplier[0]->State(); }
    /// Drifting steps with the style bonus (40 degrees), with the speed bonus too, or neither.
    void Style(int steps) { Drive(steps, Vector3::right, {10.0f, 20.0f, 40.0f}); }
    void StyleAndSpeed(int steps) { Drive(steps, Vector3::right, {10.0f, 40.0f, 40.0f}); }
    void NoBonus(int steps) { Drive(steps, Vector3::right, {10.0f, 20.0f, 0.0f}); }
};

TEST_F(ComboLabels, ASpeedBonusReplacesTheShownStyleLabelAndStyleComesBackWhenSpeedEnds) {
    Style(25); // 0.2 s real slides the style label in
    EXPECT_EQ(BonusState(Bonus::Style), SliderState::Active);
    EXPECT_EQ(BonusState(Bonus::Speed), SliderState::None);
    EXPECT_EQ(MultiplierState(), SliderState::Active);
    EXPECT_EQ(combo->m_txtMultiplier[0]->Text(), "X3");

    StyleAndSpeed(1);
    EXPECT_EQ(BonusState(Bonus::Speed), SliderState::SlidingIn);
    EXPECT_EQ(BonusState(Bonus::Style), SliderState::Fade) << "the replaced label fades at once";
    EXPECT_EQ(SliderOf(Bonus::Speed, Side::Right).State(), SliderState::SlidingIn) << "both groups move together";
    StyleAndSpeed(25);
    EXPECT_EQ(BonusState(Bonus::Speed), SliderState::Active);
    EXPECT_EQ(BonusState(Bonus::Style), SliderState::None);
    EXPECT_EQ(combo->m_lastActiveBonusIdx, 0);

    Style(1); // speed ends, style is still on: style is chosen again
    EXPECT_EQ(BonusState(Bonus::Style), SliderState::SlidingIn);
    EXPECT_EQ(BonusState(Bonus::Speed), SliderState::Active);
    Style(1);
    EXPECT_EQ(BonusState(Bonus::Speed), SliderState::Fade) << "a newly chosen bonus ends the old label's stay";
    EXPECT_EQ(combo->m_lastActiveBonusIdx, 1);
    EXPECT_FALSE(log.HasContaining(engine::LogLevel::Warning, "How can it")) << "every transition from its own state";
}

TEST_F(ComboLabels, BonusAndMultiplierLabelsStayOneRealSecondAfterTheirBonusEnded) {
    Style(25);
    ASSERT_EQ(BonusState(Bonus::Style), SliderState::Active);
    NoBonus(100); // still drifting, so nothing is banked; 0.99 s real since the bonus ended
    EXPECT_EQ(BonusState(Bonus::Style), SliderState::Active);
    EXPECT_EQ(MultiplierState(), SliderState::Active);
    NoBonus(2);
    EXPECT_EQ(BonusState(Bonus::Style), SliderState::Fade);
    EXPECT_EQ(MultiplierState(), SliderState::Fade);
    NoBonus(20);
    EXPECT_EQ(BonusState(Bonus::Style), SliderState::None);
    EXPECT_TRUE(combo->m_arBonusTexts[0][1]->IsHidden());
}

TEST_F(ComboLabels, BonusesStartingInOneStepKeepTheLowerIndex) {
    StyleAndSpeed(1);
    EXPECT_EQ(BonusState(Bonus::Speed), SliderState::SlidingIn);
    EXPECT_EQ(BonusState(Bonus::Style), SliderState::None);
    EXPECT_EQ(combo->m_lastActiveBonusIdx, 0);
    EXPECT_EQ(combo->m_txtMultiplier[1]->Text(), "X7"); // 1 + 2 style + 4 speed steps (82 display speed)
}

TEST_F(ComboLabels, AHandLayoutChangeParksTheUnusedGroupAndClearsEveryLabel) {
    struct Case {
        eHUDLayout layout;
        float left, right; // forced x offsets
    };
    for (const Case c : {Case{eHUDLayout::layout_left, -2000.0f, 0.0f}, Case{eHUDLayout::layout_right, 0.0f, 2000.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        combo->Reset();
        Style(5); // labels mid-slide
        ASSERT_EQ(BonusState(Bonus::Style), SliderState::SlidingIn);
        GAME_SETTINGS::SetHUDLayout(c.layout);
        hud->OnChangeHand(); // the display's call after the pause menu changed the layout
        for (const Side side : {Side::Left, Side::Right}) {
            const auto s = static_cast<std::size_t>(side);
            const float expected = side == Side::Left ? c.left : c.right;
            for (const auto& slider : combo->m_arComboSliders[s]) {
                EXPECT_EQ(slider->State(), SliderState::None);
                EXPECT_FLOAT_EQ(slider->ForcedOffset().x, expected);
                EXPECT_TRUE(slider->Text()->IsHidden());
            }
            EXPECT_EQ(combo->m_csMultiplier[s]->State(), SliderState::None);
            EXPECT_FLOAT_EQ(combo->m_csMultiplierString[s]->ForcedOffset().x, expected);
        }
        // The parked group waits beyond its own edge, 2000 units further out.
        const ComboSlider& style = SliderOf(Bonus::Style, c.left != 0.0f ? Side::Left : Side::Right);
        EXPECT_FLOAT_EQ(style.Text()->GetTransform()->Position().x, style.GetNonePosition().x);
    }
}

TEST_F(ComboLabels, ACollisionForceClearsTheShownLabels) {
    Style(25);
    ASSERT_EQ(BonusState(Bonus::Style), SliderState::Active);
    combo->OnCollision();
    EXPECT_EQ(BonusState(Bonus::Style), SliderState::Fade);
    EXPECT_EQ(MultiplierState(), SliderState::Fade);
    EXPECT_EQ(combo->m_csMultiplierString[1]->State(), SliderState::Fade);
}

} // namespace ComboController_test
