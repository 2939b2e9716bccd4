#pragma once
// The pre-race fly-by: the main camera visits the track's intro points, 10 game seconds each,
// with a slow swing, while the section visibility shows each point's section; a touch or key
// skips it. The race controller adds it to its own object. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>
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
    /// How often the intro asked for the multiplayer skip-intro message (it ends once).
    int SkipIntroRequests() const { return m_skipIntroRequests; }

private:
    /// Shows the next point's section and places the camera there; ends the intro after the
    /// last point or on a point it cannot use.
    void NextPoint();
    /// The camera at the current point, turned about the world's downward axis by
    /// timeLeft x 0.02 x the time scale radians.
    void PlaceCamera();
    /// The number after the last "_" of an intro point's name: -1 without "_", 0 (warned)
    /// when the text after it is not a whole number.
    int SectionNumberOf(const std::string& pointName) const;
    /// Tells the opponent that this intro ended.
    void SendSkipIntroRequest();

    std::vector<engine::Handle<engine::GameObject>> pointList;
    engine::Handle<TouchToSkip> tskp;
    int currentIndex = 0;
    int totalPoint = 0;
    bool doSpining = false;
    float timeLeft = 0.0f;
    engine::Handle<EnvironmentOcclusionSystem> occlusionSystem;
    /// The loaded scene is the parking track, which has no sections.
    bool m_isParking = false;
    /// The intro has ended: every later end, skip or point does nothing.
    bool m_ended = false;
    bool m_warnedNoCamera = false;
    int m_skipIntroRequests = 0;
};
