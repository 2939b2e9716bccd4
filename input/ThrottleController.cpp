/*
 * Turns touches on an upright bar and its reverse arrow into motor calls on the player car. While
 * the control is in use, Update runs the handler that SetState chose: the idle one waits for a
 * press, the other two drive the car and return to idle on release. The finger that starts a press
 * is kept in m_fingerIndex, which both press tests read. m_throttleActive gates all of this and is
 * set by InitThrottleBar and the two hub handlers.
 */
#include "input/ThrottleController.h"

#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "input/TouchControlUtil.h"
#include "input/VxInput.h"
#include "race/flow/GameController.h"
#include "vehicle/driving/carController.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ToggleButton.h"

#include <algorithm>
#include <cmath>

using Util = TouchControlUtil;

namespace {

// Index 0 is style A and index 1 is style B, here as in m_style, m_styleBars and m_styleArrows.
constexpr const char* kBarNames[2] = {"THROTTLEBAR_A", "THROTTLEBAR_B"};
constexpr const char* kArrowNames[2] = {"THROTTLE_REVERSE_ARROW_A", "THROTTLE_REVERSE_ARROW_B"};

// The bar moves in steps of one fifteenth.
constexpr float kFillSteps = 15.0f;

} // namespace

void ThrottleController::Start() {
    INSTANCE = this;
    Util::LayoutLookup layout(*GetGameObject());
    for (int style = 0; style < 2; ++style) {
        m_styleBars[style] = layout.Find<engine::ProgressBar>(kBarNames[style], "progress bar");
        m_styleArrows[style] = layout.Find<engine::ToggleButton>(kArrowNames[style], "toggle button");
    }
    if (!layout.Report("ThrottleController.Start", "the throttle stays hidden and sends nothing")) {
        // Hide what was found before the handles are cleared, as ShowStyle works through them.
        // With the handles empty, neither a later InitThrottleBar nor OnGamePadClose can put the
        // control in use.
        ShowStyle(0, false);
        ShowStyle(1, false);
        for (int style = 0; style < 2; ++style) {
            m_styleBars[style] = nullptr;
            m_styleArrows[style] = nullptr;
        }
        return;
    }
    InitThrottleBar();
    SetState(eThrottleState::None);
}

void ThrottleController::OnEnable() { Util::ListenToHub(this, true); }

void ThrottleController::OnDisable() { Util::ListenToHub(this, false); }

void ThrottleController::InitThrottleBar() {
    m_state = eThrottleState::None;
    m_throttleNorm = 0.0f;
    if (!HasBars()) {
        m_throttleActive = false;
        return;
    }
    m_throttleActive = GAME_SETTINGS::ControlType() == eControlType::throttle && !Util::IsExcluded() &&
                       Util::IsTouchscreenMode();
    // Released before the style or visibility changes, so a throttle held until now does not stay
    // on the car. On the call from Start no car has been taken yet and nothing is sent.
    if (carController* car = m_playerRef.Get()) car->UpdateMotor(0.0f, true);

    m_style = GAME_SETTINGS::ThrottleStyle() == eThrottleStyle::style_b ? 1 : 0;
    ShowStyle(1 - m_style, false);
    m_throttleBar = m_styleBars[m_style];
    m_reverseButton = m_styleArrows[m_style];
    ShowStyle(m_style, m_throttleActive);

    updateRect();
    engine::GameObject* bar = m_throttleBar->GetGameObject();
    // The bar's collider decides for both objects; presses are tested against the rectangles, so
    // neither object needs one.
    if (bar->GetComponent<engine::Collider>()) {
        Util::RemoveCollider(bar);
        Util::RemoveCollider(m_reverseButton->GetGameObject());
    }
}

void ThrottleController::updateRect() {
    const engine::ProgressBar* bar = m_throttleBar.Get();
    const engine::ToggleButton* arrow = m_reverseButton.Get();
    if (!bar || !arrow) return;
    // The bar stands upright: its sprite's height spans the rectangle's width.
    m_throttleRect =
        Util::RectAround(*Util::CenterOf(*bar), bar->Height(), bar->Width(), m_throttleWidthMult, 0.8f);
    m_throttleRectAbove = engine::Rect(m_throttleRect.x, m_throttleRect.YMax(), m_throttleRect.width, kAboveBarHeight);
    m_reverseRect = Util::RectAround(*Util::CenterOf(*arrow), arrow->Width(), arrow->Height(), 1.5f, 3.0f);
}

void ThrottleController::SetState(eThrottleState state) {
    m_state = state;
    switch (state) {
    case eThrottleState::Acceleration: m_UpdateDel = &ThrottleController::UpdateAcceleration; break;
    case eThrottleState::Reverse: m_UpdateDel = &ThrottleController::UpdateReverse; break;
    default: m_UpdateDel = &ThrottleController::UpdateNone; break;
    }
    UpdateGraphics();
}

void ThrottleController::Update() {
    GameController* race = Util::Race();
    // A skipped frame sends nothing and leaves state, finger and throttle as they are, so after a
    // pause the same handler goes on.
    if (!race || !m_throttleActive || Util::IsPaused(*race) || !Util::IsTouchscreenMode()) return;
    Util::TakePlayer(m_playerRef, *race);
    (this->*m_UpdateDel)();
    // Redraw only on a change of the value.
    if (m_throttleNorm != m_lastThrottleNorm) UpdateGraphics();
    m_lastThrottleNorm = m_throttleNorm;
}

