#pragma once
// The longest generated track (alps3, "track_12") built as the race builds it, for the
// benchmarks that run on it: the bare track scene, a race display with its drift scorer, a
// bare running race controller (its creation reports kept out of `capture`), the track
// builder's walk and the checkpoint links. Header only.

#include "content/TRACKS.h"
#include "devtools/TrackContentGenerator.h"
#include "race/GameController.h"
#include "race/LevelParser.h"
#include "race/testing/BareRace.h"
#include "screens_race/HUDController.h"
#include "vehicle/AIPathController.h"
#include "vehicle/ComboController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"

namespace drift::bench {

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
