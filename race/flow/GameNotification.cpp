/*
 * Registers the newest component as INSTANCE and empties the static events, whose subscriptions
 * otherwise last across scenes.
 */
#include "race/flow/GameNotification.h"

#include "engine/core/GameObject.h"

void GameNotification::Awake() {
    INSTANCE = this;
    GetGameObject()->SetName("GameNotification");
}

void GameNotification::ResetForTesting() {
    scoreUpdate.Clear();
    comboFinish.Clear();
    damageUpdate.Clear();
    offTheTrack.Clear();
    INSTANCE = nullptr;
}
