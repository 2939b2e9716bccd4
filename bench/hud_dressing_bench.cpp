// Cost of one race frame of the scene dressing: two cars' light-map refresh (UpdateShader) and
// shadow (sun blending and ground following; one car on the ground, one in the air over it),
// the crowd animation, the letterbox bars, a cycling texture and four replay flare fades.
// Part of the race dressing's frame budget: under 20 µs together with the combo sliders and
// the mask map, which have benchmarks of their own.

#include "content/CAR_SPECS.h"
#include "foundation/GameUtil.h"
#include "race/AnimateCrowd.h"
#include "race/Cinematic.h"
#include "race/FlareFade.h"
#include "race/GameController.h"
#include "race/ShaderLightMapData.h"
#include "race/ShaderLightMapProjection.h"
#include "race/ShadowControl.h"
#include "race/autoTextureSwapping.h"
#include "race/testing/BareRace.h"
#include "vehicle/CarData.h"
#include "vehicle/carController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Texture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/MeshRenderer.h"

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
    auto crowdMaterial = std::make_unique<engine::Material>("Standard");
    std::vector<DressedCar> cars;
    AnimateCrowd* crowd = nullptr;
    Cinematic* letterbox = nullptr;
    autoTextureSwapping* sign = nullptr;
    std::vector<FlareFade*> flares;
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
        engine::Runtime::Get().TickFrames(20, 0.01); // the first on its wheels, everything started
        for (const DressedCar& car : cars)
            if (!car.projection || !car.shadow || !car.projection->didGetInitialized) cars.clear();
        if (!crowd || !crowd->m_crowdMaterial.Get() || capture.Count(engine::LogLevel::Error) != 0) cars.clear();
    }
    if (cars.size() != 2) {
        state.SkipWithError("the cars, their light map or the dressing do not set up cleanly");
    } else {
        for (auto _ : state) {
            for (const DressedCar& car : cars) {
                car.projection->UpdateShader();
                car.shadow->Update();
                car.shadow->LateUpdate();
            }
            crowd->Update();
            letterbox->Update();
            sign->Update();
            for (FlareFade* flare : flares) flare->UpdateFlareColor();
        }
    }
    engine::Runtime::Get().Reset();
    CarData::ResetForTesting();
    engine::Resources::SetRoot("");
}
BENCHMARK(BM_RaceDressingFrame)->Unit(benchmark::kMicrosecond);

} // namespace
