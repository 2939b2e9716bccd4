#pragma once
// The pre-race fly-by: the main camera visits the track's intro points, 10 game seconds each,
// with a slow swing, while the section visibility shows each point's section; a touch or key
// skips it. The race controller adds it to its own object. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace engine {
class GameObject;
}
class EnvironmentOcclusionSystem;
class TouchToSkip;

class GameIntro : public engine::MonoBehaviour {
    ENGINE_CLASS(GameIntro, engine::MonoBehaviour)
public:
    GameIntro() = default;
    static void Describe(engine::ClassBuilder<GameIntro>& c);

    void Start() override;
    void LateUpdate() override;

    /// Game seconds on each intro point.
    float spiningTime = 10.0f;

    /// Ends the intro (message "LaunchGame" from the skip watcher); online it tells the
    /// opponent first.
    void LaunchGame();
    /// Ends the intro without telling the opponent (message "SkipIntro").
    void SkipIntro();
    void SetOcclusionSystem(EnvironmentOcclusionSystem* system);

    int CurrentIndex() const { return currentIndex; }
    bool IsSpinning() const { return doSpining; }

private:
    void NextPoint();
    void PlaceCamera();

    std::vector<engine::Handle<engine::GameObject>> pointList;
    engine::Handle<TouchToSkip> tskp;
    int currentIndex = 0;
    int totalPoint = 0;
    bool doSpining = false;
    float timeLeft = 0.0f;
    engine::Handle<EnvironmentOcclusionSystem> occlusionSystem;
};
