#pragma once
// The longest generated track (alps3, "track_12") built as the race builds it, for the
// benchmarks that run on it: the bare track scene, a race display with its drift scorer, a
// bare running race controller (its creation reports kept out of `capture`), the track
// builder's walk and the checkpoint links; and the settings the race benchmarks share.
// Header only.

#include "content/tracks/TRACKS.h"
#include "devtools/CarContentGenerator.h"
#include "foundation/game/CONST.h"
#include "foundation/game/GameManager.h"
#include "devtools/TrackContentGenerator.h"
#include "race/flow/GameController.h"
#include "race/track/LevelParser.h"
#include "race/testing/BareRace.h"
#include "screens_race/HUDController.h"
#include "vehicle/ghost/AIPathController.h"
#include "vehicle/score/ComboController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"

namespace drift::bench {

/// A career race on `track` as the benchmarks run it: the committed assets, the desktop
/// device class, the 0.02 s physics step at the race's time scale of 2.
inline void UseRaceSettings(eTrack track) {
    engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
    CONST::DEVICE_CLASS = drift::content::CarContent::kDesktopClass;
    CONST::TRACK_TYPE = track;
    GameManager::Instance().SetPlayMode(ePlayMode::playmode_career);
    engine::Time::SetFixedDeltaTime(0.02f);
    engine::Time::SetTimeScale(2.0f);
}

inline GameController* LoadLongestTrackRace(engine::LogCapture& capture) {
    engine::InstallSceneFiles();
    drift::content::LoadBareTrackScene(TRACKS::GetSceneNameFromTrack(eTrack::alps3));
    engine::GameObject* display = engine::GameObject::Create("HUD");
    display->AddComponent<HUDController>()->m_comboContoller = display->AddComponent<ComboController>();
    GameController* race = drift::testing::MakeBareRaceController(GameController::GameState::GameRunning, &capture);
    engine::GameObject* raceObject = race->GetGameObject();
    raceObject->AddComponent<AIPathController>();
    LevelParser* parser = raceObject->AddComponent<LevelParser>();
    parser->setupLevel();
    parser->setupCheckpoints();
    return race;
}

} // namespace drift::bench
