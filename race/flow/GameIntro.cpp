/*
 * Flies the main camera over the track before a race, holding it at one intro point after another,
 * and then starts the race sequence. Start collects the points and NextPoint sets up each one,
 * while LateUpdate counts its time down and has PlaceCamera move the view. Running out of points,
 * a tap and an unusable point all end in LaunchGame, which passes through SkipIntro to send
 * "StartSequence1" to the race object. The flag m_ended makes that ending happen once, whichever
 * path gets there first.
 */
#include "race/flow/GameIntro.h"

#include "content/tracks/TRACKS.h"
#include "devtools/CHEATS.h"
#include "foundation/game/GameManager.h"
#include "race/track/EnvironmentOcclusionSystem.h"
#include "race/flow/GameController.h"
#include "ui/TouchToSkip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

namespace {

/// Radians of swing per game second left on a point, per unit of time scale.
constexpr float kSwingPerSecond = 0.02f;

// Without an active scene the answer is false, so the intro then needs an occlusion system.
bool IsParkingTrack() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene && TRACKS::GetTrackFromSceneName(scene->GetName()) == eTrack::parking;
}

} // namespace

void GameIntro::Describe(engine::ClassBuilder<GameIntro>& c) {
    c.Field("spiningTime", &GameIntro::spiningTime);
    // TouchToSkip is given "LaunchGame" as text in Start, so the name registered here has to match
    // that string.
    c.Method("LaunchGame", &GameIntro::LaunchGame);
    c.Method("SkipIntro", &GameIntro::SkipIntro);
}

void GameIntro::SetOcclusionSystem(EnvironmentOcclusionSystem* system) { occlusionSystem = system; }

// Reads the number after the last underscore: "cam_a_12" gives 12. A name without an underscore
// gives -1, which ends the intro, while an empty, non-numeric or too large tail gives 0, which
// NextPoint shows as the first section.
int GameIntro::SectionNumberOf(const std::string& pointName) const {
    const std::size_t underscore = pointName.rfind('_');
    if (underscore == std::string::npos) return -1;
    const std::string_view digits = std::string_view(pointName).substr(underscore + 1);
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
        engine::Log::Warning("Cannot find section in intro camera " + pointName + ": \"" + std::string(digits) +
                                 "\" after the last \"_\" is not a whole number; section 1 is shown.",
                             this);
        return 0;
    }
    return number;
}

void GameIntro::Start() {
    // Has to be set before NextPoint runs below, which otherwise would demand an occlusion system
    // on the parking track too.
    m_isParking = IsParkingTrack();

    engine::GameObject* self = GetGameObject();
    TouchToSkip* skip = self->AddComponent<TouchToSkip>();
    skip->targetListener = self;
    skip->targetMessage = "LaunchGame";
    tskp = skip;

    if (const GameController* race = GameController::GetInstance())
        pointList = race->IntroPointList();
    else
        engine::Log::Warning("GameIntro.Start: there is no race controller; the intro has no points and ends at once.",
                             this);
    totalPoint = static_cast<int>(pointList.size());

    if (CHEATS::s_skipCountDown)
        LaunchGame();
    else
        NextPoint();
}

void GameIntro::LateUpdate() {
    if (!doSpining || m_ended) return;
    timeLeft -= engine::Time::DeltaTime();
    // At exactly zero the camera is still placed, with no swing left; only a negative rest moves
    // on to the next point.
    if (timeLeft >= 0.0f) {
        PlaceCamera();
        return;
    }
    doSpining = false;
    NextPoint();
}

void GameIntro::NextPoint() {
    if (m_ended) return;
    if (!occlusionSystem.Get() && !m_isParking) {
        engine::Log::Error("Occlusion system is null! The intro has no sections to show and ends; the race goes on "
                           "without the fly-by.",
                           this);
        LaunchGame();
        return;
    }
    timeLeft = spiningTime;
    // With an empty list this is 0 >= 0 on the first call, so the intro ends at once.
    if (currentIndex >= totalPoint) {
        LaunchGame();
        return;
    }
    doSpining = true;
    const engine::GameObject* point = pointList[static_cast<std::size_t>(currentIndex)].Get();
    if (!point) {
        engine::Log::Warning("GameIntro: intro point " + std::to_string(currentIndex + 1) + " of " +
                                 std::to_string(totalPoint) + " is gone; the intro ends.",
                             this);
        LaunchGame();
        return;
    }
    const int section = SectionNumberOf(point->GetName());
    if (section == -1) {
        engine::Log::Warning("Cannot find section in intro camera " + point->GetName() +
                                 ": the name has no \"_\" before a section number; the intro ends.",
                             this);
        LaunchGame();
        return;
    }
    // Names count sections from 1 and the occlusion system from 0: section 3 becomes index 2, and
    // both 1 and 0 become index 0. The parking test also keeps a null system from being used here.
    if (!m_isParking) occlusionSystem->SetSectionVisible(std::max(section - 1, 0), true);
    // From here on currentIndex is one past the point on show, which is why PlaceCamera subtracts
    // 1; it must not be called before this step.
    ++currentIndex;
    PlaceCamera();
}

void GameIntro::PlaceCamera() {
    const engine::GameObject* point = pointList[static_cast<std::size_t>(currentIndex - 1)].Get();
    if (!point) return;
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        if (!m_warnedNoCamera)
            engine::Log::Warning("GameIntro: there is no main camera to fly over the track; the intro only waits.",
                                 this);
        m_warnedNoCamera = true;
        return;
    }
    // The view starts turned away and swings back to the point's own direction as its time runs out.
    const float swingRadians = timeLeft * kSwingPerSecond * engine::Time::TimeScale();
    const engine::Transform* pose = point->GetTransform();
    engine::Transform* view = camera->GetTransform();
    // The swing is multiplied on the left, so it turns the view about the world's vertical axis
    // even when the point is tilted. With 5 seconds left at time scale 1 it is 5 * 0.02 = 0.1
    // radians, about 5.7 degrees.
    view->SetPositionAndRotation(pose->Position(), engine::Quaternion::AngleAxis(swingRadians * engine::Mathf::Rad2Deg,
                                                                                  engine::Vector3::down) *
                                                       pose->Rotation());
}

void GameIntro::LaunchGame() {
    if (m_ended) return;
    // The request goes out before SkipIntro, because SkipIntro sends none itself.
    if (GameManager::Instance().PlayMode() == ePlayMode::playmode_multiplayer) SendSkipIntroRequest();
    SkipIntro();
}

void GameIntro::SkipIntro() {
    if (m_ended) return;
    // Set before the message goes out, so a call that comes back into the intro meanwhile returns
    // at once and the race is not started twice.
    m_ended = true;
    doSpining = false;
    if (GameController* race = GameController::GetInstance())
        race->GetGameObject()->SendMessage("StartSequence1");
    else
        engine::Log::Warning("GameIntro.SkipIntro: there is no race controller to start the race; the intro just ends.",
                             this);
    if (TouchToSkip* skip = tskp.Get()) engine::Object::Destroy(skip);
    engine::Object::Destroy(this);
}

void GameIntro::SendSkipIntroRequest() {
    // The game server connection comes with multiplayer; until then the request is counted
    // and nothing goes out.
    ++m_skipIntroRequests;
}
