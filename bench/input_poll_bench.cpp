// The engine's input update (the poll at the start of every frame) with the SDL input back-end
// and one game controller attached (SDL's virtual controller, no window): with the pad at rest,
// and with its stick moving and a button changing in every frame, as a pad in play does; and
// the headless back-end with one key report a frame for comparison. SDL's events are taken
// from its queue inside the measured poll. Target: a poll with a pad in play under 1% of a
// 60 fps frame (167 us).
//   ./build/release/bench/input_poll_bench

#include "engine/core/Runtime.h"
#include "engine/desktop/SdlInput.h"
#include "engine/input/HeadlessInput.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

namespace {

/// The SDL back-end installed with a virtual pad plugged in and listed.
class PadAttached {
public:
    PadAttached() : m_input(true) {
        engine::Input::SetBackend(&m_input);
        m_index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                            SDL_CONTROLLER_BUTTON_MAX, 0);
        m_pad = SDL_JoystickOpen(m_index);
        engine::InputSystem::Get().InputUpdate();
    }
    ~PadAttached() {
        SDL_JoystickClose(m_pad);
        SDL_JoystickDetachVirtual(m_index);
        engine::Input::SetBackend(nullptr);
        engine::Runtime::Get().Reset();
    }
    PadAttached(const PadAttached&) = delete;
    PadAttached& operator=(const PadAttached&) = delete;

    bool Ready() const { return m_pad && engine::Input::GetJoystickNames().size() == 1; }
    SDL_Joystick* Pad() const { return m_pad; }

private:
    engine::SdlInput m_input;
    int m_index = -1;
    SDL_Joystick* m_pad = nullptr;
};

void BM_InputPollPadAtRest(benchmark::State& state) {
    PadAttached attached;
    if (!attached.Ready()) {
        state.SkipWithError("no virtual game controller");
        return;
    }
    engine::InputSystem& system = engine::InputSystem::Get();
    for (auto _ : state) {
        system.InputUpdate();
        benchmark::DoNotOptimize(engine::Input::GetAxis(0));
    }
}
BENCHMARK(BM_InputPollPadAtRest);

void BM_InputPollPadInPlay(benchmark::State& state) {
    PadAttached attached;
    if (!attached.Ready()) {
        state.SkipWithError("no virtual game controller");
        return;
    }
    engine::InputSystem& system = engine::InputSystem::Get();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        SDL_JoystickSetVirtualAxis(attached.Pad(), SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>((frame % 64) * 512));
        SDL_JoystickSetVirtualButton(attached.Pad(), SDL_CONTROLLER_BUTTON_A, static_cast<Uint8>(frame & 1));
        system.InputUpdate();
        benchmark::DoNotOptimize(engine::Input::GetAxis(0));
    }
}
BENCHMARK(BM_InputPollPadInPlay);

void BM_InputPollHeadless(benchmark::State& state) {
    engine::InputSystem& system = engine::InputSystem::Get();
    engine::HeadlessInput& script = engine::HeadlessInput::Instance();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        (frame & 1) ? script.PressKey(engine::KeyCode::JoystickButton0) : script.ReleaseKey(engine::KeyCode::JoystickButton0);
        system.InputUpdate();
        benchmark::DoNotOptimize(engine::Input::GetKey(engine::KeyCode::JoystickButton0));
    }
    engine::Runtime::Get().Reset();
}
BENCHMARK(BM_InputPollHeadless);

} // namespace
