/*
 * Turns a car's slide into points. Update adds the distance covered, weighted by the style, speed
 * and zone bonuses, to a pending sum; the sum is banked once the slide has stopped long enough,
 * and dropped by OnOffTrack, OnCollision and OnWrongWay. Banking needs CalcBonuses, OnDriftPoints
 * and Reset in that order, because Reset zeroes the sum and the times the other two read.
 * InitUIElements binds the labels and SetCar the car, without which Update does nothing. The same
 * bonus bits that Update sets drive the left and right sliding labels.
 */
#include "vehicle/score/ComboController.h"

#include "content/device/QUALITY_SPECS.h"
#include "devtools/CHEATS.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameUtil.h"
#include "foundation/text/Language.h"
#include "ui/UISoundController.h"
#include "vehicle/driving/carController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/text/Culture.h"
#include "engine/ui/SpriteText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

using engine::Mathf;

namespace {

/// Points as a 64-bit count, rounded in float with halves to even.
std::int64_t RoundedPoints(float points) { return Mathf::TruncateTo<std::int64_t>(Mathf::Round(points)); }

/// Shows or hides a label that may be absent.
void ShowLabel(const engine::Handle<engine::SpriteText>& label, bool shown) {
    if (engine::SpriteText* text = label.Get()) text->Hide(!shown);
}

/// Writes `text` into a label that may be absent, only when it differs (no copy then).
void SetLabelText(engine::SpriteText* label, const std::string& text) {
    if (label && label->Text() != text) label->SetText(text);
}

/// `value` with the culture's digit grouping and no decimals, into `out` (reused, so that
/// writing a number of a size written before allocates nothing).
void FormatGrouped(std::int64_t value, const engine::Culture& culture, std::string& out) {
    // Digits from the last; the magnitude in unsigned, so the most negative value has one.
    char digits[20];
    int count = 0;
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // The loop body runs once even for 0, so that zero still gets its digit.
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);

    out.clear();
    if (value < 0) out += culture.negativeSign;
    // The index i is also the number of digits still to come, so a separator goes in where i is a
    // multiple of the group size: 1234567 in groups of three gets one after i = 6 and i = 3,
    // giving 1,234,567. The test i > 0 prevents one after the last digit.
    for (int i = count - 1; i >= 0; --i) {
        out += digits[i];
        if (culture.groupSize > 0 && i > 0 && i % culture.groupSize == 0) out += culture.groupSeparator;
    }
}

// A missing root gives null like a missing child, so callers need only one test.
engine::GameObject* FindDisplayObject(engine::GameObject* root, std::string_view name) {
    return root ? GameUtil::FindChildByName(root, name) : nullptr;
}

void MissingObject(std::string_view name, std::string_view where) {
    engine::Log::Error("ComboController.InitUIElements: the " + std::string(where) + " has no object \"" +
                       std::string(name) + "\"; that label is skipped.");
}

/// The text label of the object `name` below `root`; a missing object or label is one error.
engine::SpriteText* FindText(engine::GameObject* root, std::string_view name, std::string_view where) {
    engine::GameObject* object = FindDisplayObject(root, name);
    if (!object) {
        MissingObject(name, where);
        return nullptr;
    }
    engine::SpriteText* text = object->GetComponent<engine::SpriteText>();
    if (!text) {
        engine::Log::Error("ComboController.InitUIElements: the display object \"" + std::string(name) +
                           "\" has no text label; that label is skipped.");
    }
    return text;
}

} // namespace

ComboController::ComboController() : m_comboRefreshTime(QUALITY_SPECS::GetCurrentComboRefreshTime()) {
    // The longest 64-bit value takes 26 characters with a sign, 19 digits and 6 separators of one
    // byte each, so it fits without a later allocation.
    m_numberText.reserve(32);
}

void ComboController::Describe(engine::ClassBuilder<ComboController>& c) {
    c.Method("ChangedLanguage", &ComboController::ChangedLanguage);
}

// ---- Set-up ----

