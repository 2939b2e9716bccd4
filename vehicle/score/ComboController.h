#pragma once
// The race's drift combo scorer, held by the race display. Every running physics step the
// player car hands it its slide; it grows the pending drift sum by the distance driven times
// a multiplier of three bonuses (style, speed, zone), chains slides into a combo and banks
// the sum into the race total once the car has stopped sliding long enough. Collisions,
// leaving the track, driving the wrong way and the end of the race drop or bank the sum.
//
// Times are game-clock seconds (0 means unset); every duration below is a real-time duration,
// multiplied by the current time scale before it is compared with the game clock, and drift
// lengths are divided by it. Main thread only.
//
// A component on the display's object, but not a MonoBehaviour: the engine would call a
// behaviour's Update once a frame, and scoring runs only in the car's physics step.

#include "vehicle/display/ComboSlider.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {
struct Culture;
class SpriteText;
} // namespace engine

class carController;
enum class UISound : int;

class ComboController : public engine::Component {
    ENGINE_CLASS(ComboController, engine::Component)
public:
    enum class eComboState : int { None = 0, Drift = 1, DriftCombo = 2, qty = 3 };
    /// Index of a bonus.
    enum class eBonusType : int { Speed = 0, Style = 1, Zone = 2, qty = 3 };
    /// Bit of a bonus in m_currentBonuses and m_lastBonuses.
    enum class eBonusTypeBit : int { Speed = 1, Style = 2, Zone = 4 };

    // ---- Constants ----
    /// The car drifts while its slide speed is strictly above this.
    static constexpr float DRIFT_CUTOFF = 9.0f;
    /// Base points per metre driven while drifting.
    static constexpr float POINTS_PER_DISTANCE = 22.0f;
    /// Display speeds (twice the car's speed) where the speed bonus points start and peak.
    static constexpr float SPEED_BONUS_MINSPEED = 60.0f;
    static constexpr float SPEED_BONUS_MAXSPEED = 90.0f;
    /// Speed bonus points at SPEED_BONUS_MINSPEED and from SPEED_BONUS_MAXSPEED on.
    static constexpr float SPEED_BONUS_MINBONUS = 0.0f;
    static constexpr float SPEED_BONUS_MAXBONUS = 12.0f;
    /// The style bonus needs an angle to the track above this, degrees.
    static constexpr int ANGLE_MIN = 17;
    /// Degrees per style step; most style steps; each adds 1/8 to the applied multiplier.
    static constexpr int ANGLE_DIVIDER = 15;
    static constexpr int ANGLE_MAX_MULT = 5;
    static constexpr float ANGLE_MULT_DIVIDER = 8.0f;
    /// The speed bonus needs a display speed strictly above this.
    static constexpr float SPEED_MIN = 65.0f;
    /// Display speed per speed step; most speed steps; each adds 1/4.
    static constexpr float SPEED_DIVIDER = 5.0f;
    static constexpr int SPEED_MAX_MULT = 10;
    static constexpr float SPEED_MULT_DIVIDER = 4.0f;
    /// Real seconds in a bonus zone per zone step; most zone steps; each adds 1/8.
    static constexpr float ZONE_TIME_PER_MULT = 0.5f;
    static constexpr int ZONE_MAX_MULT = 4;
    static constexpr float ZONE_MULT_DIVIDER = 8.0f;
    /// A pending sum is shown and banked (and counts as big for losses) only above this.
    static constexpr float MIN_COMBO_POINT = 200.0f;
    /// Real seconds without drifting after which a shown sum is banked.
    static constexpr float MAX_NO_DRIFT_TIME = 0.9f;
    /// Caps of the pending sum and of the banked race total.
    static constexpr float MAX_DRIFT_POINTS = 9'999'999.0f;
    static constexpr std::int64_t MAX_TOTAL_POINTS = 99'999'999'999;
    /// Real seconds a multiplier or bonus label stays after its bonus ended.
    static constexpr float LAST_NO_BONUS_TIME_DELAY = 1.0f;

    /// Display objects of the bonus labels and their text keys, by eBonusType.
    static constexpr std::array<const char*, 3> c_arBonusTextNames = {"HUD_SPEEDBONUS", "HUD_STYLEBONUS",
                                                                      "HUD_ZONEBONUS"};
    static constexpr std::array<const char*, 3> c_arBonusKeyNames = {"SpeedBonus", "AngleBonus", "ZoneBonus"};

