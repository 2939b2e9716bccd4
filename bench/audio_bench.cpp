// The audio update of one frame with 32 playing voices (looping clips, placed in the world,
// moving, their pitch changing as engine sounds do), on the headless back-end and on OpenAL
// Soft. Target: under 100 us a frame on OpenAL, the device's own mixing (on its thread) aside.
//
// OpenAL plays to its wave-file writer into /dev/null, so that the run needs no sound card;
// with ALSOFT_CONF already set the run plays on the device that configuration names.

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/openal/OpenAlAudio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/AudioClip.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kVoices = 32;

std::string LittleEndian(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
}

/// One second of a 16-bit mono tone at 44.1 kHz.
std::string ToneFile() {
    std::string data;
    for (int f = 0; f < 44100; ++f)
        data += LittleEndian(static_cast<std::uint16_t>(static_cast<std::int16_t>(
                                 8000.0 * std::sin(2.0 * std::numbers::pi * 220.0 * f / 44100.0))),
                             2);
    const std::string fmt = "fmt " + LittleEndian(16, 4) + LittleEndian(1, 2) + LittleEndian(1, 2) +
                            LittleEndian(44100, 4) + LittleEndian(88200, 4) + LittleEndian(2, 2) + LittleEndian(16, 2);
    const std::string body = "WAVE" + fmt + "data" + LittleEndian(data.size(), 4) + data;
    return "RIFF" + LittleEndian(body.size(), 4) + body;
}

/// A wave-writer configuration of the run's own, removed at its end.
class WriterToNowhere {
public:
    WriterToNowhere() {
        if (std::getenv("ALSOFT_CONF")) return;
        std::string pattern = (std::filesystem::temp_directory_path() / "drift-audio-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        m_dir = pattern;
        std::ofstream(m_dir + "/alsoft.conf") << "[general]\ndrivers = wave\n[wave]\nfile = /dev/null\n";
        ::setenv("ALSOFT_CONF", (m_dir + "/alsoft.conf").c_str(), 1);
    }
    ~WriterToNowhere() {
        std::error_code ec;
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
    }
    WriterToNowhere(const WriterToNowhere&) = delete;
    WriterToNowhere& operator=(const WriterToNowhere&) = delete;

private:
    std::string m_dir;
};

void BM_AudioUpdate32Voices(benchmark::State& state) {
    static WriterToNowhere writer;
    const bool openAl = state.range(0) == 1;
    engine::Log::SetConsoleEnabled(false);
    engine::Runtime& runtime = engine::Runtime::Get();
    runtime.Reset();
    std::unique_ptr<engine::OpenAlAudio> device;
    if (openAl) {
        device = engine::OpenAlAudio::Install();
        if (!device->HasDevice()) {
            state.SkipWithError("no sound device (OpenAL Soft's wave writer did not open)");
            return;
        }
    }
    engine::AudioClip clip;
    clip.Read(ToneFile(), ".wav", [](std::string) {});
    engine::GameObject::Create("camera")->AddComponent<engine::AudioListener>();
    std::vector<engine::Transform*> speakers;
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < kVoices; ++i) {
        engine::GameObject* go = engine::GameObject::Create("speaker");
        auto* source = go->AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetClip(&clip);
        source->SetLoop(true);
        source->SetSpatialBlend(1.0f);
        source->SetMinDistance(2.0f);
        source->Play();
        speakers.push_back(go->GetTransform());
        sources.push_back(source);
    }
    runtime.Tick(1.0 / 60.0); // every voice sounds from here on
    engine::AudioSystem& audio = engine::AudioSystem::Get();
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.01f;
        for (int i = 0; i < kVoices; ++i) {
            const float a = angle + static_cast<float>(i);
            speakers[static_cast<std::size_t>(i)]->SetPosition({10.0f * std::cos(a), 0.0f, 10.0f * std::sin(a)});
            sources[static_cast<std::size_t>(i)]->SetPitch(1.0f + 0.5f * std::sin(a));
        }
        audio.AudioUpdate();
    }
    state.SetLabel(openAl ? "OpenAL Soft" : "headless");
    runtime.Reset();
    device.reset();
}
BENCHMARK(BM_AudioUpdate32Voices)->Arg(0)->Arg(1)->ArgName("openal")->Unit(benchmark::kMicrosecond);

} // namespace
