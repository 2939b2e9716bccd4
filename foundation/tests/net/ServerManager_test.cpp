/*
 * Runs ServerManager's web requests end to end against a test HTTP server and checks what the
 * callbacks hear, in which frame, and what is left afterwards. Tests send through the static calls
 * with a callback from Record(), which copies the response into m_answers, then use RunFramesUntil
 * to step the engine until the awaited answers or requests are there. The manager sits behind
 * static state, so the fixture resets it before and after each test. The path a test picks on the
 * server decides how its job ends: answered, failed, held until Resume(), or never answered.
 */
#include "foundation/net/ServerManager.h"

#include "foundation/game/CONST.h"
#include "foundation/store/Encription.h"
#include "foundation/game/GameKeys.h"
#include "foundation/game/KEYS.h"
#include "foundation/testing/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/net/testing/TestHttpServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::testing::SeenRequest;
using engine::testing::TestHttpServer;
using Served = engine::testing::Answer;
using ::testing::MatchesRegex;
using ::testing::Not;
using ::testing::IsEmpty;

// What a callback saw, read during the call (the request is released right after it).
struct Heard {
    int jobId = 0;
    std::string text;
    std::string error;
    // Start and end are points on the engine's game clock, so they compare directly with
    // Time::GameTime().
    float startTime = 0.0f;
    float endTime = 0.0f;
    float responseTime = 0.0f;
    // Clock and frame number are read inside the callback, which lets a test prove in which frame
    // the answer was delivered.
    float gameTimeAtCall = 0.0f;
    std::int64_t frameAtCall = 0;
};

class ServerManagerTest : public drift::testing::GameTest {
protected:
    // The manager and the settings return to their defaults before each test, so a manager made by
    // an earlier test cannot answer for this one.
    void SetUp() override {
        GameTest::SetUp();
        ServerManager::ResetForTesting();
        KEYS::SetSettingsForTesting(GameKeys{});
    }
    void TearDown() override {
        // The default time-out is shared by later requests and one test lowers it to 0.3 seconds.
        // Restoring it here also covers a test that stopped early at a failed ASSERT.
        engine::WebRequest::SetDefaultTimeout(120.0);
        GameTest::TearDown();
        ServerManager::ResetForTesting();
        KEYS::ResetForTesting();
    }

    // The callback captures the fixture and appends to m_answers, so several jobs can share the
    // list; answers stand in order of arrival and are told apart by jobId.
    ServerCallback Record() {
        return [this](sServerResponse response) {
            Heard answer;
            answer.jobId = response.m_jobId;
            answer.text = response.m_requestedWWW->Text();
            answer.error = response.m_requestedWWW->Error();
            answer.startTime = response.m_startTime;
            answer.endTime = response.m_endTime;
            answer.responseTime = response.m_responseTime;
            answer.gameTimeAtCall = engine::Time::GameTime();
            answer.frameAtCall = engine::Time::FrameCount();
            m_answers.push_back(answer);
        };
    }

