#pragma once
// The race controller of the car, track and recorder tests, the benchmarks and the ghost runs:
// it holds the race phase and the track builder's lists and answers the race messages, but
// never runs the race set-up, because the scene's display never reports its initialisation.
// Header only.
//
// These scenes are not whole race scenes (no overlay templates, often no "rootenv", no
// display), so what the controller's creation steps report about them is dropped from the
// test's log, and the process counts as started up, as it is when a menu opens a race.

#include "foundation/game/CONST.h"
#include "race/flow/GameController.h"
#include "screens_race/HUDController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <vector>

namespace drift::testing {

/// A race controller on a new object "GameController" in `state`, and a display "HUD" that
/// never initialises when the scene has none. `log` (when given) keeps only what it held before.
inline GameController* MakeBareRaceController(GameController::GameState state, engine::LogCapture* log = nullptr) {
    const std::vector<engine::LogMessage> kept = log ? log->Messages() : std::vector<engine::LogMessage>{};
    CONST::isGlobalInit = true;
    if (!HUDController::instance.Get()) engine::GameObject::Create("HUD")->AddComponent<HUDController>();
    auto* controller = engine::GameObject::Create("GameController")->AddComponent<GameController>();
    controller->gameCurrentState = state;
    if (log) {
        log->Clear();
        for (const engine::LogMessage& message : kept) log->Write(message);
    }
    return controller;
}

} // namespace drift::testing
