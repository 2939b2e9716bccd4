/*
 * Runs WebRequest against a local HTTP server with scripted answers and against temporary files,
 * and checks what a caller can read back: text, bytes, status code, error and progress. The
 * fixture owns the server, and its route table decides whether a path answers, redirects, echoes,
 * hangs or stalls. A test starts its requests, polls them with bounded waits and then compares the
 * results, in several cases also with the server's own record of what arrived.
 */
#include "engine/net/WebRequest.h"

#include "engine/core/Log.h"
#include "engine/net/WebForm.h"
#include "engine/net/testing/TestHttpServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

using namespace std::chrono_literals;
using engine::testing::Answer;
using engine::testing::Route;
using engine::testing::SeenRequest;
using engine::testing::TestHttpServer;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Gives two runs of the byte values 0 to 255 (i = 300 yields byte 44), so zero bytes, line ends
// and bytes above 127 all have to survive the transfer.
std::string BinaryBody()
{
    std::string body;
    for (int i = 0; i < 512; ++i) {
        body += static_cast<char>(i % 256);
    }
    return body;
}

std::vector<std::uint8_t> AsBytes(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Polls as the game thread would; bounded so that a broken request fails the test.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so one that already holds succeeds even when the
    // limit has run out.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

bool WaitDone(const WebRequest& request, std::chrono::milliseconds limit = 10s)
{
    return WaitUntil([&] { return request.IsDone(); }, limit);
}

// A file in the test's temporary folder, removed again at the end of the test.
class TempFile {
public:
    // The process id in the name keeps parallel test runs apart; within one process, two live
    // files need different names.
    TempFile(const std::string& name, const std::string& contents)
        : m_path(std::filesystem::temp_directory_path() / ("drift_net_" + std::to_string(::getpid()) + "_" + name))
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a request can open it.
        std::ofstream(m_path, std::ios::binary) << contents;
    }
    ~TempFile() { std::filesystem::remove(m_path); }
    std::string Url() const { return "file://" + m_path.string(); }

private:
    std::filesystem::path m_path;
};

class WebRequestTest : public ::testing::Test {
protected:
    static std::vector<Route> Routes()
    {
        return {
            {"/hello", Answer::Normal, 200, "OK", "Hello, drift", ""},
            {"/binary", Answer::Normal, 200, "OK", BinaryBody(), "Content-Type: application/octet-stream\r\n"},
            {"/submit", Answer::Normal, 200, "OK", "thanks", ""},
            {"/boom", Answer::Normal, 500, "Internal Server Error", "boom body", ""},
            {"/gone", Answer::Normal, 404, "Not Found", "nothing here", ""},
            {"/later", Answer::Normal, 503, "Back In Five", "come back", ""},
            {"/moved", Answer::Normal, 302, "Found", "", "Location: /hello\r\n"},
            {"/echo", Answer::EchoTarget, 200, "OK", "", ""},
            {"/hang", Answer::Hang, 200, "OK", "", ""},
            {"/stall", Answer::Stall, 200, "OK", std::string(256 * 1024, 'x'), ""},
        };
    }

    // The default time-out is static and outlives the fixture, so a test that lowers it to 0.3 s
    // would otherwise shorten requests in later tests. Google Test calls this even after a failed
    // ASSERT.
    void TearDown() override { WebRequest::SetDefaultTimeout(120.0); }

    // Google Test builds a new fixture for each test, so the request counts checked below cover
    // one test alone.
    TestHttpServer m_server{Routes()};
};

TEST_F(WebRequestTest, GetReturnsTextAndBytes)
{
    const auto text = WebRequest::Get(m_server.Url("/hello"));
    const auto binary = WebRequest::Get(m_server.Url("/binary"));
    EXPECT_EQ(text->Url(), m_server.Url("/hello"));
    ASSERT_TRUE(WaitDone(*text));
    ASSERT_TRUE(WaitDone(*binary));

    EXPECT_EQ(text->Error(), "");
    EXPECT_EQ(text->ResponseCode(), 200);
    EXPECT_EQ(text->Text(), "Hello, drift");
    EXPECT_EQ(text->Bytes(), AsBytes("Hello, drift"));
    EXPECT_EQ(text->Progress(), 1.0f);

    EXPECT_EQ(binary->Error(), "");
    EXPECT_EQ(binary->Bytes(), AsBytes(BinaryBody()));
    // Both sides are std::string, so the comparison runs past the zero bytes in the body and would
    // notice a text cut off at the first one.
    EXPECT_EQ(binary->Text(), BinaryBody());

    for (const SeenRequest& seen : m_server.Requests()) {
        EXPECT_EQ(seen.method, "GET");
    }
}

