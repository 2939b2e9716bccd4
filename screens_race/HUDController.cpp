#include "screens_race/HUDController.h"

void HUDController::Awake() {
    if (!instance.Get()) instance = this;
}