void ComboController::InitUIElements(engine::GameObject* templateRoot) {
    // Used for objects that need no text label of their own; it reports a missing one here, while
    // FindText does its own reporting.
    const auto find = [templateRoot](std::string_view name) -> engine::GameObject* {
        engine::GameObject* found = FindDisplayObject(templateRoot, name);
        if (!found) MissingObject(name, "display template");
        return found;
    };
    engine::GameObject* left = find("LEFT_TEXT_GROUP");
    engine::GameObject* right = find("RIGHT_TEXT_GROUP");
    m_leftBonusMsgRoot = left;
    m_rightBonusMsgRoot = right;
    // FollowGroups measures later moves of the group against this position.
    if (left) m_initLeftPosition = left->GetTransform()->Position();
    if (right) m_initRightPosition = right->GetTransform()->Position();
    InitComboSliders(left, ComboSlider::eSide::Left);
    InitComboSliders(right, ComboSlider::eSide::Right);
    // Must follow both InitComboSliders calls: it sets the offset and state of existing sliders
    // and would find none earlier.
    SyncHandChange();

    m_txtDrift = FindText(templateRoot, "HUD_MESSAGESDRIFT", "display template");
    m_txtPenalty = FindText(templateRoot, "HUD_MESSAGESRED", "display template");
    m_txtCurrentScore = FindText(templateRoot, "TEXT_CURRENT_SCORE", "display template");
    m_txtCurrentScoreText = FindText(templateRoot, "TEXT_CURRENT_SCORE_PTS", "display template");
    m_txtTotalScore = FindText(templateRoot, "TEXT_TOTAL_SCORE", "display template");
    m_imgTireMark = find("HUD_DRIFT_COMBO");

    SetLabelText(m_txtTotalScore.Get(), "0");
    if (engine::GameObject* icon = m_imgTireMark.Get()) icon->SetActive(false);
    // These labels stay hidden until a combo or a message shows them; the total stays visible from
    // the start.
    ShowLabel(m_txtDrift, false);
    ShowLabel(m_txtPenalty, false);
    ShowLabel(m_txtCurrentScore, false);
    ShowLabel(m_txtCurrentScoreText, false);
}

void ComboController::InitComboSliders(engine::GameObject* group, ComboSlider::eSide side) {
    // A missing group was reported once; its labels are not looked for.
    if (!group) return;
    // The side's value indexes the per-side arrays, 0 for left and 1 for right.
    const auto s = static_cast<std::size_t>(side);
    const char* where = side == ComboSlider::eSide::Left ? "LEFT_TEXT_GROUP" : "RIGHT_TEXT_GROUP";
    const Texts& texts = CurrentTexts();
    for (std::size_t b = 0; b < c_arBonusTextNames.size(); ++b) {
        engine::SpriteText* label = FindText(group, c_arBonusTextNames[b], where);
        m_arBonusTexts[s][b] = label;
        // Emptying the slot first means that a repeated set-up which lacks this label leaves no
        // slider of the former one behind.
        m_arComboSliders[s][b].reset();
        if (!label) continue;
        SetLabelText(label, texts.bonus[b]);
        m_arComboSliders[s][b].emplace(label, side, true);
    }
    engine::SpriteText* value = FindText(group, "TEXT_MULTIPLIER", where);
    m_txtMultiplier[s] = value;
    m_csMultiplier[s].reset();
    if (value) m_csMultiplier[s].emplace(value, side, false);
    engine::SpriteText* caption = FindText(group, "TEXT_MULTIPLIERTEXT", where);
    m_txtMultiplierString[s] = caption;
    m_csMultiplierString[s].reset();
    if (caption) {
        SetLabelText(caption, texts.multiplier);
        m_csMultiplierString[s].emplace(caption, side, true);
    }
}

carController* ComboController::Car() const { return m_car.Get(); }

engine::SpriteText* ComboController::TxtDrift() const { return m_txtDrift.Get(); }

// A null car detaches the scoring: Update then returns early, and a pending sum is neither banked
// nor dropped here.
void ComboController::SetCar(carController* car) {
    m_car = car;
    // The first drifting step measures from where the car is, not from the world origin.
    if (car) m_lastPostion = car->GetTransform()->Position();
    // Read now, at the race start, so that no scoring step looks a text up.
    CurrentTexts();
}

// Only the lasting captions are rewritten at once. A drift or penalty message on screen keeps its
// old wording until it is next shown, and numbers take the new digit grouping when they are next
// written.
void ComboController::ChangedLanguage(int /*languageCode*/) {
    LoadTexts();
    WriteCaptions();
}

void ComboController::WriteCaptions() {
    for (std::size_t s = 0; s < 2; ++s) {
        for (std::size_t b = 0; b < c_arBonusTextNames.size(); ++b)
            SetLabelText(m_arBonusTexts[s][b].Get(), m_texts.bonus[b]);
        SetLabelText(m_txtMultiplierString[s].Get(), m_texts.multiplier);
    }
}

void ComboController::LoadTexts() {
    m_texts.currentDrift = Language::Get("current_drift");
    m_texts.currentCombo = Language::Get("current_combo");
    m_texts.timeUp = Language::Get("TIME_UP");
    m_texts.gameFinished = Language::Get("GAME_FINISHED");
    m_texts.offTrack = Language::Get("off_track");
    m_texts.pointsLost = Language::Get("points_lost");
    m_texts.wrongWay = Language::Get("wrong_way");
    for (std::size_t b = 0; b < c_arBonusKeyNames.size(); ++b) m_texts.bonus[b] = Language::Get(c_arBonusKeyNames[b]);
    m_texts.multiplier = Language::Get("hud_multiplier");
    // Taken again on each load so that digit grouping follows the language of the texts;
    // WritePoints uses the invariant culture until the first load.
    m_culture = &Language::GetCurrentCulture();
    m_hasTexts = true;
}

