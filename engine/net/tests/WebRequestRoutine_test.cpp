// A step routine waits on a web request like on any other asynchronous operation.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/net/WebRequest.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Downloader : public MonoBehaviour {
    ENGINE_CLASS(Downloader, MonoBehaviour)
public:
    std::string url;
    std::string text;
    std::string error = "not finished";
    bool done = false;
    Routine Fetch() {
        std::shared_ptr<WebRequest> request = WebRequest::Get(url);
        co_await request;
        text = request->Text();
        error = request->Error();
        done = true;
    }
};

class WebRequestRoutineTest : public engine::testing::EngineTest {};

} // namespace

TEST_F(WebRequestRoutineTest, RoutineResumesWhenTheRequestIsDone) {
    const auto path = std::filesystem::temp_directory_path() / ("drift_routine_" + std::to_string(::getpid()));
    std::ofstream(path) << "track list";
    auto* d = GameObject::Create("net")->AddComponent<Downloader>();
    d->url = "file://" + path.string();
    d->StartCoroutine(d->Fetch());
    // The request runs on the worker thread; frames poll it. Bounded so a fault fails, not hangs.
    for (int i = 0; i < 500 && !d->done; ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::filesystem::remove(path);
    ASSERT_TRUE(d->done);
    EXPECT_EQ(d->error, "");
    EXPECT_EQ(d->text, "track list");
}
