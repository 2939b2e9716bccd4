/*
 * Runs the replay director as a state machine over m_replayType. Start fills the view handles and
 * enters the closest view, LateUpdate decides when to leave the current view, RandomReplayCamType
 * decides which chase style follows, and UpdateDelegates switches the views. UpdateDelegates does
 * not store the type itself, so a caller writes m_replayType along with the call to keep the field
 * and the active view in step. The near check and the random switch each have their own time
 * field, both on the game clock.
 */
#include "race/camera/ReplayCameraController.h"

#include "race/camera/CameraClosest.h"
#include "race/camera/CameraFollow.h"
#include "race/camera/CameraLookBack.h"
#include "race/camera/CameraMyspace.h"
#include "race/camera/CameraNode.h"
#include "race/flow/GameController.h"
#include "vehicle/driving/carController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

#include <string>

namespace {
// Bounds the random draw and wraps it, which works only while the chase styles are numbered from 0
// without gaps and qty directly follows them.
constexpr int kChaseTypes = static_cast<int>(eReplayCamType::qty);
} // namespace

void ReplayCameraController::Describe(engine::ClassBuilder<ReplayCameraController>& c) {
    c.Field("m_player", &ReplayCameraController::m_player);
    c.Field("m_replayType", &ReplayCameraController::m_replayType);
    c.Field("m_camFollow", &ReplayCameraController::m_camFollow);
    c.Field("m_camClosest", &ReplayCameraController::m_camClosest);
    c.Field("m_camNode", &ReplayCameraController::m_camNode);
    c.Field("m_camMyspace", &ReplayCameraController::m_camMyspace);
    c.Field("m_camLookBack", &ReplayCameraController::m_camLookBack);
    c.Field("m_brokenReplayCam", &ReplayCameraController::m_brokenReplayCam);
    c.Field("m_nextSwitchTime", &ReplayCameraController::m_nextSwitchTime);
    c.Field("m_closestCameraCheckTime", &ReplayCameraController::m_closestCameraCheckTime);
}

void ReplayCameraController::Start() {
    const GameController* race = GameController::GetInstance();
    carController* player = race ? race->GetPlayer() : nullptr;
    if (!player) {
        engine::Log::Warning("ReplayCameraController.Start: the race has no player car; no replay views are made and "
                             "the view stays with the chase camera.",
                             this);
        // m_camClosest stays empty on this path, which is what makes LateUpdate return at once
        // from then on.
        return;
    }
    m_player = player;
    engine::GameObject* car = player->GetGameObject();
    m_camClosest = car->AddComponent<CameraClosest>();
    m_camNode = car->AddComponent<CameraNode>();
    m_camMyspace = car->AddComponent<CameraMyspace>();
    m_camLookBack = car->AddComponent<CameraLookBack>();
    // The chase camera is looked up, not added. Its handle may stay empty, so UpdateDelegates and
    // IsHoodMode both test it before use.
    const engine::GameObject* view = engine::GameObject::Find(CameraBase::kMainCameraName);
    m_camFollow = view ? view->GetComponent<CameraFollow>() : nullptr;
    if (!m_camFollow.Get())
        engine::Log::Warning("ReplayCameraController.Start: the main view has no chase camera; the Follow view leaves "
                             "the view where the last replay view put it.",
                             this);
    // Has to follow the handle assignments, because UpdateDelegates reads the views from them.
    m_replayType = eReplayCamType::ClosestToTarget;
    UpdateDelegates(m_replayType);
}

// The director step, after every frame:
// 1. the closest view with the car almost below it: that track camera is marked abandoned
//    and a chase style is drawn;
// 2. once a game second, the near check: the closest view without a track camera within 100
//    metres draws a chase style; a chase style with one (not the abandoned one) switches to
//    the closest view; otherwise an overhead view whose zone has ended draws again;
// 3. a chase style whose time is up draws the next one.
void ReplayCameraController::LateUpdate() {
    CameraClosest* closest = m_camClosest.Get();
    // Until its start the closest view knows no track camera (and the car has none).
    if (!closest || !closest->HasStarted()) return;
    const float now = engine::Time::GameTime();

    if (m_replayType == eReplayCamType::ClosestToTarget && closest->IsCarTooClose()) {
        // Remembered because the near check below may run in this same frame and would otherwise
        // go straight back to the camera just left. It stays barred until another camera is
        // abandoned.
        m_brokenReplayCam = closest->GetClosestReplayCamera();
        RandomReplayCamType();
    }

    if (now > m_closestCameraCheckTime + REPLAY_CLOSEST_DELTA) {
        m_closestCameraCheckTime = now;
        float distance = CameraClosest::kNoCameraDistance;
        const ReplayCamera* nearest = closest->GetClosestReplayCamera(distance);
        // Both comparisons with kNearCameraDistance are strict: at exactly 100 metres the closest
        // view stays, and a chase style is not replaced by it either.
        if (m_replayType == eReplayCamType::ClosestToTarget) {
            if (distance > kNearCameraDistance) RandomReplayCamType();
        } else if (distance < kNearCameraDistance && nearest != m_brokenReplayCam.Get()) {
            m_lastReplayType = m_replayType;
            // m_nextSwitchTime is left as it is: the last step ignores it in the closest view, and
            // the draw that leaves that view sets it anew.
            m_replayType = eReplayCamType::ClosestToTarget;
            UpdateDelegates(m_replayType);
        } else if (m_replayType == eReplayCamType::MySpace && !CanMyspaceBeActive()) {
            RandomReplayCamType();
        }
    }

    if (now >= m_nextSwitchTime && m_replayType != eReplayCamType::ClosestToTarget) {
        // Restarts the near check's wait, so the style drawn here gets more than one game second
        // before a track camera can replace it.
        m_closestCameraCheckTime = now;
        RandomReplayCamType();
    }
}