// The reference is to the member itself, so a later language change alters the texts behind it.
const ComboController::Texts& ComboController::CurrentTexts() {
    if (!m_hasTexts) LoadTexts();
    return m_texts;
}

// ---- Race steps ----

void ComboController::Update() {
    const float timeScale = engine::Time::TimeScale();
    carController* car = m_car.Get();
    // Time scale 0 must not get past this line, since UpdateZone divides by a step length
    // multiplied by it.
    if (timeScale == 0.0f || !car || m_comboLocked) return;
    const float now = engine::Time::GameTime();
    const engine::Vector3 position = car->GetTransform()->Position();

    // 1.
    if (car->isOfftrack) OnOffTrack();

    // 2. A running penalty or the wrong way: only the labels and the position memory move.
    const bool penaltyRuns = m_penaltyTimer != 0.0f && now < m_penaltyTimer;
    // Unless the wrong-way flag is set, OnOffTrack renews the timer on each frame off the track,
    // so the penalty runs from the last such frame. A timer of 0 means that there is none.
    if (!penaltyRuns && !m_isWrongWay) {
        // 3. The penalty has run out.
        if (m_penaltyTimer != 0.0f) {
            // A penalty may have left the lost score on screen, so it is hidden here. HidePenalty
            // zeroes the timer, which makes this branch run once per penalty.
            ShowLabel(m_txtCurrentScore, false);
            ShowLabel(m_txtCurrentScoreText, false);
            HidePenalty();
        }

        // 4.
        m_currentMult = 0;
        // Both multipliers are rebuilt from zero: m_currentMult is the whole number shown on the
        // label, m_realCurrentMult the weight applied to the distance.
        m_realCurrentMult = 0.0f;

        // 5.
        if (car->SlideSpeed() > DRIFT_CUTOFF && !car->IsCheatingInReverse()) {
            // The first direction of a slide is only remembered; a later change turns the drift
            // into a combo, which it stays until Reset. Signs of 1, 1, -1 make it a combo on the
            // third frame.
            const float slideSign = car->SlideSign();
            if (m_lastSlideSign == 0.0f) {
                m_isDriftCombo = false;
                m_lastSlideSign = slideSign;
            } else if (slideSign != m_lastSlideSign) {
                m_isDriftCombo = true;
                m_lastSlideSign = slideSign;
            }

            // The base of 1 lets a slide without any bonus earn points.
            m_currentMult = 1;
            m_realCurrentMult = 1.0f;
            // The start time is set only once per combo, so the length of a drift includes short
            // breaks between slides. Clearing the stop time below cancels a bank that was waiting
            // for such a break to last.
            if (m_driftStartTime == 0.0f) m_driftStartTime = now;
            m_driftStopTime = 0.0f;
            // Must be saved before the three bonus steps change the bits: UpdateComboSliders
            // compares old and new to find a bonus that has just started.
            m_lastBonuses = m_currentBonuses;

            UpdateStyle(*car);
            UpdateSpeed(*car);
            UpdateZone(*car, now, timeScale);

            const float speedBonus = GetSpeedBonus(2.0f * car->MySpeed());
            const float distance = engine::Vector3::Distance(m_lastPostion, position);
            // The weight is complete only after the three bonus steps above. The cheat leaves it
            // out: with no speed bonus, a distance of 2 gains (0 + 1000) x 2 = 2000 points.
            const float gain = CHEATS::s_superPoints ? (speedBonus + 1000.0f) * distance
                                                     : (speedBonus + POINTS_PER_DISTANCE) * m_realCurrentMult * distance;
            m_currentComboSum = std::min(m_currentComboSum + gain, MAX_DRIFT_POINTS);
            if (m_currentComboSum > MIN_COMBO_POINT) ShowCurrentCombo(false);
        } else if (m_currentComboSum > MIN_COMBO_POINT) {
            // A smaller sum stays pending, with its start time and direction, for the next slide.
            if (m_driftStopTime == 0.0f) {
                m_driftStopTime = now;
                // Forced, because the refresh interval may have held back the last points of the
                // slide.
                ShowCurrentCombo(true);
            } else if (now - m_driftStopTime > MAX_NO_DRIFT_TIME * timeScale) {
                // The wait above is scaled because the game clock runs at the time scale: at scale
                // 2 a limit of 3 real seconds is 6 on this clock. The sum must last until
                // OnDriftPoints has passed it to the car, so Reset comes last.
                HideCurrentCombo();
                HideCurrentScore();
                CalcBonuses(false);
                OnDriftPoints();
                Reset();
            }
        }
    }

    // 6.
    UpdateMultiplicators();
    // The label steps run during a penalty and on the wrong way too, so that sliders already
    // moving can finish.
    UpdateComboSliders();

    // 7.
    m_lastPostion = position;
}

