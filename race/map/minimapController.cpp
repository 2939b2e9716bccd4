/*
 * Places two car markers on a fixed map picture from the cars' world positions. Start resolves the
 * map, the markers and the locators once and hides the markers; LateUpdate then finds each car
 * when its handle is empty and passes the known ones to UpdateMarker, which shows, turns and moves
 * a marker. Without the map button m_ready stays false and no marker is touched.
 */
#include "race/map/minimapController.h"

#include "foundation/game/CONST.h"
#include "foundation/game/GameManager.h"
#include "foundation/game/GameUtil.h"
#include "race/flow/GameController.h"
#include "vehicle/driving/carBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/ToggleButton.h"

#include <string>

namespace {

// A child that was not found goes on as none, so RequireMapSprite reports a missing object and a
// missing sprite alike.
engine::Sprite* FindMarker(engine::GameObject* root, const char* name) {
    return RequireMapSprite(GameUtil::FindChildByName(root, name), "minimapController.Start", name,
                            "that marker is skipped");
}

} // namespace

void minimapController::Describe(engine::ClassBuilder<minimapController>& c) {
    c.Field("miniMap", &minimapController::miniMap);
    c.Field("positionMarker", &minimapController::positionMarker);
    c.Field("opponentMarker", &minimapController::opponentMarker);
}

void minimapController::Start() {
    engine::GameObject* root = GetGameObject();
    engine::GameObject* map = GameUtil::FindChildByName(root, "HUD_MINI_MAP");
    engine::ToggleButton* button = map ? map->GetComponent<engine::ToggleButton>() : nullptr;
    // One test covers both a missing child and a child without a toggle button.
    if (!button) {
        engine::Log::Error("Cannot find minimap in scene!", this);
        return;
    }
    miniMap = button;
    button->SetTouchEnabled(false);
    button->SetToggleState(static_cast<int>(CONST::TRACK_TYPE));
    positionMarker = FindMarker(root, "HUD_MINIMAP_POSITION_MARKER");
    opponentMarker = FindMarker(root, "HUD_MINIMAP_OPPONENT_MARKER");
    // Hidden until a car is known; UpdateMarker shows the marker again.
    if (engine::Sprite* marker = positionMarker.Get()) marker->Hide(true);
    if (engine::Sprite* marker = opponentMarker.Get()) marker->Hide(true);
    locators.Find();
    locators.Measure("minimapController.Start");
    m_ready = true;
}

void minimapController::LateUpdate() {
    if (!m_ready) return;
    // 1.
    if (const engine::Transform* car = carTransform.Get()) {
        if (engine::Sprite* marker = positionMarker.Get()) UpdateMarker(*marker, *car, 0.25f);
    } else if (carBase* player = MapCars::Player()) {
        // A car found in this pass is first placed in the next one.
        carTransform = player->GetTransform();
    }
    // 2.
    engine::Sprite* marker = opponentMarker.Get();
    // The player's marker is handled above because this return ends the pass in modes without an
    // opponent.
    if (!GameManager::Instance().IsPlaymodeWithOpponent()) {
        if (marker && !marker->IsHidden()) marker->Hide(true);
        return;
    }
    if (const engine::Transform* opponent = opponentTransform.Get()) {
        if (marker) UpdateMarker(*marker, *opponent, 0.24f);
    } else if (carBase* car = MapCars::Opponent()) {
        opponentTransform = car->GetTransform();
    }
}

void minimapController::UpdateMarker(engine::Sprite& marker, const engine::Transform& car, float depth) {
    // 1.
    const GameController* race = GameController::instance.Get();
    // Without a race controller the state counts as inactive, which leaves the markers shown.
    const auto state = race ? race->gameCurrentState : GameController::GameState::GameInactive;
    const bool hidden =
        state == GameController::GameState::GameReplay || state == GameController::GameState::GameEnding;
    if (hidden) marker.Hide(true);
    else if (marker.IsHidden()) marker.Hide(false);
    // 2. Turned like the car on a map with north up.
    const engine::Vector3 forward = car.Forward();
    // Angle gives no sign, so forward.x supplies it: a car facing south gets 0, east 90, west -90
    // and north 180 either way.
    const float a = engine::Vector3::Angle(forward, engine::Vector3(0.0f, 0.0f, -1.0f));
    marker.GetTransform()->SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, forward.x > 0.0f ? a : -a));
    // 3.
    const engine::ToggleButton* map = miniMap.Get();
    // On this return the marker is already shown or hidden and turned, but keeps its old position.
    if (!map || !locators.Measure("minimapController.UpdateMarker")) return;
    const engine::Vector3 nw = locators.NorthWest()->GetTransform()->Position();
    const engine::Vector3 position = car.Position();
    const float fx = (position.x - nw.x) / locators.Width();
    const float fz = (position.z - nw.z) / locators.Height();
    // The corner in the map sprite's own coordinates stands for a world position, as the
    // layouts are built for.
    const engine::Vector3 topLeft = map->LocalCorners()[1];
    // The fractions become lengths on the map sprite. The depth goes into z, where 0.25 for the
    // player and 0.24 for the opponent keep overlapping markers on separate planes; the layout
    // ratios below scale x and y only.
    const engine::Vector3 q = topLeft - engine::Vector3(fx * map->Width(), fz * map->Height(), depth);
    marker.GetTransform()->SetPosition(engine::Vector3(q.x * CONST::WIDTH_RATIO, q.y * CONST::HEIGHT_RATIO, q.z));
}
