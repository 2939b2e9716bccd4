/*
 * Builds the one game state on the first call and returns it afterwards.
 */
#include "foundation/GameManager.h"

GameManager& GameManager::Instance() {
    static GameManager instance;
    return instance;
}
