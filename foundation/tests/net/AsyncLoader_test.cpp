/*
 * Drives AsyncLoader::LoadAsset against a local HTTP server and checks when a load's task enters
 * and leaves the loader's TaskList and what the callback receives. A test starts the routine with
 * StartCoroutine, then runs frames until the callback has added to m_deliveries. Answers marked
 * Held wait for Resume on the server, so the middle of a load can be examined without racing the
 * network.
 */
#include "foundation/net/AsyncLoader.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/net/WebRequest.h"
#include "engine/net/testing/TestHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace AsyncLoaderTest {

// Runs a loader's routine from another object, as game code may.
class Runner : public engine::MonoBehaviour {
    ENGINE_CLASS(Runner, engine::MonoBehaviour)
};

} // namespace AsyncLoaderTest

namespace {

using AsyncLoaderTest::Runner;
using engine::testing::Answer;
using engine::testing::TestHttpServer;

// One callback call. `www` does not keep the request alive, so it is good for comparing addresses
// only; the error is copied as text.
struct Delivery {
    std::string who;
    const engine::WebRequest* www = nullptr;
    std::string error;
};

class AsyncLoaderTest : public drift::testing::GameTest {
protected:
    static AsyncLoader* MakeLoader(const char* name) {
        return engine::GameObject::Create(name)->AddComponent<AsyncLoader>();
    }

    // The callback captures the fixture and appends to its list, so a repeated call shows up as an
    // extra entry.
    AsyncTaskCallBack Record(std::string who) {
        return [this, who](std::shared_ptr<engine::WebRequest> www) {
            m_deliveries.push_back({who, www.get(), www->Error()});
        };
    }

    // Bounded in real time so that a fault fails the test instead of hanging it.
    bool RunFramesUntil(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the first frame, so one that already holds costs no
        // frame.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frame();
            // Frames can pass faster than an answer arrives over the socket; the pause gives the
            // transfer real time.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    TestHttpServer m_server{{
        {"/track.txt", Answer::Normal, 200, "OK", "track data"},
        {"/missing.txt", Answer::Normal, 404, "Not Found", "nothing"},
        {"/held.txt", Answer::Held, 200, "OK", "late data"},
    }};
    std::vector<Delivery> m_deliveries;
};

TEST_F(AsyncLoaderTest, DownloadReachesTheCallbackOnceWhetherItWorkedOrFailed) {
    struct Case {
        const char* path;
        int status;
        const char* reason;
        std::string error;
        std::string endLog;
        bool isDone;
    };
    // A failed download still reaches the callback: status and reason join into "404 Not Found",
    // and the task leaves the list with IsDone() false.
    const std::vector<Case> cases = {
        {"/track.txt", 200, "OK", "", "Loading Done!", true},
        {"/missing.txt", 404, "Not Found", "404 Not Found", "Error Loading data: 404 Not Found", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        m_deliveries.clear();
        log.Clear();
        // The answer waits for Resume, so the load is still running when its task is looked at.
        TestHttpServer server{{{c.path, Answer::Held, c.status, c.reason, "data"}}};
        AsyncLoader* loader = MakeLoader("Loader");
        auto www = engine::WebRequest::Get(server.Url(c.path));
        loader->StartCoroutine(loader->LoadAsset(www, Record("loader")));
        // No frame has run yet, so StartCoroutine itself must carry the routine as far as this log
        // line and the listed task.
        EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Loading from: " + server.Url(c.path)));
        ASSERT_EQ(loader->TaskList().size(), 1u);
        // Shared ownership keeps the task readable after the loader has dropped it from its list.
        const std::shared_ptr<AsyncTask> task = loader->TaskList()[0];
        EXPECT_EQ(task->LoadedData(), www);

        server.Resume();
        ASSERT_TRUE(RunFramesUntil([&] { return !m_deliveries.empty(); }));
        // A few more frames give a wrong second callback the chance to appear before the count is
        // checked.
        Frames(5);
        ASSERT_EQ(m_deliveries.size(), 1u);
        EXPECT_EQ(m_deliveries[0].www, www.get());
        EXPECT_EQ(m_deliveries[0].error, c.error);
        EXPECT_TRUE(log.Has(engine::LogLevel::Info, c.endLog));
        EXPECT_EQ(task->IsDone(), c.isDone);
        EXPECT_TRUE(loader->TaskList().empty());
    }
}

TEST_F(AsyncLoaderTest, LoadsOnTwoLoadersRunSideBySideAndEachLeavesItsOwnList) {
    AsyncLoader* older = MakeLoader("Older");
    AsyncLoader* newer = MakeLoader("Newer");
    // With two loaders alive, INSTANCE() is the one made last.
    EXPECT_EQ(AsyncLoader::INSTANCE(), newer);
    // The load started first gets the held answer, so the second must finish before it; loads that
    // queued behind each other would time out here.
    older->StartCoroutine(older->LoadAsset(engine::WebRequest::Get(m_server.Url("/held.txt")), Record("older")));
    newer->StartCoroutine(newer->LoadAsset(engine::WebRequest::Get(m_server.Url("/track.txt")), Record("newer")));

    ASSERT_TRUE(RunFramesUntil([&] { return m_deliveries.size() == 1; }));
    EXPECT_EQ(m_deliveries[0].who, "newer");
    EXPECT_TRUE(newer->TaskList().empty());
    EXPECT_EQ(older->TaskList().size(), 1u);

    m_server.Resume();
    ASSERT_TRUE(RunFramesUntil([&] { return m_deliveries.size() == 2; }));
    EXPECT_EQ(m_deliveries[1].who, "older");
    EXPECT_EQ(m_deliveries[1].error, "");
    EXPECT_TRUE(older->TaskList().empty()) << "the task left the loader it was started on";
}

TEST_F(AsyncLoaderTest, DestroyedLoaderEndsItsWaitWithoutCallingBack) {
    AsyncLoader* loader = MakeLoader("Loader");
    Runner* runner = engine::GameObject::Create("Caller")->AddComponent<Runner>();
    auto www = engine::WebRequest::Get(m_server.Url("/held.txt"));
    // The routine runs on the caller's object, which outlives the loader, so destroying the loader
    // does not take the running coroutine's owner with it.
    runner->StartCoroutine(loader->LoadAsset(www, Record("loader")));
    engine::Object::Destroy(loader->GetGameObject());
    Frame();

    m_server.Resume();
    // No callback will come, so the request itself is watched for its end.
    ASSERT_TRUE(RunFramesUntil([&] { return www->IsDone(); }));
    Frames(5);
    // The download succeeded, so the missing callback comes from the loader's destruction and not
    // from a failed request.
    EXPECT_EQ(www->Error(), "");
    EXPECT_TRUE(m_deliveries.empty());
    EXPECT_EQ(AsyncLoader::INSTANCE(), nullptr);

    // A null request is accepted: the routine logs a warning and loads nothing.
    runner->StartCoroutine(MakeLoader("Spare")->LoadAsset(nullptr));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "AsyncLoader.LoadAsset: no download was given; nothing is loaded."));
}

} // namespace