    // Runs frames until the condition holds; bounded in real time so a fault fails, not hangs.
    bool RunFramesUntil(const std::function<bool()>& condition) {
        // The limit uses the steady clock and not engine time, because the server and the web
        // thread work in real time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the first frame, so one that already holds runs no frame
        // at all.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frame();
            // The short sleep gives the server and web threads real time to work between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Builds the form body the server should have received. It uses the same cipher call, key and
    // iv as the requests, so a match shows which text was sent and under which key, not that the
    // cipher itself is right.
    static std::string DataField(const std::string& text) {
        return "data=" + Encription::SimpleTripleDes(text, Encription::COMMON_KEY(), Encription::COMMON_IV()).text;
    }

    static int Managers() { return static_cast<int>(engine::FindObjectsOfType<ServerManager>(true).size()); }

    // A row holds the path, the way of answering, the status, the reason and the body. Held rows
    // wait for Resume(); the Hang row needs no status or body because it sends no answer.
    TestHttpServer m_server{{
        {"/viewscore.php", Served::Normal, 200, "OK", "board"},
        {"/update_email.php", Served::Normal, 200, "OK", "mail stored"},
        {"/count.php", Served::Normal, 200, "OK", "7"},
        {"/versions.xml", Served::Normal, 200, "OK", "<versions/>"},
        {"/broken.php", Served::Normal, 500, "Internal Server Error", "oops"},
        {"/held.php", Served::Held, 200, "OK", "late board"},
        {"/silent.php", Served::Hang},
    }};
    std::vector<Heard> m_answers;
    const std::string m_key = Encription::COMMON_KEY();
    const std::string m_iv = Encription::COMMON_IV();
};

TEST_F(ServerManagerTest, JobsOfEveryKindShareOneCountAndOneManagerMadeOnDemand) {
    // INSTANCE() only looks and does not create, so it is null until the first request below makes
    // the manager.
    ASSERT_EQ(ServerManager::INSTANCE(), nullptr);
    // Ids are compared with the count read here, so the test holds for any starting value: from 4,
    // the five jobs get 4 to 8 and the count ends at 9.
    const int first = ServerManager::JOB_COUNT();

    const std::shared_ptr<ServerJob> board =
        ServerManager::UpdateLeaderBoard("score line", Record(), m_server.Url("/viewscore.php"), m_key, m_iv);
    ServerManager* manager = ServerManager::INSTANCE();
    ASSERT_NE(manager, nullptr);
    const int email = ServerManager::UpdateEmail("me@example.org", Record(), m_server.Url("/update_email.php"), m_key, m_iv);
    const int count = ServerManager::GetUUIDCount("device-id", Record(), m_server.Url("/count.php"), m_key, m_iv);
    const int version = ServerManager::GetVersion(Record(), m_server.Url("/versions.xml"));
    const int versionAgain = ServerManager::GetVersion(Record(), m_server.Url("/versions.xml"));

    EXPECT_EQ(board->JobId(), first);
    EXPECT_EQ(email, first + 1);
    EXPECT_EQ(count, first + 2);
    EXPECT_EQ(version, first + 3);
    EXPECT_EQ(versionAgain, first + 4);
    EXPECT_EQ(ServerManager::JOB_COUNT(), first + 5);
    EXPECT_EQ(ServerManager::INSTANCE(), manager);
    EXPECT_EQ(Managers(), 1);
    // No frame has run yet, so no job has finished. One leaderboard job and two version jobs make
    // 3; the email and count jobs take ids but are not in the list.
    EXPECT_EQ(ServerManager::JobList().size(), 3u) << "the leaderboard and version jobs are listed";

    ASSERT_TRUE(RunFramesUntil([&] { return m_answers.size() == 5; }));
    // The five answers can arrive in any order, so they are sorted by job id before the
    // comparison.
    std::map<int, std::string> texts;
    for (const Heard& answer : m_answers) {
        EXPECT_EQ(answer.error, "");
        texts[answer.jobId] = answer.text;
    }
    EXPECT_EQ(texts, (std::map<int, std::string>{{first, "board"},
                                                 {first + 1, "mail stored"},
                                                 {first + 2, "7"},
                                                 {first + 3, "<versions/>"},
                                                 {first + 4, "<versions/>"}}));
    // A listed job leaves the list when it ends, so an empty list means nothing is still waiting.
    EXPECT_THAT(ServerManager::JobList(), IsEmpty());

    std::map<std::string, std::string> posted;
    std::set<std::string> versionTargets;
    for (const SeenRequest& seen : m_server.Requests()) {
        if (seen.method == "POST") posted[seen.target] = seen.body;
        if (seen.method == "GET") {
            // MatchesRegex has to match the whole target, so a further parameter or a value that
            // is not a number would fail.
            EXPECT_THAT(seen.target, MatchesRegex("/versions\\.xml\\?nocache=[0-9]+"));
            versionTargets.insert(seen.target);
        }
    }
    EXPECT_EQ(posted, (std::map<std::string, std::string>{{"/viewscore.php", DataField("score line")},
                                                          {"/update_email.php", DataField("me@example.org")},
                                                          {"/count.php", DataField("device-id")}}));
    EXPECT_EQ(versionTargets.size(), 2u) << "each version check draws its own nocache value";
}

// Sends two requests to the held path and silences one of them, so both jobs end under the same
// conditions and differ only in their callback.
TEST_F(ServerManagerTest, RemovedCallbackHearsNothingAndTheRequestIsStillReleased) {
    const std::shared_ptr<ServerJob> dropped =
        ServerManager::UpdateLeaderBoard("closed screen", Record(), m_server.Url("/held.php"), m_key, m_iv);
    const std::shared_ptr<ServerJob> kept =
        ServerManager::UpdateLeaderBoard("open screen", Record(), m_server.Url("/held.php"), m_key, m_iv);
    // A weak pointer watches the request without keeping it alive; a shared pointer here would
    // itself stop expired() from becoming true.
    const std::weak_ptr<engine::WebRequest> droppedRequest = dropped->m_response.m_requestedWWW;
    dropped->RemoveCallBack();
    // Both requests still reach the server, so removing the callback does not cancel the sending.
    ASSERT_TRUE(RunFramesUntil([&] { return m_server.Requests().size() == 2; }));
    // The answers are still held, so a callback in these frames would have fired without an
    // answer.
    Frames(3);
    EXPECT_THAT(m_answers, IsEmpty());

    m_server.Resume();
    // Waits for the list and not for m_answers, because the silenced job adds no answer that could
    // show it has ended.
    ASSERT_TRUE(RunFramesUntil([&] { return ServerManager::JobList().empty(); }));
    // Further frames give an unwanted second callback the chance to show up before the count is
    // checked.
    Frames(3);
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_answers[0].jobId, kept->JobId());
    EXPECT_EQ(m_answers[0].text, "late board");
    EXPECT_TRUE(droppedRequest.expired()) << "the silent job released its request";
    // The test still owns both jobs, so a null request proves the job let go of it by itself and
    // not through its own destruction.
    EXPECT_EQ(dropped->m_response.m_requestedWWW, nullptr);
    EXPECT_EQ(kept->m_response.m_requestedWWW, nullptr);
}

