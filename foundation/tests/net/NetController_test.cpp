/*
 * Checks how NetController carries one request from Call to its callback, both when the answer
 * arrives and when CancelRequest cuts it short. The tests hand their only owning reference to the
 * runner and keep a weak one, so an expired weak pointer proves that the runner let go. Frames are
 * pumped by hand, since the coroutine advances with them.
 */
#include "foundation/net/NetController.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/net/WebRequest.h"
#include "engine/net/testing/TestHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::testing::Answer;
using engine::testing::TestHttpServer;

class NetControllerTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Reset here and again in TearDown, so that a runner kept by one test does not reach the
        // next.
        NetController::ResetForTesting();
    }
    void TearDown() override {
        GameTest::TearDown();
        NetController::ResetForTesting();
    }

    // Each call adds one entry to all three lists, so equal indices belong to the same call.
    NetController::Callback Record() {
        return [this](std::shared_ptr<engine::WebRequest> www) {
            m_seen.push_back(www.get());
            m_texts.push_back(www->Text());
            m_errors.push_back(www->Error());
        };
    }

    // Bounded in real time so that a fault fails the test instead of hanging it.
    bool RunFramesUntil(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    TestHttpServer m_server{{
        {"/news.txt", Answer::Normal, 200, "OK", "fresh news"},
        {"/held.txt", Answer::Held, 200, "OK", "late"},
    }};
    // Bare addresses on purpose: owning pointers here would keep the request alive and the
    // expired() checks would fail.
    std::vector<const engine::WebRequest*> m_seen;
    std::vector<std::string> m_texts;
    std::vector<std::string> m_errors;
};

TEST_F(NetControllerTest, CallHandsTheRequestToTheCallbackOnceAndThenLetsGoOfIt) {
    NetController* runner = NetController::GetInstance();
    ASSERT_NE(runner, nullptr);
    auto request = engine::WebRequest::Get(m_server.Url("/news.txt"));
    // Taken before the move below, which leaves `request` empty.
    const engine::WebRequest* address = request.get();
    const std::weak_ptr<engine::WebRequest> watched = request;
    runner->StartCoroutine(runner->Call(std::move(request), Record()));
    // The request is current as soon as StartCoroutine returns, before any frame.
    EXPECT_EQ(runner->CurrentRequest().get(), address);

    // A later copy removes its own object; the first runner stays.
    engine::Handle<engine::GameObject> copy(engine::GameObject::Create("LaterRunner"));
    // The handle can still be asked after its object is destroyed, and then gives null.
    copy->AddComponent<NetController>();
    ASSERT_TRUE(RunFramesUntil([&] { return !m_seen.empty(); }));
    Frames(5);

    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_EQ(NetController::GetInstance(), runner);
    ASSERT_EQ(m_seen.size(), 1u);
    EXPECT_EQ(m_seen[0], address);
    EXPECT_EQ(m_texts[0], "fresh news");
    EXPECT_EQ(m_errors[0], "");
    EXPECT_EQ(runner->CurrentRequest(), nullptr);
    EXPECT_TRUE(watched.expired()) << "the runner keeps no reference after the callback";
}

TEST_F(NetControllerTest, CancelledRequestReachesTheCallbackOnceWithAnAbortError) {
    NetController* runner = NetController::GetInstance();
    auto request = engine::WebRequest::Get(m_server.Url("/held.txt"));
    const std::weak_ptr<engine::WebRequest> watched = request;
    runner->StartCoroutine(runner->Call(std::move(request), Record()));
    // Waits until the server has seen the request, so the cancel meets one that is under way.
    ASSERT_TRUE(RunFramesUntil([&] { return !m_server.Requests().empty(); }));

    runner->CancelRequest();
    // CancelRequest clears the current request at once, while the wait below allows the callback
    // to come in a later frame.
    EXPECT_EQ(runner->CurrentRequest(), nullptr);
    ASSERT_TRUE(RunFramesUntil([&] { return !m_seen.empty(); }));
    // The held answer is released after the abort; it must not cause a second callback.
    m_server.Resume();
    Frames(5);

    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(m_errors[0], "Request aborted");
    EXPECT_TRUE(watched.expired());
    runner->CancelRequest(); // nothing current: nothing happens
}

} // namespace
