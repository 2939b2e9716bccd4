// Runtime costs that the frame budget depends on. Targets: a frame with 1,000 active
// components (per-frame and physics-step callbacks) under 5 us on one core; a message to an
// object (SendMessage) under 20 ns; a call by name under 100 ns.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <benchmark/benchmark.h>

namespace {

class Ticker : public engine::MonoBehaviour {
    ENGINE_CLASS(Ticker, engine::MonoBehaviour)
public:
    static void Describe(engine::ClassBuilder<Ticker>& c) { c.Method("OnGameStart", &Ticker::OnGameStart); }
    float acc = 0;
    int starts = 0;
    void Update() override { acc += engine::Time::DeltaTime(); }
    void FixedUpdate() override { acc -= engine::Time::DeltaTime(); }
    void OnGameStart() { ++starts; }
};

class Waiter : public engine::MonoBehaviour {
    ENGINE_CLASS(Waiter, engine::MonoBehaviour)
public:
    engine::Routine Loop() {
        for (;;) co_await engine::NextFrame{};
    }
};

void BM_FrameWith1000Components(benchmark::State& state) {
    engine::Runtime& rt = engine::Runtime::Get();
    rt.Reset();
    engine::Time::SetFixedDeltaTime(0.02f);
    engine::Time::SetTimeScale(1.0f);
    for (int i = 0; i < 1000; ++i) engine::GameObject::Create("c")->AddComponent<Ticker>();
    rt.Tick(0.02); // starts
    for (auto _ : state) rt.Tick(0.02); // exactly one physics step per frame
    rt.Reset();
}
BENCHMARK(BM_FrameWith1000Components)->Unit(benchmark::kMicrosecond);

void BM_SendMessage(benchmark::State& state) {
    engine::Runtime::Get().Reset();
    engine::GameObject* go = engine::GameObject::Create("car");
    go->AddComponent<Ticker>();
    for (auto _ : state) go->SendMessage("OnGameStart");
    engine::Runtime::Get().Reset();
}
BENCHMARK(BM_SendMessage);

void BM_InvokeByName(benchmark::State& state) {
    engine::Runtime::Get().Reset();
    auto* t = engine::GameObject::Create("car")->AddComponent<Ticker>();
    const engine::ClassInfo& info = t->GetClass();
    for (auto _ : state) benchmark::DoNotOptimize(info.Invoke(*t, "OnGameStart"));
    engine::Runtime::Get().Reset();
}
BENCHMARK(BM_InvokeByName);

// A look-up by type that passes over eleven components of other classes first.
void BM_GetComponent(benchmark::State& state) {
    engine::Runtime::Get().Reset();
    engine::GameObject* go = engine::GameObject::Create("car");
    for (int i = 0; i < 10; ++i) go->AddComponent<Waiter>();
    go->AddComponent<Ticker>();
    for (auto _ : state) benchmark::DoNotOptimize(go->GetComponent<Ticker>());
    engine::Runtime::Get().Reset();
}
BENCHMARK(BM_GetComponent);

void BM_RoutineResume(benchmark::State& state) {
    engine::Runtime& rt = engine::Runtime::Get();
    rt.Reset();
    constexpr int kRoutines = 1000;
    auto* w = engine::GameObject::Create("w")->AddComponent<Waiter>();
    for (int i = 0; i < kRoutines; ++i) w->StartCoroutine(w->Loop());
    engine::Time::SetTimeScale(0.0f); // no physics: the frame is mostly routine resumes
    for (auto _ : state) rt.Tick(0.016);
    state.SetItemsProcessed(state.iterations() * kRoutines);
    rt.Reset();
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

} // namespace