// Sends one leaderboard request per case and applies the same checks to each, so success, server
// error, time-out and failed connection must all follow one callback and timing rule.
TEST_F(ServerManagerTest, FailedRequestCallsBackOnceWithItsResponseTime) {
    // The player sees the leaderboards screen's own time-out; the engine's ends the request later.
    EXPECT_GT(engine::WebRequest::DefaultTimeout(), CONST::LB_TIME_OUT);
    struct Case {
        const char* name;
        std::string url;
        double timeoutSeconds;
        std::string error; // "*": any error
    };
    // Where a case may end by time-out, its limit must stay below the 10 seconds of
    // RunFramesUntil, or the wait would give up first; 0.3 and 5.0 both do.
    const std::vector<Case> cases = {
        {"answered", m_server.Url("/viewscore.php"), 120.0, ""},
        {"server error", m_server.Url("/broken.php"), 120.0, "500 Internal Server Error"},
        {"never answers", m_server.Url("/silent.php"), 0.3, "Request timeout"},
        {"shipped address, no server", KEYS::SCORE_URL_LIVE(), 5.0, "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_answers.clear();
        // Set before the request is made, so that the request runs under this case's limit.
        engine::WebRequest::SetDefaultTimeout(c.timeoutSeconds);
        Frames(2);
        // No frame runs between these reads and the send, so the start time can be compared
        // exactly.
        const float sentAt = engine::Time::GameTime();
        const std::int64_t sentInFrame = engine::Time::FrameCount();
        const std::shared_ptr<ServerJob> job = ServerManager::UpdateLeaderBoard("line", Record(), c.url, m_key, m_iv);
        EXPECT_THAT(m_answers, IsEmpty()) << "never inside the call that sent the request";
        ASSERT_TRUE(RunFramesUntil([&] { return !m_answers.empty(); }));
        // Five extra frames would reveal a second callback for the same job.
        Frames(5);
        ASSERT_EQ(m_answers.size(), 1u);
        const Heard& answer = m_answers[0];
        EXPECT_EQ(answer.jobId, job->JobId());
        if (c.error == "*")
            EXPECT_THAT(answer.error, Not(IsEmpty()));
        else
            EXPECT_EQ(answer.error, c.error);
        EXPECT_EQ(answer.startTime, sentAt);
        // Exact equality holds because the job's end time and the callback's reading come from the
        // same frame's clock.
        EXPECT_EQ(answer.endTime, answer.gameTimeAtCall);
        EXPECT_GT(answer.frameAtCall, sentInFrame);
        EXPECT_GT(answer.responseTime, 0.0f);
        EXPECT_FLOAT_EQ(answer.responseTime, answer.endTime - answer.startTime);
        EXPECT_THAT(ServerManager::JobList(), IsEmpty());
    }
}

// A refusal can be complete before the job's first step; whether it is depends on the web
// thread. Here the answer is complete first, always, so the outcome is fixed: the job takes it
// in the next frame, and the response time is that frame's game time.
TEST_F(ServerManagerTest, AnswerCompleteBeforeTheFirstStepIsTakenInTheNextFrame) {
    // The request is made directly and no frame runs while it completes, so no job can step in the
    // meantime.
    const auto request = engine::WebRequest::Get(m_server.Url("/viewscore.php"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request->IsDone() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(request->IsDone());
    Frames(2);
    const float startedAt = engine::Time::GameTime();
    const std::int64_t startedInFrame = engine::Time::FrameCount();

    // The job is built by hand, without the sending calls, so the test decides when its first step
    // runs. Instance(), unlike INSTANCE(), makes the manager needed to run the coroutine.
    const auto job = std::make_shared<ServerJob>(request, Record(), 7);
    ASSERT_TRUE(ServerManager::Instance()->StartCoroutine(job->StartJob()).IsValid());
    EXPECT_THAT(m_answers, IsEmpty()) << "not in the frame the job started";
    Frame();
    ASSERT_EQ(m_answers.size(), 1u);
    const Heard& answer = m_answers[0];
    EXPECT_EQ(answer.text, "board");
    EXPECT_EQ(answer.frameAtCall, startedInFrame + 1);
    EXPECT_EQ(answer.startTime, startedAt);
    EXPECT_EQ(answer.endTime, engine::Time::GameTime());
    EXPECT_FLOAT_EQ(answer.responseTime, engine::Time::DeltaTime());
    EXPECT_GT(answer.responseTime, 0.0f);
    EXPECT_EQ(job->m_response.m_requestedWWW, nullptr) << "released after the callback";
}

// Loads two scenes that both place a manager. The first becomes the instance; the second must give
// way without disturbing a job already in flight.
TEST_F(ServerManagerTest, SceneCopyTakesOverWhenFirstAndStandsDownLater) {
    for (const char* scene : {"first", "second"})
        engine::SceneManager::RegisterScene(scene, [] {
            engine::GameObject::Create("ServerObject")->AddComponent<ServerManager>();
        });
    engine::SceneManager::LoadScene("first");
    ServerManager* placed = ServerManager::INSTANCE();
    ASSERT_NE(placed, nullptr);

    // The held answer keeps this job running across the second load, so a manager lost with its
    // scene would show as a missing callback.
    const std::shared_ptr<ServerJob> job =
        ServerManager::UpdateLeaderBoard("line", Record(), m_server.Url("/held.php"), m_key, m_iv);
    EXPECT_EQ(ServerManager::INSTANCE(), placed) << "the request used the placed manager";

    engine::SceneManager::LoadScene("second");
    // The surplus copy is counted only after a frame, which gives its removal time to take effect.
    Frame();
    EXPECT_EQ(ServerManager::INSTANCE(), placed);
    EXPECT_EQ(Managers(), 1) << "the second scene's copy removed itself";

    m_server.Resume();
    ASSERT_TRUE(RunFramesUntil([&] { return !m_answers.empty(); }));
    EXPECT_EQ(m_answers[0].text, "late board") << "the job outlived the scene load with its manager";
    EXPECT_EQ(Managers(), 1);
}

// Gives one call a bad key with a good iv and the other a good key with a bad iv, so each of the
// two is shown to be enough for a refusal.
TEST_F(ServerManagerTest, RefusedCipherKeySendsNothing) {
    const int next = ServerManager::JOB_COUNT();
    const std::shared_ptr<ServerJob> job =
        ServerManager::UpdateLeaderBoard("line", Record(), m_server.Url("/viewscore.php"), "too short", m_iv);
    const int email = ServerManager::UpdateEmail("me@example.org", Record(), m_server.Url("/update_email.php"), m_key, "iv");
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Warning,
                                  "ServerManager.UpdateLeaderBoard: the request cipher refused its key or iv"));
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Warning, "ServerManager.UpdateEmail: the request cipher refused"));
    // A refused leaderboard call still returns a job, with id -1, so a caller can use it without a
    // null check, as RemoveCallBack() below does.
    EXPECT_EQ(job->JobId(), -1);
    EXPECT_EQ(email, -1);
    // A refusal uses up no id: the next job that is sent gets the number it would have had anyway.
    EXPECT_EQ(ServerManager::JOB_COUNT(), next);
    job->RemoveCallBack();
    // Twenty frames give a request sent by mistake time to reach the server or call back.
    Frames(20);
    EXPECT_THAT(m_answers, IsEmpty());
    EXPECT_THAT(m_server.Requests(), IsEmpty());
    EXPECT_THAT(ServerManager::JobList(), IsEmpty());
}

} // namespace