    /// Raised with the new banked race total after every bank.
    static inline engine::Event<std::int64_t> onPointUpdate;
    /// Unbinds every handler of onPointUpdate and forgets the widest label (tests).
    static void ResetForTesting() {
        onPointUpdate.Clear();
        ComboSlider::ResetForTesting();
    }

    ComboController();
    static void Describe(engine::ClassBuilder<ComboController>& c);

    // ---- Set-up ----
    /// Finds the display's objects among the descendants of `templateRoot` (the root itself
    /// included): the label groups "LEFT_TEXT_GROUP" and "RIGHT_TEXT_GROUP", each with the
    /// bonus labels "HUD_SPEEDBONUS", "HUD_STYLEBONUS", "HUD_ZONEBONUS", the multiplier value
    /// "TEXT_MULTIPLIER" and its caption "TEXT_MULTIPLIERTEXT" (InitComboSliders); then
    /// SyncHandChange; then "HUD_MESSAGESDRIFT", "HUD_MESSAGESRED", "TEXT_CURRENT_SCORE",
    /// "TEXT_CURRENT_SCORE_PTS" and "TEXT_TOTAL_SCORE" (text labels) and the tire-mark icon
    /// "HUD_DRIFT_COMBO". The total reads "0"; the others and the icon start hidden. A missing
    /// object (or one without its text label) is one logged error naming it; the scorer runs
    /// without that label.
    void InitUIElements(engine::GameObject* templateRoot);
    /// The bonus labels, multiplier value and caption below `group` for `side`: texts set,
    /// sliders built in state None (the value's slider cannot slide).
    void InitComboSliders(engine::GameObject* group, ComboSlider::eSide side);
    /// The car being scored; none until the display hands it over. Setting it also reads the
    /// texts of the current language and moves the position memory to the car.
    carController* Car() const;
    void SetCar(carController* car);
    /// The language changed: the texts (and the bonus and multiplier captions) are read again
    /// ("ChangedLanguage" by name).
    void ChangedLanguage(int languageCode);

    // ---- Race steps ----
    /// One scoring step; the player car calls it each physics step of a running race, after it
    /// stored its slide direction and made its slide speed non-negative. Nothing happens at
    /// time scale 0, without a car or while locked.
    void Update();
    /// Each physics step after the finish: advances only the labels.
    void UpdateEnd();

    // ---- Car and race events ----
    /// A collision contact (first contact and every step while touching): drops the pending
    /// sum, with a 2 s penalty and "points_lost" above 200 points, else 0.5 s.
    void OnCollision();
    /// Wrong way on or off (ignored on the parking track): scoring stops while it is on.
    void OnWrongWay(bool isActive);
    /// Every scoring step while the car is off the track: drops the sum, 2 s penalty.
    void OnOffTrack();
    /// The car entered an off-track area: the loss sound when the sum is above 200.
    void OnOffTrackStart();
    /// The race clock ran out: the pending sum is dropped.
    void OnTimeUp();
    /// The race ended otherwise: the pending sum is banked.
    void OnGameFinished();
    /// Banks the pending sum into the total (the drift ends now when `isGameFinish`, else at
    /// m_driftStopTime) and raises onPointUpdate.
    void CalcBonuses(bool isGameFinish);
    /// Tells the car the banked amount and shows the total.
    void OnDriftPoints();
    /// Zeroes the whole race (tutorial restarts).
    void ClearRecord();
    /// Stop and resume scoring (tutorial).
    void LockIt() { m_comboLocked = true; }
    void UnlockIt() { m_comboLocked = false; }

    // ---- Totals ----
    std::int64_t TotalPoints() const { return m_totalPoints; }
    /// Caps at MAX_TOTAL_POINTS (a replay restores a recorded total).
    void SetTotalPoints(std::int64_t value);
    std::int64_t BestCombo() const { return m_bestCombo; }
    /// Real seconds.
    float LongestDrift() const { return m_longestDrift; }
    float TotalDrift() const { return m_totalDrift; }
    /// The drift message label (the display writes its count-down there) and the tire-mark
    /// icon; none without a display template.
    engine::SpriteText* TxtDrift() const;
    engine::GameObject* ImgTireMark() const { return m_imgTireMark.Get(); }

