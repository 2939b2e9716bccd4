/*
 * Steers the player's car from the horizontal position of a finger or the mouse on an on-screen
 * wheel. Each active frame reads a target from -1 to 1, moves the smoothed value towards it, sends
 * the scaled result to the car and turns the graphic to match. Once taken, the wheel follows the
 * pointer outside its rectangle until release, when the target drops to 0 and the wheel eases
 * back. Being in use and being shown are separate states.
 */
#include "input/SteeringWheelController.h"

#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "input/TouchControlUtil.h"
#include "input/VxInput.h"
#include "race/flow/GameController.h"
#include "vehicle/driving/carController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/ToggleButton.h"

using Util = TouchControlUtil;

void SteeringWheelController::Start() {
    INSTANCE = this;
    Util::LayoutLookup layout(*GetGameObject());
    engine::GameObject* wheelRoot = layout.FindAtPath("HUD_STEERING", "object");
    engine::ToggleButton* wheel = layout.FindAtPath<engine::ToggleButton>("HUD_STEERING/STEERING", "toggle button");
    if (!layout.Report("SteeringWheelController.Start", "the wheel stays hidden and sends nothing")) {
        // m_steering stays null on this path, which keeps InitSteering and the hub handlers from
        // putting the wheel in use.
        Util::Show(wheel, false);
        return;
    }
    steeringGO = wheelRoot;
    m_steering = wheel;
    InitSteering();
    updateRect();
}

void SteeringWheelController::OnEnable() { Util::ListenToHub(this, true); }

void SteeringWheelController::OnDisable() { Util::ListenToHub(this, false); }

void SteeringWheelController::InitSteering() {
    if (!m_steering.Get()) {
        m_steeringActive = false;
        return;
    }
    m_steeringActive = GAME_SETTINGS::SteeringType() == eSteeringType::virtual_wheel && !Util::IsExcluded();
    // In use but with the hub off the touch screen, the wheel waits hidden.
    ShowWheel(m_steeringActive && Util::IsTouchscreenMode());
}

void SteeringWheelController::updateRect() {
    const engine::ToggleButton* wheel = m_steering.Get();
    const engine::GameObject* root = steeringGO.Get();
    if (!wheel || !root) return;
    // The position comes from the root object, the size from the wheel button inside it.
    m_steeringRect = Util::RectAround(*root, wheel->Width(), wheel->Height(), 1.0f, 1.0f);
}

void SteeringWheelController::Update() {
    GameController* race = Util::Race();
    if (!race || !m_steeringActive || Util::IsPaused(*race) || !Util::IsTouchscreenMode()) return;
    carController* car = Util::TakePlayer(m_playerRef, *race);

    // One step of a critically damped spring from rest (the engine's smooth damp with a zero
    // start velocity in every frame), over the frame's scaled time.
    const float target = GetSteeringVal();
    const float x = 2.0f / kSmoothTime * engine::Time::DeltaTime();
    // The factor on the gap is 1 at x = 0, so a zero time step leaves the wheel still, and it
    // shrinks towards 0 as x grows, so the value does not overshoot. From 0 to a target of 1 with
    // x = 1, 2 / 2.715 = 0.737 of the gap remains, giving 0.263.
    m_steeringVal = target + (m_steeringVal - target) * (1.0f + x) / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    if (car) car->SetHorizontal(m_steeringVal * CONST::STEERING_WHEEL_FACTOR);
    UpdateGraphics();
}

void SteeringWheelController::UpdateGraphics() {
    if (engine::GameObject* root = steeringGO.Get())
        root->GetTransform()->SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, -90.0f * m_steeringVal));
}

float SteeringWheelController::GetSteeringVal() {
    if (VxInput::IsDesktopPlatform()) {
        if (!Util::IsMouseHeld(true)) {
            m_isActive = false;
            return 0.0f;
        }
        // A press that began outside the wheel takes it once the mouse slides onto it.
        const engine::Vector2 mouse = Util::MousePoint();
        // Not cleared while the button is held, so a drag past a side edge keeps steering at full
        // lock; until the mouse reaches the wheel the value is 0.
        if (m_steeringRect.Contains(mouse)) m_isActive = true;
        return ScreenPosToSteeringVal(mouse);
    }

    m_isActive = false;
    const int count = engine::Input::TouchCount();
    for (int i = 0; i < count; ++i) {
        const engine::Touch touch = engine::Input::GetTouch(i);
        const bool down = touch.phase == engine::TouchPhase::Began || touch.phase == engine::TouchPhase::Moved ||
                          touch.phase == engine::TouchPhase::Stationary;
        // Tested before ownership, so a finger on the wheel takes it even from an owner that has
        // slid outside but comes later in the list.
        if (down && m_steeringRect.Contains(touch.position)) {
            m_isActive = true;
            m_fingerIndex = touch.fingerId;
            return ScreenPosToSteeringVal(touch.position);
        }
        if (touch.fingerId != m_fingerIndex) continue;
        if (down) {
            m_isActive = true;
            return ScreenPosToSteeringVal(touch.position);
        }
        // The owner lifted: the wheel lets go in this frame.
        m_fingerIndex = FINGER_NONE;
        // Ends the scan, so another finger later in the list can take the wheel in the next frame
        // at the earliest.
        return 0.0f;
    }
    return 0.0f;
}

float SteeringWheelController::ScreenPosToSteeringVal(const engine::Vector2& screenPos) const {
    if (!m_isActive) return 0.0f;
    // With the rectangle at x = 100 and 200 wide, a touch at 250 gives dx = 150 and (150 - 100) /
    // 100 = 0.5. The vertical position plays no part.
    const float halfWidth = m_steeringRect.width / 2.0f;
    const float dx = screenPos.x - m_steeringRect.x;
    if (dx < 0.0f) return -1.0f;
    if (dx > m_steeringRect.width) return 1.0f;
    return (dx - halfWidth) / halfWidth;
}

void SteeringWheelController::OnGamePadOpen(bool everHadActivity) {
    if (everHadActivity || !m_steeringActive || !m_steering.Get() || !Util::IsTouchscreenMode()) return;
    m_steeringActive = false;
    ShowWheel(false);
}

// The hidden test is needed because InitSteering can leave a wheel in use but hidden; returning on
// the flag alone would keep it hidden.
void SteeringWheelController::OnGamePadClose() {
    // Raised in every frame with a finger down: nothing to do for a wheel in use and shown.
    if (m_steeringActive && m_steering.Get() && !m_steering->IsHidden()) return;
    if (GAME_SETTINGS::SteeringType() != eSteeringType::virtual_wheel || !m_steering.Get() ||
        !Util::IsTouchscreenMode() || CONST::GetInputMode() != CONST::eUIInputMode::TOUCH)
        return;
    m_steeringActive = true;
    ShowWheel(true);
}

void SteeringWheelController::ShowWheel(bool shown) { Util::Show(m_steering.Get(), shown); }
