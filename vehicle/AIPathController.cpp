/*
 * Publishes the first live registry and appends paths without checking for duplicates.
 */
#include "vehicle/AIPathController.h"

#include "race/CheckPoint.h"

void AIPathController::Awake() {
    if (!instance.Get()) instance = this;
}

void AIPathController::AddNewAIPath(const std::vector<engine::Handle<CheckPoint>>& sources) {
    aiPathList.push_back(sources);
}