    // ---- Queries ----
    bool IsDrifting() const { return m_currentMult > 0; }
    bool HasCompletedZone() const { return m_hasDoneZone; }
    bool HasCompletedStyle() const { return m_hasDoneStyle; }
    bool HasCompletedSpeed() const { return m_hasDoneSpeed; }
    bool IsBonusActive(eBonusType bonus) const { return (m_currentBonuses & BitOf(bonus)) != 0; }
    bool WasBonusActive(eBonusType bonus) const { return (m_lastBonuses & BitOf(bonus)) != 0; }
    bool HasActiveBonus() const { return m_currentBonuses != 0; }
    void SetBonusActive(eBonusType bonus, bool active);
    /// The combo reset: the pending sum, its bonuses and times go; the zone time, the
    /// penalty, the totals and the has-done flags stay.
    void Reset();
    void ForceUpdateMultiplierPosition() {}

    // ---- Labels ----
    /// Shows the drift message and, once per refresh period or when `isForced`, the sum.
    void ShowCurrentCombo(bool isForced);
    /// Hides the tire-mark icon, the drift message and the sum with its caption.
    void HideCurrentScore();
    /// Hides the penalty message and ends the penalty.
    void HidePenalty();
    /// The four multiplier sliders: "X" and the shown multiplier slide in while a bonus runs,
    /// and fade 1 s (real) after the last bonus ended. Once per scoring step.
    void UpdateMultiplicators();
    /// The six bonus sliders: the most recently started active bonus is shown, the label of a
    /// bonus that ended stays 1 s (real) unless another one takes its place. Once per scoring
    /// step, after UpdateMultiplicators.
    void UpdateComboSliders();
    /// Forgets the no-bonus times and force-clears all ten sliders.
    void HideCurrentCombo();
    /// Parks the labels of the side the hand layout (GAME_SETTINGS::HUDLayout) does not use
    /// 2000 units off screen and puts all ten sliders in None. At set-up and after every
    /// change of the layout.
    void SyncHandChange();
    /// The display moved its label groups (for a new view width): the sliders of each side
    /// move their places by their group's move since the set-up or the last call, so that no
    /// label slides back to where its group was.
    void FollowGroups();

    /// Speed bonus points at display speed `displaySpeed`: 0 below 60, rising linearly to 12
    /// at 90 and above.
    static float GetSpeedBonus(float displaySpeed);

