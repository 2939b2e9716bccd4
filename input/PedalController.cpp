/*
 * Turns presses on two on-screen pedals into motor commands for the player's car through a small
 * state machine. Each active frame refreshes the player reference, runs the handler of the current
 * state, then redraws the pedals from the state the handler left. Both pedals share one finger
 * index, and one handler runs per frame, so gas and reverse are not sent together. Setup and the
 * hub's controller events switch the whole control on or off.
 */
#include "input/PedalController.h"

#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "input/TouchControlUtil.h"
#include "input/VxInput.h"
#include "race/flow/GameController.h"
#include "vehicle/driving/carController.h"

#include "engine/ui/ToggleButton.h"

using Util = TouchControlUtil;

void PedalController::Start() {
    INSTANCE = this;
    SetState(ePedalState::None);
    Util::LayoutLookup layout(*GetGameObject());
    engine::ToggleButton* gas = layout.Find<engine::ToggleButton>("GASPEDAL", "toggle button");
    engine::ToggleButton* reverse = layout.Find<engine::ToggleButton>("GASPEDAL_REVERSE_ARROW", "toggle button");
    if (!layout.Report("PedalController.Start", "the pedals stay hidden and send nothing")) {
        // Without both pedals the control is never in use; the one that exists stays hidden.
        Util::Show(gas, false);
        Util::Show(reverse, false);
        return;
    }
    m_gasPedal = gas;
    m_reversePedal = reverse;
    // The pedals read the touches themselves, so the kit must not toggle them on a tap.
    gas->SetTouchEnabled(false);
    reverse->SetTouchEnabled(false);
    // Needs both handles stored above, since HasPedals reads them; without them the pedals would
    // count as absent.
    InitPedal();
    updateRect();
}

void PedalController::OnEnable() { Util::ListenToHub(this, true); }

void PedalController::OnDisable() { Util::ListenToHub(this, false); }

void PedalController::InitPedal() {
    m_state = ePedalState::None;
    m_pedalActive = HasPedals() && GAME_SETTINGS::ControlType() == eControlType::pedal && !Util::IsExcluded() &&
                    Util::IsTouchscreenMode();
    ShowPedals(m_pedalActive);
}

void PedalController::updateRect() {
    engine::ToggleButton* gas = m_gasPedal.Get();
    engine::ToggleButton* reverse = m_reversePedal.Get();
    // With either pedal gone, both rectangles keep their last values.
    if (!gas || !reverse) return;
    m_gasRect = Util::RectAround(*Util::CenterOf(*gas), gas->Width(), gas->Height(), 1.3f, 2.0f);
    m_reverseRect = Util::RectAround(*Util::CenterOf(*reverse), reverse->Width(), reverse->Height(), 1.3f, 2.0f);
}

void PedalController::Update() {
    GameController* race = Util::Race();
    if (!race || !m_pedalActive || Util::IsPaused(*race) || !Util::IsTouchscreenMode()) return;
    // Must come before the handler, which reads the car from m_playerRef.
    Util::TakePlayer(m_playerRef, *race);
    (this->*m_UpdateDel)();
    UpdateGraphics();
}

// m_state drives the finger rules and the graphics, m_UpdateDel the work of the frame, so a press
// or release changes both here to keep them in step.
void PedalController::SetState(ePedalState state) {
    m_state = state;
    switch (state) {
    case ePedalState::Accel: m_UpdateDel = &PedalController::UpdateAccel; break;
    case ePedalState::Reverse: m_UpdateDel = &PedalController::UpdateReverse; break;
    default: m_UpdateDel = &PedalController::UpdateNone; break;
    }
}

// Gas is tested first and wins when both are pressed; the reverse pedal is then not scanned, so it
// cannot change the shared finger index.
void PedalController::UpdateNone() {
    // The first frame of a press only takes the pedal; the command follows in the next one.
    if (IsGasPressed()) {
        SetState(ePedalState::Accel);
    } else if (IsReversePressed()) {
        SetState(ePedalState::Reverse);
    }
}

// Changing from gas to reverse takes three frames: the release here, the take in UpdateNone, the
// first reverse command in UpdateReverse. The state advances without a car too.
void PedalController::UpdateAccel() {
    carController* car = m_playerRef.Get();
    if (IsGasPressed()) {
        if (car) car->UpdateMotor(1.0f, false);
        return;
    }
    if (car) car->UpdateMotor(0.0f, true);
    SetState(ePedalState::None);
}

void PedalController::UpdateReverse() {
    carController* car = m_playerRef.Get();
    if (IsReversePressed()) {
        if (car) car->UpdateReverseMotor(carBase::REVERSE_SPEED, false);
        return;
    }
    if (car) car->UpdateReverseMotor(0.0f, true);
    SetState(ePedalState::None);
}

void PedalController::UpdateGraphics() {
    Util::ShowPressed(m_gasPedal.Get(), m_state == ePedalState::Accel);
    Util::ShowPressed(m_reversePedal.Get(), m_state == ePedalState::Reverse);
}

bool PedalController::IsGasPressed() {
    // In None both flags are true, so a new finger can take the pedal; in Accel both are false,
    // and only the finger already stored counts.
    return Util::IsRectPressed(m_gasRect, m_state != ePedalState::Accel, m_state == ePedalState::None, m_fingerIndex);
}

bool PedalController::IsReversePressed() {
    return Util::IsRectPressed(m_reverseRect, m_state != ePedalState::Reverse, m_state == ePedalState::None,
                               m_fingerIndex);
}

void PedalController::OnGamePadOpen(bool everHadActivity) {
    if (everHadActivity || !m_pedalActive || !HasPedals() || !Util::IsTouchscreenMode()) return;
    // Update runs no handler once m_pedalActive is false, so the release UpdateAccel would send
    // has to go out here.
    if (carController* car = m_playerRef.Get()) car->UpdateMotor(0.0f, true);
    m_pedalActive = false;
    ShowPedals(false);
}

void PedalController::OnGamePadClose() {
    // Raised in every frame with a finger down: pedals in use are shown already.
    if (m_pedalActive) return;
    if (GAME_SETTINGS::ControlType() != eControlType::pedal || !HasPedals() || !Util::IsTouchscreenMode() ||
        CONST::GetInputMode() != CONST::eUIInputMode::TOUCH)
        return;
    m_pedalActive = true;
    ShowPedals(true);
}

bool PedalController::HasPedals() const { return m_gasPedal.Get() && m_reversePedal.Get(); }

void PedalController::ShowPedals(bool shown) {
    Util::Show(m_gasPedal.Get(), shown);
    Util::Show(m_reversePedal.Get(), shown);
}