// Moves the sliding labels on without scoring or banking; unlike Update, it does not test the time
// scale, the car or the lock.
void ComboController::UpdateEnd() {
    UpdateMultiplicators();
    UpdateComboSliders();
}

// ---- Bonuses ----

void ComboController::UpdateStyle(const carController& car) {
    // The angle keeps its sign: a negative angle never earns style.
    float angle = car.MyAngle();
    // Beyond 90 degrees the angle starts again from 0: 135 counts as 45, and 180 as 0. Exactly 90
    // is kept.
    if (angle > 90.0f) angle = static_cast<float>(Mathf::TruncateTo<int>(angle) % 90);
    const int a = Mathf::TruncateTo<int>(angle);
    if (a >= ANGLE_MIN + 1) {
        // The division is between whole numbers, so the second step starts at ANGLE_MIN +
        // ANGLE_DIVIDER and the third one divider later, up to the cap. The label gains the whole
        // steps, the weight only their share.
        const int steps = std::min((a - ANGLE_MIN) / ANGLE_DIVIDER + 1, ANGLE_MAX_MULT);
        m_currentMult += steps;
        m_realCurrentMult += static_cast<float>(steps) / ANGLE_MULT_DIVIDER;
        // Unlike the bonus bit, this flag outlasts the frame: it stays set until Reset, so
        // CalcBonuses knows that the combo contained style at some point.
        m_isDoingStyle = true;
        SetBonusActive(eBonusType::Style, true);
    } else {
        SetBonusActive(eBonusType::Style, false);
    }
}

void ComboController::UpdateSpeed(const carController& car) {
    const float speed = 2.0f * car.MySpeed();
    if (speed > SPEED_MIN) {
        // Any speed just above SPEED_MIN gives one step, and each full SPEED_DIVIDER beyond it one
        // more, up to the cap.
        const int steps = std::min(Mathf::TruncateTo<int>((speed - SPEED_MIN) / SPEED_DIVIDER) + 1, SPEED_MAX_MULT);
        m_currentMult += steps;
        m_realCurrentMult += static_cast<float>(steps) / SPEED_MULT_DIVIDER;
        m_isDoingSpeed = true;
        SetBonusActive(eBonusType::Speed, true);
    } else {
        SetBonusActive(eBonusType::Speed, false);
    }
}

void ComboController::UpdateZone(const carController& car, float now, float timeScale) {
    if (!car.IsBonusZone()) {
        SetBonusActive(eBonusType::Zone, false);
        return;
    }
    // The zone time restarts only on a drifting step outside a zone or after a combo reset.
    if (!IsBonusActive(eBonusType::Zone)) m_zoneStartTime = now;
    // Scaled so that a step takes the same real time at any time scale.
    const float stepLength = ZONE_TIME_PER_MULT * timeScale;
    // The first step counts on entry: after 2.5 step lengths the floor is 2 and the result 3,
    // unless the cap is lower.
    const int steps = std::min(Mathf::TruncateTo<int>(std::floor((now - m_zoneStartTime) / stepLength)) + 1, ZONE_MAX_MULT);
    m_currentMult += steps;
    m_realCurrentMult += static_cast<float>(steps) / ZONE_MULT_DIVIDER;
    m_isDoingZone = true;
    SetBonusActive(eBonusType::Zone, true);
}

float ComboController::GetSpeedBonus(float displaySpeed) {
    // The bonus does not grow from 0: it jumps to SPEED_BONUS_MINBONUS at the minimum speed.
    if (displaySpeed < SPEED_BONUS_MINSPEED) return 0.0f;
    const float t =
        Mathf::Clamp01((displaySpeed - SPEED_BONUS_MINSPEED) / (SPEED_BONUS_MAXSPEED - SPEED_BONUS_MINSPEED));
    // A linear blend: halfway between the two speeds, t is 0.5 and the bonus is the mean of the
    // two limits. Above the maximum speed t stays 1.
    return SPEED_BONUS_MINBONUS * (1.0f - t) + SPEED_BONUS_MAXBONUS * t;
}

void ComboController::SetBonusActive(eBonusType bonus, bool active) {
    if (active) m_currentBonuses |= BitOf(bonus);
    else m_currentBonuses &= ~BitOf(bonus);
}

// ---- Banking ----