void ReplayCameraController::UpdateDelegates(eReplayCamType replayType) {
    // The indices in the switch below depend on this order. Node, MySpace and LookBack sit at
    // their enum values, while slot 0 holds the closest view, whose enum value is 5.
    CameraBase* views[] = {m_camClosest.Get(), m_camNode.Get(), m_camMyspace.Get(), m_camLookBack.Get()};
    CameraBase* chosen = nullptr;
    switch (replayType) {
    case eReplayCamType::Follow: break;
    case eReplayCamType::Node: chosen = views[1]; break;
    case eReplayCamType::MySpace: chosen = views[2]; break;
    case eReplayCamType::LookBack: chosen = views[3]; break;
    case eReplayCamType::ClosestToTarget: chosen = views[0]; break;
    default:
        engine::Log::Warning("ReplayCameraController.UpdateDelegates: camera type " +
                                 std::to_string(static_cast<int>(replayType)) +
                                 " is not one of 0..3 or 5; the views stay as they are.",
                             this);
        return;
    }
    // The others go first: the chase camera's deactivation snaps it to a new mode, which
    // must not touch the view after the chosen one has taken it.
    CameraFollow* follow = m_camFollow.Get();
    if (follow && replayType != eReplayCamType::Follow) follow->SetIsActive(false);
    // For Follow, chosen is still null, so this loop turns off all four added views.
    for (CameraBase* view : views)
        if (view && view != chosen) view->SetIsActive(false);
    if (replayType == eReplayCamType::Follow) {
        if (follow) follow->SetIsActive(true);
    } else if (chosen) {
        chosen->SetIsActive(true);
    }
}

// Draws a style, replaces a repeat or an unavailable overhead view, then applies the rules of the
// style being left. The order matters, since each step works on the result of the one before.
void ReplayCameraController::RandomReplayCamType() {
    const eReplayCamType current = m_replayType;
    int a = engine::Random::Range(0, kChaseTypes);
    // A repeat moves on to the next style: LookBack drawn during LookBack gives (3 + 1) % 4 = 0,
    // Follow. From ClosestToTarget (5) no draw can match.
    if (a == static_cast<int>(current)) a = (static_cast<int>(current) + 1) % kChaseTypes;
    auto next = static_cast<eReplayCamType>(a);
    // The LookBack put in here still passes through the rules below: when leaving Node outside
    // Hood mode it ends as Follow. When leaving LookBack it stays, so that view can run twice in a
    // row.
    if (next == eReplayCamType::MySpace && !CanMyspaceBeActive()) next = eReplayCamType::LookBack;

    switch (current) {
    case eReplayCamType::Follow:
        if (next == eReplayCamType::Node && IsHoodMode())
            next = CanMyspaceBeActive() ? eReplayCamType::MySpace : eReplayCamType::LookBack;
        break;
    case eReplayCamType::LookBack:
        // Together with the repeat rule, draws 0, 1 and 3 all lead from LookBack to Follow; only
        // draw 2 can give the overhead view.
        if (next == eReplayCamType::Node) next = eReplayCamType::Follow;
        break;
    case eReplayCamType::Node:
        // Which of the two was drawn no longer matters here; the chase camera's mode alone decides
        // between them.
        if (next == eReplayCamType::LookBack || next == eReplayCamType::Follow)
            next = IsHoodMode() ? eReplayCamType::LookBack : eReplayCamType::Follow;
        break;
    default: break; // MySpace and ClosestToTarget keep the draw
    }

    m_lastReplayType = current;
    m_replayType = next;
    UpdateDelegates(next);
    const float u = engine::Random::Range(REPLAY_SWITCH_AVG - REPLAY_SWITCH_DELTA, REPLAY_SWITCH_AVG + REPLAY_SWITCH_DELTA);
    // Scaling turns real seconds into game seconds: with u = 3 at time scale 0.5 the switch is due
    // 1.5 game seconds ahead, which take 3 real seconds. A later change of time scale alters the
    // real wait.
    m_nextSwitchTime = engine::Time::GameTime() + u * engine::Time::TimeScale();
}

bool ReplayCameraController::IsHoodMode() const {
    const CameraFollow* follow = m_camFollow.Get();
    return follow && follow->CameraMode() == eCameraMode::Hood;
}

bool ReplayCameraController::CanMyspaceBeActive() const {
    // Without an overhead view the answer is false, so a MySpace draw falls back to LookBack.
    const CameraMyspace* myspace = m_camMyspace.Get();
    return myspace && myspace->CanBeActive();
}
