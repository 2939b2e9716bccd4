// Cost of one race frame of the display's and the scene's dressing, target under 20 µs:
// - the ten combo sliders all sliding in on a device class with the sliding effect (each
//   label moved and stretched, the multiplier values re-aligned after their captions: the
//   worst case);
// - the mask map's refresh (zoom, turn, texture offset and the opponent's marker) with a
//   ghost opponent in a tournament race;
// - two cars' light-map refresh (UpdateShader) and shadow (sun blending and ground following;
//   one car on the ground, one in the air over it);
// - the crowd animation, the letterbox bars, a cycling texture and four replay flare fades.

#include "content/cars/CAR_SPECS.h"
#include "foundation/game/GameManager.h"
#include "foundation/game/GameUtil.h"
#include "race/dressing/AnimateCrowd.h"
#include "race/flow/Cinematic.h"
#include "race/dressing/FlareFade.h"
#include "race/flow/GameController.h"
#include "race/dressing/ShaderLightMapData.h"
#include "race/dressing/ShaderLightMapProjection.h"
#include "race/dressing/ShadowControl.h"
#include "race/dressing/autoTextureSwapping.h"
#include "race/map/maskMapController.h"
#include "race/testing/BareRace.h"
#include "screens_race/HUDComboLayout.h"
#include "screens_race/HUDController.h"
#include "vehicle/ghost/AICar.h"
#include "vehicle/driving/CarData.h"
#include "vehicle/score/ComboController.h"
#include "vehicle/driving/carController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Texture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiManager.h"

#include "bench/BenchDataFolder.h"
#include "bench/BenchTrackRace.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector3;

struct DressedCar {
    ShaderLightMapProjection* projection = nullptr;
    ShadowControl* shadow = nullptr;
};

