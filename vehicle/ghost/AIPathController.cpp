/*
 * Keeps the scene's list of checkpoint paths: Awake claims the shared instance, AddNewAIPath adds
 * one path component per call, and GetAIPath hands out the first.
 */
#include "vehicle/ghost/AIPathController.h"

#include "race/track/CheckPoint.h"
#include "vehicle/ghost/AIPath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void AIPathController::Awake() {
    if (AIPathController* other = instance.Get(); other && other != this) {
        engine::Log::Warning("AIPathController.Awake: the scene already has the path registry on \"" +
                                 other->GetGameObject()->GetName() + "\"; this one's object \"" +
                                 GetGameObject()->GetName() + "\" is destroyed and the first keeps the paths.",
                             this);
        Destroy(GetGameObject());
        // Returning here keeps the assignment below from replacing the living instance.
        return;
    }
    instance = this;
}

void AIPathController::AddNewAIPath(const std::vector<engine::Handle<CheckPoint>>& sources) {
    AIPath* path = GetGameObject()->AddComponent<AIPath>();
    path->BuildAIPath(sources);
    // The list holds a handle only; the component itself lives on this object.
    aiPathList.emplace_back(path);
}

AIPath* AIPathController::GetAIPath(const AICar* /*aiCar*/) const {
    return aiPathList.empty() ? nullptr : aiPathList.front().Get();
}