void ComboController::CalcBonuses(bool isGameFinish) {
    const float now = engine::Time::GameTime();
    const float timeScale = engine::Time::TimeScale();
    // The slide may still be running at the finish, with a stop time of 0, so the present time
    // closes it.
    if (isGameFinish) m_driftStopTime = now;
    // Clock times of 10 for the start and 16 for the stop, at time scale 2, give a length of 3
    // real seconds.
    const float stop = m_driftStopTime;
    // A drift's length is real time; with the clock stopped there is no rate to convert by.
    const float length = timeScale > 0.0f ? (stop - m_driftStartTime) / timeScale : 0.0f;
    const std::int64_t combo = RoundedPoints(m_currentComboSum);

    m_longestDrift = std::max(m_longestDrift, length);
    m_bestCombo = std::max(m_bestCombo, combo);
    m_totalDrift += length;
    // Both stay far below the 64-bit range: the total is capped and a combo below 10^7.
    m_totalPoints = std::min(m_totalPoints + combo, MAX_TOTAL_POINTS);
    // The flags of one combo become flags of the race only here, so a bonus in a combo that was
    // lost does not count.
    if (m_isDoingSpeed) m_hasDoneSpeed = true;
    if (m_isDoingStyle) m_hasDoneStyle = true;
    if (m_isDoingZone) m_hasDoneZone = true;

    // Raised after the total has changed, so that listeners get the new value.
    onPointUpdate.Raise(m_totalPoints);
    if (!isGameFinish) PlayUISound(UISound::POINT_ADDED);
}

// Runs after CalcBonuses, whose new total it writes, and before Reset. The car gets the same
// rounding as the total: a sum of 12.5 is 12 points and 13.5 is 14 in both.
void ComboController::OnDriftPoints() {
    if (carController* car = m_car.Get()) car->OnDriftPoints(RoundedPoints(m_currentComboSum));
    WritePoints(m_txtTotalScore.Get(), m_totalPoints);
}

// Limits the value from above only; the label and the listeners are not told.
void ComboController::SetTotalPoints(std::int64_t value) { m_totalPoints = std::min(value, MAX_TOTAL_POINTS); }

// ---- Losses ----

void ComboController::Reset() {
    // Clears one combo and leaves the totals, the records, the penalty timer and the wrong-way
    // flag alone. Labels are not touched, so callers hide them. In the time fields 0 means not
    // started.
    m_lastNoBonusTimeBonus = 0.0f;
    m_lastNoBonusTimeMult = 0.0f;
    m_lastSlideSign = 0.0f;
    m_lastComboRefreshTime = 0.0f;
    // With 0 here, the next bonus writes the multiplier text afresh.
    m_lastMultiplicator = 0;
    m_isDriftCombo = false;
    m_isDoingSpeed = false;
    m_isDoingZone = false;
    m_isDoingStyle = false;
    m_comboState = eComboState::None;
    m_currentBonuses = 0;
    m_lastBonuses = 0;
    m_currentMult = 0;
    m_realCurrentMult = 0.0f;
    m_currentComboSum = 0.0f;
    m_driftStartTime = 0.0f;
    m_driftStopTime = 0.0f;
}

void ComboController::OnOffTrack() {
    // The wrong-way warning takes precedence and has already dropped the sum.
    if (m_isWrongWay) return;
    Reset();
    m_penaltyTimer = engine::Time::GameTime() + CONST::OFFTRACK_DELAY * engine::Time::TimeScale();
    ShowPenaltyMessage(CurrentTexts().offTrack);
    // Hides the message and the icon only; the score label is left for Update to hide when the
    // penalty ends.
    HideDriftMessage();
}

// Gives the sound for a loss and changes no score. It must run while the sum is still there: once
// OnOffTrack has reset it, the test below stays silent.
void ComboController::OnOffTrackStart() {
    if (m_currentComboSum <= MIN_COMBO_POINT) return;
    PlayUISound(UISound::POINT_LOST);
    engine::Log::Info("OffTrack");
}

void ComboController::OnCollision() {
    // Without a pending sum there is nothing to lose, so a contact starts no penalty and scoring
    // goes on.
    if (m_currentComboSum <= 0.0f) return;
    const float now = engine::Time::GameTime();
    const float timeScale = engine::Time::TimeScale();
    // A sum worth banking is lost with a message, and its score stays on screen for the penalty. A
    // smaller one goes without a message, and its score labels are hidden at once.
    if (m_currentComboSum > MIN_COMBO_POINT) {
        m_penaltyTimer = now + CONST::POINTLOST_DELAY * timeScale;
        ShowPenaltyMessage(CurrentTexts().pointsLost);
    } else {
        m_penaltyTimer = now + CONST::LOWPOINTLOST_DELAY * timeScale;
        ShowLabel(m_txtCurrentScore, false);
        ShowLabel(m_txtCurrentScoreText, false);
    }
    HideDriftMessage();
    // Must come after the comparison above, which needs the sum.
    Reset();
    HideCurrentCombo();
}