void BM_RaceDressingFrame(benchmark::State& state) {
    drift::bench::BenchDataFolder folder{"drift-hud-dressing-bench"};
    drift::bench::UseRaceSettings(eTrack::alps1); // snowy: the crowd shows its snow frames
    GameManager::Instance().SetPlayMode(ePlayMode::playmode_tournament); // the map shows the ghost
    engine::SceneManager::RegisterScene("track_10", [] {});
    engine::SceneManager::LoadScene("track_10");
    auto crowdMaterial = std::make_unique<engine::Material>("Standard");
    std::vector<DressedCar> cars;
    AnimateCrowd* crowd = nullptr;
    Cinematic* letterbox = nullptr;
    autoTextureSwapping* sign = nullptr;
    std::vector<FlareFade*> flares;
    ComboController* combo = nullptr;
    maskMapController* map = nullptr;
    {
        engine::LogCapture capture;
        GameController* race = drift::testing::MakeBareRaceController(GameController::GameState::GameRunning, &capture);
        GameObject* ground = GameObject::Create("ground_0001_col");
        ground->SetLayer(10);
        ground->AddComponent<engine::BoxCollider>()->SetSize({400.0f, 2.0f, 400.0f});
        ground->GetTransform()->SetPosition({0.0f, -1.0f, 0.0f});
        engine::Physics::SyncTransforms();
        GameObject::Create("SUN")->GetTransform()->SetPosition({200.0f, 300.0f, -100.0f});
        GameObject* view = GameObject::Create("Main Camera");
        view->SetTag("MainCamera");
        view->GetTransform()->SetPosition({0.0f, 3.0f, -15.0f});
        view->AddComponent<engine::Camera>();
        // The track's light map, announced to the cars as they are built.
        GameObject* lightMap = GameObject::Create("_Script_LMw");
        GameObject::Create("Loc_LMw_Start")->GetTransform()->SetPosition({-500.0f, 0.0f, -500.0f});
        GameObject::Create("Loc_LMw_End")->GetTransform()->SetPosition({500.0f, 0.0f, 500.0f});
        lightMap->AddComponent<ShaderLightMapData>();
        // The display's combo labels and track map, with the map's corners.
        GameObject* display = HUDController::instance.Get()->GetGameObject();
        combo = display->AddComponent<ComboController>();
        HUDComboLayout::Build(*display, *engine::UiManager::EnsureUICamera(), combo);
        map = display->GetComponent<maskMapController>();
        GameObject::Create("locator_nw")->GetTransform()->SetPosition({-500.0f, 0.0f, 1000.0f});
        GameObject::Create("locator_se")->GetTransform()->SetPosition({500.0f, 0.0f, -1000.0f});
        // The crowd on the track, the letterbox and a cycling sign.
        GameObject* environment = GameObject::Create("environment");
        GameObject* stand = GameObject::Create("animatedtexture_crowd");
        stand->GetTransform()->SetParent(environment->GetTransform(), false);
        stand->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(crowdMaterial.get());
        crowd = race->GetComponent<AnimateCrowd>();
        letterbox = GameObject::Create("Letterbox")->AddComponent<Cinematic>();
        GameObject* billboard = GameObject::Create("billboard");
        billboard->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(crowdMaterial.get());
        sign = billboard->AddComponent<autoTextureSwapping>();
        for (const char* frame : {"01", "02", "03"})
            sign->materials.emplace_back(
                engine::Resources::Load<engine::Texture>(std::string("Textures/Tracks/Large/animatedcrowd_") + frame));

        for (const float height : {0.12f, 4.0f}) {
            GameObject* root = CAR_SPECS::CreatePlayerCarObject();
            if (!root) break;
            root->GetTransform()->SetPosition({height > 1.0f ? 6.0f : -6.0f, height, 0.0f});
            // The second stays in the air: its shadow casts the ground ray every frame.
            if (height > 1.0f) root->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
            DressedCar car;
            car.projection = GameUtil::FindChildByName(root, "car_body")->GetComponent<ShaderLightMapProjection>();
            if (GameObject* shadow = GameUtil::FindChildByName(root, "car_shadow"))
                car.shadow = shadow->GetComponent<ShadowControl>();
            cars.push_back(car);
            // Replay flares, as a replay camera fades them.
            for (int i = 0; i < 2; ++i) {
                GameObject* flare = GameObject::Create("carLensflareReplay");
                flare->GetTransform()->SetParent(root->GetTransform(), false);
                flare->AddComponent<engine::LensFlare>();
                flares.push_back(flare->AddComponent<FlareFade>());
            }
        }
        // The ghost the map marks, far off to one side.
        if (GameObject* ghost = CAR_SPECS::CreateAICarObject()) {
            race->aAICarRef = ghost->GetComponent<AICar>();
            ghost->GetTransform()->SetPosition({120.0f, 50.0f, 80.0f});
            ghost->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        }
        if (!cars.empty()) race->aPlayerRef = cars.front().projection->GetComponentInParent<carController>();
        engine::Runtime::Get().TickFrames(20, 0.01); // the first on its wheels, everything started
        if (carController* player = race->aPlayerRef.Get())
            player->GetComponent<engine::Rigidbody>()->SetVelocity({0.0f, 0.0f, 40.0f});
        // A frame this short leaves the slides far from their end for the whole run.
        engine::Runtime::Get().Tick(1e-7);
        for (const DressedCar& car : cars)
            if (!car.projection || !car.shadow || !car.projection->didGetInitialized) cars.clear();
        if (!crowd || !crowd->m_crowdMaterial.Get() || capture.Count(engine::LogLevel::Error) != 0) cars.clear();
        if (!combo->m_csMultiplier[0] || !map || !map->IsReady()) cars.clear();
    }
    if (cars.size() != 2) {
        state.SkipWithError("the cars, their light map, the display or the dressing do not set up cleanly");
    } else {
        for (auto& side : combo->m_arComboSliders)
            for (auto& slider : side) slider->SetState(ComboSlider::eState::SlidingIn);
        for (auto* pair : {&combo->m_csMultiplier, &combo->m_csMultiplierString})
            for (auto& slider : *pair) slider->SetState(ComboSlider::eState::SlidingIn);
        for (auto _ : state) {
            for (auto& side : combo->m_arComboSliders)
                for (auto& slider : side) slider->Update();
            for (std::size_t s = 0; s < 2; ++s) {
                combo->m_csMultiplier[s]->Update();
                combo->m_csMultiplierString[s]->Update();
            }
            map->LateUpdate();
            for (const DressedCar& car : cars) {
                car.projection->UpdateShader();
                car.shadow->Update();
                car.shadow->LateUpdate();
            }
            crowd->Update();
            letterbox->Update();
            sign->Update();
            for (FlareFade* flare : flares) flare->UpdateFlareColor();
            benchmark::DoNotOptimize(map->m_mapScale);
        }
        state.counters["sliding"] = combo->m_arComboSliders[0][0]->State() == ComboSlider::eState::SlidingIn ? 1 : 0;
    }
    engine::Runtime::Get().Reset();
    CarData::ResetForTesting();
    engine::Resources::SetRoot("");
}
BENCHMARK(BM_RaceDressingFrame)->Unit(benchmark::kMicrosecond);

} // namespace
