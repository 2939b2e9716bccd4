#include "input/HandbrakeController.h"

#include "input/TouchControlUtil.h"
#include "input/VxInput.h"
#include "race/flow/GameController.h"
#include "vehicle/driving/carController.h"

#include "engine/core/Time.h"
#include "engine/ui/ToggleButton.h"

#include <cmath>

using Util = TouchControlUtil;

void HandbrakeController::Start() {
    INSTANCE = this;
    Util::LayoutLookup layout(*GetGameObject());
    engine::ToggleButton* button = layout.Find<engine::ToggleButton>("EBRAKE", "toggle button");
    if (!layout.Report("HandbrakeController.Start", "the e-brake stays hidden and never engages")) return;
    m_button = button;
    // The control reads the touches itself, so the kit must not toggle the button on a tap.
    button->SetTouchEnabled(false);
    updateRect();
    Util::RemoveCollider(button->GetGameObject());
}

void HandbrakeController::updateRect() {
    const engine::ToggleButton* button = m_button.Get();
    if (!button) return;
    m_buttonRect = Util::RectAround(*Util::CenterOf(*button), button->Width(), button->Height(), 2.0f, 2.0f);
}

bool HandbrakeController::IsEbrakeHeld() const { return m_totalEbrakeTime > 5.0f * engine::Time::TimeScale(); }

void HandbrakeController::Update() {
    GameController* race = Util::Race();
    if (!race || !m_button.Get() || Util::IsPaused(*race)) return;
    carController* car = Util::TakePlayer(m_playerRef, *race);
    const float now = engine::Time::GameTime();

    // 1.
    const bool pressed = IsButtonPressed();
    m_isButtonPressed = pressed;

    // 2. Held: full strength.
    if (pressed) {
        m_isActive = true;
        m_driftAngleTime = now;
        if (car) car->SetEBrakeRemainingTimeNorm(1.0f);
        m_totalEbrakeTime += engine::Time::DeltaTime();
    } else if (m_isActive) {
        // 3. Released: full strength while sliding, else the fade on the game clock. Before
        // the race has a car there is no slide.
        m_totalEbrakeTime = 0.0f;
        const float slide = car ? car->SlideSpeed() : 0.0f;
        float strength = 1.0f;
        if (std::fabs(slide) >= HANDBRAKE_DRIFT_CUTOFF_ANGLE) {
            m_driftAngleTime = now;
        } else if (now > m_driftAngleTime + HANDBRAKE_STRAIGHT_CUTOFF_DELAY) {
            m_isActive = false;
            m_driftAngleTime = 0.0f;
            strength = 0.0f;
        } else {
            strength = 1.0f - (now - m_driftAngleTime) / HANDBRAKE_STRAIGHT_CUTOFF_DELAY;
        }
        if (car) car->SetEBrakeRemainingTimeNorm(strength);
    }

    // 4. Every frame, so the e-brake holds against anything else that wrote it.
    if (car) car->SetEBrake(m_isActive);

    // 5., 6.
    UpdateGraphics();
    if (pressed) m_brakeEverPressed = true;
}

bool HandbrakeController::IsButtonPressed() {
    if (Util::IsMouseHeld()) return m_buttonRect.Contains(Util::MousePoint());
    // While engaged (through the fade too) only the finger that engaged it counts.
    const bool touched = Util::ScanTouches(m_buttonRect, !m_isActive, !m_isActive, m_fingerIndex);
    if (VxInput::AnyActiveController()) return VxInput::GetKey(VxInput::eKey::Action1);
    return touched;
}

void HandbrakeController::UpdateGraphics() { Util::ShowPressed(m_button.Get(), m_isButtonPressed); }