void ComboController::OnWrongWay(bool isActive) {
    if (CONST::TRACK_TYPE == eTrack::parking) return;
    m_isWrongWay = isActive;
    if (isActive) {
        // Read before the Reset at the end, since both the display and the sound depend on it. The
        // warning has no timer: it stays until this method is called with false.
        const bool bigSum = m_currentComboSum > MIN_COMBO_POINT;
        ShowPenaltyMessage(CurrentTexts().wrongWay);
        // A big sum stays on screen while the warning shows; it is lost all the same.
        if (bigSum) HideDriftMessage();
        else HideCurrentScore();
        HideCurrentCombo();
        if (bigSum) PlayUISound(UISound::POINT_LOST);
    } else {
        HideCurrentScore();
        // This also ends a penalty still running from the track edge or a collision, because they
        // share the label and the timer.
        HidePenalty();
    }
    Reset();
}

// Drops the pending sum without banking it; a caller that wants the points must bank them first.
void ComboController::ClearCombo() {
    Reset();
    HideCurrentScore();
    HideCurrentCombo();
    HidePenalty();
}

void ComboController::OnTimeUp() {
    ClearCombo();
    // Comes after ClearCombo, which hides the same label. The pending combo is lost here, unlike
    // in OnGameFinished.
    ShowDriftMessage(CurrentTexts().timeUp);
}

void ComboController::OnGameFinished() {
    // The finish banks any sum other than 0, even one below MIN_COMBO_POINT that Update would have
    // kept pending.
    if (m_currentComboSum != 0.0f) {
        CalcBonuses(true);
        OnDriftPoints();
    }
    if (CHEATS::s_superPoints) m_totalPoints = 10'000'000;
    ClearCombo();
    ShowDriftMessage(CurrentTexts().gameFinished);
}

void ComboController::ClearRecord() {
    ClearCombo();
    m_totalPoints = 0;
    m_bestCombo = 0;
    m_longestDrift = 0.0f;
    m_totalDrift = 0.0f;
    m_hasDoneZone = false;
    m_hasDoneStyle = false;
    m_hasDoneSpeed = false;
    // The next drifting step measures from where the car is now.
    if (carController* car = m_car.Get()) m_lastPostion = car->GetTransform()->Position();
    // With the sum and the total now 0, this reports 0 points to the car and writes 0 on the total
    // label.
    OnDriftPoints();
}

// ---- Labels ----

void ComboController::ShowCurrentCombo(bool isForced) {
    // The display moves from None to Drift to DriftCombo and goes back only through Reset, so a
    // message is written on a change and not on each frame. If the slide has already changed
    // direction on the first call, both steps happen in that call.
    if (m_comboState == eComboState::None) {
        ShowDriftMessage(CurrentTexts().currentDrift);
        if (engine::GameObject* icon = m_imgTireMark.Get()) icon->SetActive(true);
        m_comboState = eComboState::Drift;
    }
    if (m_comboState == eComboState::Drift && m_isDriftCombo) {
        if (engine::GameObject* icon = m_imgTireMark.Get()) icon->SetActive(false);
        ShowDriftMessage(CurrentTexts().currentCombo);
        m_comboState = eComboState::DriftCombo;
    }
    const float now = engine::Time::GameTime();
    // Limits how often the number is rewritten; the interval is scaled to the game clock. The
    // points themselves still grow on each drifting step.
    if (isForced || now > m_lastComboRefreshTime + m_comboRefreshTime * engine::Time::TimeScale()) {
        ShowLabel(m_txtCurrentScore, true);
        ShowLabel(m_txtCurrentScoreText, true);
        WritePoints(m_txtCurrentScore.Get(), RoundedPoints(m_currentComboSum));
        m_lastComboRefreshTime = now;
    }
}

void ComboController::HideCurrentScore() {
    HideDriftMessage();
    ShowLabel(m_txtCurrentScore, false);
    ShowLabel(m_txtCurrentScoreText, false);
}

void ComboController::HidePenalty() {
    ShowLabel(m_txtPenalty, false);
    // Label and timer go together: a timer left set would make Update treat the penalty as ending
    // once more.
    m_penaltyTimer = 0.0f;
}

void ComboController::ShowDriftMessage(const std::string& text) {
    SetLabelText(m_txtDrift.Get(), text);
    ShowLabel(m_txtDrift, true);
}

void ComboController::ShowPenaltyMessage(const std::string& text) {
    SetLabelText(m_txtPenalty.Get(), text);
    ShowLabel(m_txtPenalty, true);
}

void ComboController::HideDriftMessage() {
    if (engine::GameObject* icon = m_imgTireMark.Get()) icon->SetActive(false);
    ShowLabel(m_txtDrift, false);
}

void ComboController::WritePoints(engine::SpriteText* label, std::int64_t value) {
    if (!label) return;
    FormatGrouped(value, m_culture ? *m_culture : engine::Culture::Invariant(), m_numberText);
    SetLabelText(label, m_numberText);
}