void ThrottleController::UpdateNone() {
    // The arrow is tested first, so it wins when it and the bar are touched in the same frame.
    if (IsReversePressed()) {
        SetState(eThrottleState::Reverse);
        return;
    }
    // The first frame only takes the bar; the throttle read now is sent in the next one.
    m_throttleNorm = std::clamp(GetThrottleNorm(), 0.0f, 1.0f);
    if (m_throttleNorm > 0.0f) SetState(eThrottleState::Acceleration);
}

void ThrottleController::UpdateAcceleration() {
    carController* car = m_playerRef.Get();
    // Sends the value read in the previous frame: 0.5 goes out as 0.7, and from 0.8 up the sum is
    // held at 1.
    if (car) car->UpdateMotor(std::min(m_throttleNorm + m_throttleMinVal, 1.0f), false);
    m_throttleNorm = GetThrottleNorm();
    // Zero means the owning finger has lifted or left both areas. The owner is dropped so that a
    // new finger can claim the bar from the None state.
    if (m_throttleNorm != 0.0f) return;
    m_fingerIndex = FINGER_NONE;
    if (car) car->UpdateMotor(0.0f, true);
    SetState(eThrottleState::None);
}

void ThrottleController::UpdateReverse() {
    carController* car = m_playerRef.Get();
    if (car) car->UpdateReverseMotor(carBase::REVERSE_SPEED, false);
    if (IsReversePressed()) return;
    m_fingerIndex = FINGER_NONE;
    if (car) car->UpdateReverseMotor(0.0f, true);
    SetState(eThrottleState::None);
}

void ThrottleController::UpdateGraphics() {
    Util::ShowPressed(m_reverseButton.Get(), m_state == eThrottleState::Reverse);
    engine::ProgressBar* bar = m_throttleBar.Get();
    if (!bar) return;
    float fill = 0.0f;
    if (m_throttleNorm > 0.0f) {
        // Everything above 0.8 shows full, as the motor value is full from there on.
        const float q = m_throttleNorm > 0.8f ? kFillSteps : m_throttleNorm * kFillSteps;
        // At 0.5, q is 7.5: style A shows 8/15 = 0.53 and style B 7/15 x 0.84 + 0.18 = 0.57. The
        // lightest touch still shows 1/15 in A and 0.18 in B.
        fill = m_style == 0 ? std::trunc(q + 1.0f) / kFillSteps : std::trunc(q) / kFillSteps * 0.84f + 0.18f;
    }
    bar->SetValue(fill);
}

bool ThrottleController::IsReversePressed() {
    // In the None state any finger counts and claims the arrow; in Reverse only the owner counts,
    // so a second finger on the arrow cannot prolong the press.
    return Util::IsRectPressed(m_reverseRect, m_state != eThrottleState::Reverse, m_state == eThrottleState::None,
                               m_fingerIndex);
}

float ThrottleController::GetThrottleNorm() {
    const int count = engine::Input::TouchCount();
    for (int i = 0; i < count; ++i) {
        const engine::Touch touch = engine::Input::GetTouch(i);
        const float value = ScreenPosToThrottleNorm(touch.position);
        if (value == 0.0f) continue;
        switch (m_state) {
        case eThrottleState::None: m_fingerIndex = touch.fingerId; return value;
        case eThrottleState::Acceleration:
            // Another finger on the bar counts as nothing while the owner holds it.
            if (touch.fingerId == m_fingerIndex) return value;
            break;
        default: return value;
        }
    }
    return 0.0f;
}

float ThrottleController::ScreenPosToThrottleNorm(const engine::Vector2& screenPos) const {
    // With the rectangle's bottom at y 100 and a height of 240, a touch at y 220 reads 120 / 240 =
    // 0.5.
    if (m_throttleRect.Contains(screenPos)) return std::fabs(screenPos.y - m_throttleRect.y) / m_throttleRect.height;
    return m_throttleRectAbove.Contains(screenPos) ? 1.0f : 0.0f;
}

void ThrottleController::OnGamePadOpen(bool everHadActivity) {
    if (everHadActivity || !m_throttleActive || !m_throttleBar.Get() || !Util::IsTouchscreenMode()) return;
    if (carController* car = m_playerRef.Get()) car->UpdateMotor(0.0f, true);
    m_throttleActive = false;
    ShowStyle(m_style, false);
}

void ThrottleController::OnGamePadClose() {
    // Raised in every frame with a finger down: a throttle in use is shown already.
    if (m_throttleActive) return;
    if (GAME_SETTINGS::ControlType() != eControlType::throttle || !m_throttleBar.Get() ||
        !Util::IsTouchscreenMode() || CONST::GetInputMode() != CONST::eUIInputMode::TOUCH)
        return;
    m_throttleActive = true;
    ShowStyle(m_style, true);
}

bool ThrottleController::HasBars() const {
    return m_styleBars[0].Get() && m_styleBars[1].Get() && m_styleArrows[0].Get() && m_styleArrows[1].Get();
}

void ThrottleController::ShowStyle(int style, bool shown) {
    Util::Show(m_styleBars[style].Get(), shown);
    Util::Show(m_styleArrows[style].Get(), shown);
}