    // ---- Fields ----
    eComboState m_comboState = eComboState::None;
    float m_lastComboRefreshTime = 0.0f;
    /// Real seconds between writes of the pending sum, by device class.
    float m_comboRefreshTime = 0.0f;
    int m_lastMultiplicator = 0;
    int m_lastActiveBonusIdx = 0;
    float m_lastNoBonusTimeBonus = 0.0f;
    float m_lastNoBonusTimeMult = 0.0f;
    /// Game time until which scoring is suspended; 0 = no penalty.
    float m_penaltyTimer = 0.0f;
    engine::Handle<engine::GameObject> m_imgTireMark;
    engine::Handle<engine::SpriteText> m_txtDrift;
    engine::Handle<engine::SpriteText> m_txtPenalty;
    engine::Handle<engine::SpriteText> m_txtCurrentScore;
    engine::Handle<engine::SpriteText> m_txtCurrentScoreText;
    engine::Handle<engine::SpriteText> m_txtTotalScore;
    /// Multiplier value and caption, and bonus labels by eBonusType, by side (ComboSlider::eSide).
    std::array<engine::Handle<engine::SpriteText>, 2> m_txtMultiplier;
    std::array<engine::Handle<engine::SpriteText>, 2> m_txtMultiplierString;
    std::array<std::array<engine::Handle<engine::SpriteText>, 3>, 2> m_arBonusTexts;
    /// Their sliders; none where the display lacks the label.
    std::array<std::optional<ComboSlider>, 2> m_csMultiplier;
    std::array<std::optional<ComboSlider>, 2> m_csMultiplierString;
    std::array<std::array<std::optional<ComboSlider>, 3>, 2> m_arComboSliders;
    /// Banked race total.
    std::int64_t m_totalPoints = 0;
    engine::Handle<carController> m_car;
    /// The car's world position at the end of the previous scoring step, or where it was when
    /// it was handed over or the record was cleared.
    engine::Vector3 m_lastPostion;
    /// eBonusTypeBit sets of the current and the previous drifting step.
    int m_currentBonuses = 0;
    int m_lastBonuses = 0;
    /// Shown multiplier 1 + style + speed + zone steps, and the applied one
    /// 1 + style/8 + speed/4 + zone/8; both 0 when not drifting.
    int m_currentMult = 0;
    float m_realCurrentMult = 0.0f;
    /// Pending drift sum.
    float m_currentComboSum = 0.0f;
    float m_driftStartTime = 0.0f;
    /// When the car stopped drifting with a shown sum; 0 while drifting.
    float m_driftStopTime = 0.0f;
    float m_zoneStartTime = 0.0f;
    /// Slide direction (-1 or +1) last seen in this combo; 0 = none yet.
    float m_lastSlideSign = 0.0f;
    /// The slide direction changed during this combo.
    bool m_isDriftCombo = false;
    bool m_isWrongWay = false;
    /// Best banked combo of the race, points.
    std::int64_t m_bestCombo = 0;
    /// Longest banked drift and total length of banked drifts, real seconds.
    float m_longestDrift = 0.0f;
    float m_totalDrift = 0.0f;
    /// The label groups and their world positions at set-up, or at the last FollowGroups.
    engine::Vector3 m_initLeftPosition;
    engine::Vector3 m_initRightPosition;
    engine::Handle<engine::GameObject> m_leftBonusMsgRoot;
    engine::Handle<engine::GameObject> m_rightBonusMsgRoot;
    /// Never set; kept for the tutorial's reads.
    bool m_hasDoneDrift = false;
    /// A banked combo of this race used that bonus.
    bool m_hasDoneZone = false;
    bool m_hasDoneStyle = false;
    bool m_hasDoneSpeed = false;
    /// The pending combo used that bonus.
    bool m_isDoingZone = false;
    bool m_isDoingStyle = false;
    bool m_isDoingSpeed = false;
    /// Scoring switched off by LockIt.
    bool m_comboLocked = false;

private:
    static constexpr int BitOf(eBonusType bonus) { return 1 << static_cast<int>(bonus); }
    /// The slider whose state stands for the pair (the left one, else the right one); none
    /// when the display has neither label.
    static ComboSlider* Lead(std::array<std::optional<ComboSlider>, 2>& pair);
    /// Every slider there is: the four multiplier ones, then the six bonus ones.
    template <class F> void ForEachSlider(F&& f);
    /// Enters `state` on both sliders of a pair (those there are).
    static void EnterBoth(std::array<std::optional<ComboSlider>, 2>& pair, ComboSlider::eState state);
    /// The bonus and multiplier captions of the current language.
    void WriteCaptions();

    // The bonuses of a drifting step of `car` at game time `now`: each adds its steps to both
    // multipliers and sets or clears its bit.
    void UpdateStyle(const carController& car);
    void UpdateSpeed(const carController& car);
    void UpdateZone(const carController& car, float now, float timeScale);

    /// The texts of the current language, read once per language so that no race step looks
    /// a key up.
    struct Texts {
        std::string currentDrift, currentCombo, timeUp, gameFinished, offTrack, pointsLost, wrongWay;
        std::array<std::string, 3> bonus;
        std::string multiplier;
    };
    void LoadTexts();
    const Texts& CurrentTexts();
    /// The drift message shows `text`, or the penalty message does.
    void ShowDriftMessage(const std::string& text);
    void ShowPenaltyMessage(const std::string& text);
    /// Hides the drift message and the tire-mark icon.
    void HideDriftMessage();
    /// The combo reset with the sum, the sliding labels and the penalty off the display.
    void ClearCombo();
    /// Writes `value` with the current culture's digit grouping into `label`.
    void WritePoints(engine::SpriteText* label, std::int64_t value);
    void PlayUISound(UISound id) const;

    Texts m_texts;
    bool m_hasTexts = false;
    /// The current language's culture; the invariant one until the texts are read.
    const engine::Culture* m_culture = nullptr;
    /// Reused for every number written into a label.
    std::string m_numberText;
    /// Reused for the multiplier text.
    std::string m_multiplierText;
};