void ComboController::PlayUISound(UISound id) const {
    if (UISoundController* sounds = UISoundController::Instance()) sounds->PlaySoundById(id);
}

// ---- Sliding labels ----

ComboSlider* ComboController::Lead(std::array<std::optional<ComboSlider>, 2>& pair) {
    // The left slider speaks for the pair, or the right one where the left label is missing. One
    // state is enough to read because EnterBoth changes both together.
    if (pair[0]) return &*pair[0];
    return pair[1] ? &*pair[1] : nullptr;
}

void ComboController::EnterBoth(std::array<std::optional<ComboSlider>, 2>& pair, ComboSlider::eState state) {
    for (std::optional<ComboSlider>& slider : pair)
        if (slider) slider->SetState(state);
}

template <class F> void ComboController::ForEachSlider(F&& f) {
    for (std::size_t s = 0; s < 2; ++s) {
        if (m_csMultiplier[s]) f(*m_csMultiplier[s]);
        if (m_csMultiplierString[s]) f(*m_csMultiplierString[s]);
    }
    for (auto& side : m_arComboSliders)
        for (std::optional<ComboSlider>& slider : side)
            if (slider) f(*slider);
}

void ComboController::UpdateMultiplicators() {
    using eState = ComboSlider::eState;
    const carController* car = m_car.Get();
    const bool sliding = car && car->SlideSpeed() > DRIFT_CUTOFF;
    const ComboSlider* lead = Lead(m_csMultiplier);
    // The bonus bits keep their last value when the slide ends, so the slide speed is tested as
    // well.
    if (m_currentBonuses != 0 && sliding) {
        if (m_currentMult != m_lastMultiplicator) {
            char digits[16];
            const auto end = std::to_chars(digits, digits + sizeof digits, m_currentMult).ptr;
            // A multiplier of 4 becomes X4 on both sides; the string is reused from one change to
            // the next.
            m_multiplierText.assign("X");
            m_multiplierText.append(digits, end);
            for (const auto& label : m_txtMultiplier) SetLabelText(label.Get(), m_multiplierText);
            m_lastMultiplicator = m_currentMult;
        }
        // Only an idle pair slides in; one that is already moving, shown or fading is left to go
        // on.
        if (lead && lead->State() == eState::None) {
            EnterBoth(m_csMultiplier, eState::SlidingIn);
            EnterBoth(m_csMultiplierString, eState::SlidingIn);
        }
        // A bonus that returns within the delay cancels the fade, and the next gap is timed from
        // its own start.
        m_lastNoBonusTimeMult = 0.0f;
    } else if (lead && lead->State() == eState::Active) {
        const float now = engine::Time::GameTime();
        // The first frame without a bonus starts the delay; the fade follows only if the gap
        // outlasts it.
        if (m_lastNoBonusTimeMult == 0.0f) m_lastNoBonusTimeMult = now;
        if (now > m_lastNoBonusTimeMult + LAST_NO_BONUS_TIME_DELAY * engine::Time::TimeScale()) {
            m_lastNoBonusTimeMult = 0.0f;
            EnterBoth(m_csMultiplier, eState::Fade);
            EnterBoth(m_csMultiplierString, eState::Fade);
        }
    }
    // Runs after the state changes above, so that a new state takes effect in the same frame.
    for (std::size_t s = 0; s < 2; ++s) {
        if (m_csMultiplier[s]) m_csMultiplier[s]->Update();
        if (m_csMultiplierString[s]) m_csMultiplierString[s]->Update();
    }
}