TEST_F(WebRequestTest, PostSendsEscapedFormFields)
{
    WebForm form;
    form.AddField("name", "Drift King & co");
    form.AddField("city", "Z\xC3\xBCrich");
    form.AddField("note", "100% a+b=c");
    form.AddField("score", 42);
    const auto request = WebRequest::Post(m_server.Url("/submit"), form);
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Text(), "thanks");

    const std::vector<SeenRequest> seen = m_server.Requests();
    // Must be fatal: with no recorded request, the seen[0] accesses below would read past the end
    // of an empty vector.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/submit");
    EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
    // The body is compared as sent, still escaped: a space turns into +, while a literal + becomes
    // %2B, so the two stay distinct. The separators & and = inside values become %26 and %3D, and
    // the two UTF-8 bytes of the accented letter are escaped one by one.
    EXPECT_EQ(seen[0].body, "name=Drift+King+%26+co&city=Z%C3%BCrich&note=100%25+a%2Bb%3Dc&score=42");
}

TEST_F(WebRequestTest, HttpErrorStatusGivesCodeAndReasonAndKeepsBody)
{
    struct Case {
        const char* path;
        long code;
        const char* error;
        const char* body;
    };
    // The usual phrase for 503 is "Service Unavailable"; the different one here shows that the
    // error text comes from the server's status line and not from a built-in table.
    const std::vector<Case> cases = {
        {"/boom", 500, "500 Internal Server Error", "boom body"},
        {"/gone", 404, "404 Not Found", "nothing here"},
        {"/later", 503, "503 Back In Five", "come back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto request = WebRequest::Get(m_server.Url(c.path));
        ASSERT_TRUE(WaitDone(*request));
        EXPECT_EQ(request->Error(), c.error);
        EXPECT_EQ(request->ResponseCode(), c.code);
        EXPECT_EQ(request->Text(), c.body);
    }
}

TEST_F(WebRequestTest, RedirectsAreFollowedToHttpOnly)
{
    const auto followed = WebRequest::Get(m_server.Url("/moved"));
    ASSERT_TRUE(WaitDone(*followed));
    EXPECT_EQ(followed->Error(), "");
    // The code belongs to the last response in the chain, so the 302 in between is not visible to
    // the caller.
    EXPECT_EQ(followed->ResponseCode(), 200);
    EXPECT_EQ(followed->Text(), "Hello, drift");

    // A server must not be able to make the game read a local file.
    const TempFile secret("secret.txt", "local secret");
    // The redirect target exists and is readable while the request runs, so a failure cannot be
    // put down to a missing file.
    TestHttpServer evil({{"/steal", Answer::Normal, 302, "Found", "", "Location: " + secret.Url() + "\r\n"}});
    const auto refused = WebRequest::Get(evil.Url("/steal"));
    ASSERT_TRUE(WaitDone(*refused));
    EXPECT_THAT(refused->Error(), Not(IsEmpty()));
    EXPECT_THAT(refused->Text(), Not(HasSubstr("local secret")));
}

TEST_F(WebRequestTest, SilentServerTimesOut)
{
    // This request carries its limit as an argument and starts before the default changes. The
    // second one passes none, so it ends in time only if the new default applies to it.
    const auto own = WebRequest::Get(m_server.Url("/hang"), 0.3);
    WebRequest::SetDefaultTimeout(0.3);
    EXPECT_EQ(WebRequest::DefaultTimeout(), 0.3);
    const auto byDefault = WebRequest::Get(m_server.Url("/hang"));
    for (const auto& request : {own, byDefault}) {
        // The 5 s bound lies well above the 0.3 s time-out and far below the 120 s that TearDown
        // sets, so a request that missed the short limit fails here.
        ASSERT_TRUE(WaitDone(*request, 5s));
        EXPECT_EQ(request->Error(), "Request timeout");
        EXPECT_EQ(request->ResponseCode(), 0);
        EXPECT_EQ(request->Text(), "");
    }
}

TEST_F(WebRequestTest, InvalidTimeoutsAreRefusedWithAWarning)
{
    LogCapture capture;
    Log::SetConsoleEnabled(false);
    // A known valid value comes first: the refused ones must leave it untouched, and requests that
    // fall back to it end quickly.
    WebRequest::SetDefaultTimeout(0.3);
    for (const double bad : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(bad);
        capture.Clear();
        WebRequest::SetDefaultTimeout(bad);
        EXPECT_EQ(WebRequest::DefaultTimeout(), 0.3);
        EXPECT_TRUE(capture.HasContaining(LogLevel::Warning, "default time-out must be a positive number"));

        // Cleared again so that the warning from SetDefaultTimeout cannot stand in for the one
        // expected from Get.
        capture.Clear();
        const auto request = WebRequest::Get(m_server.Url("/hang"), bad);
        EXPECT_TRUE(capture.HasContaining(LogLevel::Warning, "using the default"));
        ASSERT_TRUE(WaitDone(*request, 5s));
        EXPECT_EQ(request->Error(), "Request timeout");
    }
    Log::SetConsoleEnabled(true);
}

TEST_F(WebRequestTest, RefusedConnectionGivesCurlText)
{
    // Bound but not listening: the kernel refuses connections to this port.
    const int blocker = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(blocker, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(blocker, reinterpret_cast<sockaddr*>(&address), length), 0);
    // The port was left at zero, which lets the kernel choose a free one during bind; getsockname
    // reads back which it was.
    ASSERT_EQ(::getsockname(blocker, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string port = std::to_string(ntohs(address.sin_port));

    const auto request = WebRequest::Get("http://127.0.0.1:" + port + "/");
    // The result is stored rather than asserted at once, so that the socket is closed before a
    // failed assertion can leave the test. Until then the bound socket keeps the port from being
    // taken by another listener.
    const bool done = WaitDone(*request);
    ::close(blocker);
    ASSERT_TRUE(done);
    EXPECT_THAT(request->Error(), HasSubstr("Failed to connect to 127.0.0.1 port " + port));
    EXPECT_EQ(request->ResponseCode(), 0);
}

TEST_F(WebRequestTest, FileAddressesReadLocalFiles)
{
    const std::string contents = BinaryBody() + "\nend";
    const TempFile file("track.bin", contents);
    const auto found = WebRequest::Get(file.Url());
    const auto missing = WebRequest::Get(file.Url() + ".missing");
    ASSERT_TRUE(WaitDone(*found));
    ASSERT_TRUE(WaitDone(*missing));

    EXPECT_EQ(found->Error(), "");
    EXPECT_EQ(found->Bytes(), AsBytes(contents));
    // A file transfer has no HTTP status, so the code is 0 even on success. Callers have to judge
    // by Error, since a failed connection gives 0 as well.
    EXPECT_EQ(found->ResponseCode(), 0);

    EXPECT_THAT(missing->Error(), Not(IsEmpty()));
    EXPECT_THAT(missing->Bytes(), IsEmpty());
}

TEST_F(WebRequestTest, OtherSchemesAreRefused)
{
    // The address is that of the running HTTP server, so a request sent despite its scheme could
    // reach a listener and show up in the final check on recorded requests.
    const std::string hostPort = "127.0.0.1:" + std::to_string(m_server.Port());
    for (const std::string scheme : {"ftp", "gopher", "dict", "telnet"}) {
        SCOPED_TRACE(scheme);
        const auto request = WebRequest::Get(scheme + "://" + hostPort + "/hello");
        ASSERT_TRUE(WaitDone(*request));
        EXPECT_THAT(request->Error(), Not(IsEmpty()));
    }
    EXPECT_THAT(m_server.Requests(), IsEmpty());
}

TEST_F(WebRequestTest, ProgressFollowsTheDownload)
{
    const auto request = WebRequest::Get(m_server.Url("/stall"));
    // Waits for the first part of the 262144-byte body. The server holds back the rest until
    // Resume, which keeps the request in this half-finished state while the checks below run.
    ASSERT_TRUE(WaitUntil([&] { return request->Progress() > 0.0f; }));
    EXPECT_FALSE(request->IsDone());
    EXPECT_LT(request->Progress(), 1.0f);
    // Data that has already arrived stays hidden until the request is done; only Progress tells of
    // it.
    EXPECT_THAT(request->Bytes(), IsEmpty());

    m_server.Resume();
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Progress(), 1.0f);
    EXPECT_EQ(request->Text(), std::string(256 * 1024, 'x'));
}

TEST_F(WebRequestTest, ReleaseCancelsARunningTransfer)
{
    auto released = WebRequest::Get(m_server.Url("/hang"));
    auto dropped = WebRequest::Get(m_server.Url("/hang"));
    // Both requests must have reached the server first; otherwise Release could hit a transfer
    // that had not started, and the server would have no connection to see closed.
    ASSERT_TRUE(WaitUntil([&] { return m_server.Requests().size() == 2; }));

    released->Release();
    EXPECT_TRUE(released->IsDone());
    EXPECT_EQ(released->Error(), "Request aborted");
    // A second Release is allowed and leaves the error as it was.
    released->Release();
    EXPECT_EQ(released->Error(), "Request aborted");

    // Destroying a running request releases it too.
    dropped.reset();
    // The server notices the closed connections on its own time, hence the polling. The count of 2
    // covers the explicit release and the destroyed request.
    EXPECT_TRUE(WaitUntil([&] { return m_server.ClosedByClient() == 2; }));
}

TEST_F(WebRequestTest, ReleaseKeepsTheResultOfAFinishedRequest)
{
    const auto request = WebRequest::Get(m_server.Url("/hello"));
    ASSERT_TRUE(WaitDone(*request));
    // Once a request is done there is nothing to cancel, so Release must not replace the result
    // with "Request aborted".
    request->Release();
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Text(), "Hello, drift");
}

TEST_F(WebRequestTest, ManyRequestsRunAtOnce)
{
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (int i = 0; i < 20; ++i) {
        // Each request asks for its own target and the server echoes it, so answers swapped
        // between transfers show up as a wrong number.
        requests.push_back(WebRequest::Get(m_server.Url("/echo?n=" + std::to_string(i))));
    }
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(WaitDone(*requests[i]));
        EXPECT_EQ(requests[i]->Error(), "");
        EXPECT_EQ(requests[i]->Text(), "/echo?n=" + std::to_string(i));
    }
    EXPECT_EQ(m_server.Requests().size(), 20u);
}

} // namespace
} // namespace engine