void ComboController::UpdateComboSliders() {
    using eState = ComboSlider::eState;
    constexpr int kBonuses = static_cast<int>(eBonusType::qty);
    const carController* car = m_car.Get();
    const bool sliding = car && car->SlideSpeed() > DRIFT_CUTOFF;
    const float now = engine::Time::GameTime();
    // The pair of sliders of bonus i: left and right.
    const auto pair = [this](int i) -> std::array<ComboSlider*, 2> {
        const auto b = static_cast<std::size_t>(i);
        return {m_arComboSliders[0][b] ? &*m_arComboSliders[0][b] : nullptr,
                m_arComboSliders[1][b] ? &*m_arComboSliders[1][b] : nullptr};
    };
    const auto lead = [&pair](int i) -> ComboSlider* {
        const std::array<ComboSlider*, 2> p = pair(i);
        return p[0] ? p[0] : p[1];
    };
    const auto enter = [&pair](int i, eState state) {
        for (ComboSlider* slider : pair(i))
            if (slider) slider->SetState(state);
    };

    // 1. The most recently started active bonus; on a full tie the lower index stays.
    std::array<bool, kBonuses> active{};
    // Index 0 is only a starting point and may be inactive; an active bonus with a later active
    // time replaces it.
    int chosen = 0;
    for (int i = 0; i < kBonuses; ++i) {
        const int bit = 1 << i;
        active[static_cast<std::size_t>(i)] = (m_currentBonuses & bit) != 0 && sliding;
        if (!active[static_cast<std::size_t>(i)]) continue;
        for (ComboSlider* slider : pair(i)) {
            if (!slider) continue;
            // All active bonuses get the same time here, so between them the start time decides.
            slider->LastActiveTime = now;
            // The start time is set only when the bit was absent on the previous drifting step. If
            // one bonus began at 10 and another at 12, the second is chosen while both last.
            if ((m_lastBonuses & bit) == 0) slider->LastActiveInit = now;
        }
        const ComboSlider* current = lead(chosen);
        const ComboSlider* candidate = lead(i);
        if (!candidate) continue;
        if (!current || current->LastActiveTime < candidate->LastActiveTime ||
            (current->LastActiveTime == candidate->LastActiveTime && current->LastActiveInit < candidate->LastActiveInit))
            chosen = i;
    }

    // 2.
    for (int i = 0; i < kBonuses; ++i) {
        const ComboSlider* first = lead(i);
        if (!first) continue;
        if (active[static_cast<std::size_t>(i)]) {
            m_lastNoBonusTimeBonus = 0.0f;
            // The new label can slide in while the former one fades in the branch below, both in
            // the same frame.
            if (i == chosen && first->State() == eState::None) {
                enter(i, eState::SlidingIn);
                m_lastActiveBonusIdx = i;
            } else if (i != chosen && first->State() == eState::Active) {
                enter(i, eState::Fade);
            }
        } else if (first->State() == eState::Active) {
            // Only the label that slid in last may linger; any other inactive one fades at once.
            if (i != m_lastActiveBonusIdx) {
                enter(i, eState::Fade);
                continue;
            }
            // The shown bonus ended: its label lingers unless another one takes its place.
            if (m_lastNoBonusTimeBonus == 0.0f) m_lastNoBonusTimeBonus = now;
            if (now > m_lastNoBonusTimeBonus + LAST_NO_BONUS_TIME_DELAY * engine::Time::TimeScale()) {
                m_lastNoBonusTimeBonus = 0.0f;
                enter(i, eState::Fade);
            }
        }
    }

    // 3.
    for (auto& side : m_arComboSliders)
        for (std::optional<ComboSlider>& slider : side)
            if (slider) slider->Update();
}

void ComboController::HideCurrentCombo() {
    m_lastNoBonusTimeBonus = 0.0f;
    m_lastNoBonusTimeMult = 0.0f;
    // Clears the sliders directly instead of fading them, as a loss or a bank ends the display at
    // once.
    ForEachSlider([](ComboSlider& slider) { slider.ForceClear(); });
}

void ComboController::SyncHandChange() {
    const eHUDLayout layout = GAME_SETTINGS::HUDLayout();
    // Only the group on the side the layout leaves free is on screen.
    const engine::Vector3 leftOffset = layout == eHUDLayout::layout_right ? engine::Vector3::zero
                                                                           : engine::Vector3(-2000.0f, 0.0f, 0.0f);
    // A layout that is neither left nor right moves both groups away by 2000.
    const engine::Vector3 rightOffset = layout == eHUDLayout::layout_left ? engine::Vector3::zero
                                                                           : engine::Vector3(2000.0f, 0.0f, 0.0f);
    ForEachSlider([&](ComboSlider& slider) {
        slider.SetForcedOffset(slider.Side() == ComboSlider::eSide::Left ? leftOffset : rightOffset);
        // Back to None, so that an active bonus slides in again from the new offset.
        slider.SetState(ComboSlider::eState::None);
    });
}

void ComboController::FollowGroups() {
    const std::array<engine::GameObject*, 2> groups = {m_leftBonusMsgRoot.Get(), m_rightBonusMsgRoot.Get()};
    const std::array<engine::Vector3*, 2> places = {&m_initLeftPosition, &m_initRightPosition};
    for (std::size_t s = 0; s < 2; ++s) {
        if (!groups[s]) continue;
        const engine::Vector3 now = groups[s]->GetTransform()->Position();
        // Only the move since the last call is passed on: a group going from x = 100 to 130 shifts
        // its sliders by 30. The stored place then follows, so a second call without a move shifts
        // by 0.
        const engine::Vector3 shift = now - *places[s];
        *places[s] = now;
        // The caption before the value that is aligned after it.
        if (m_csMultiplierString[s]) m_csMultiplierString[s]->FollowPlace(shift);
        if (m_csMultiplier[s]) m_csMultiplier[s]->FollowPlace(shift);
        for (std::optional<ComboSlider>& slider : m_arComboSliders[s])
            if (slider) slider->FollowPlace(shift);
    }
}
