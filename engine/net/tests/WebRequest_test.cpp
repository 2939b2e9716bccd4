#include "engine/net/WebRequest.h"

#include "engine/core/Log.h"
#include "engine/net/WebForm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Requests here go to 127.0.0.1 only; a proxy from the environment must not see them.
// Set before any test so that no worker thread reads the environment meanwhile.
class NoProxyEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ::setenv("no_proxy", "*", 1);
        ::setenv("NO_PROXY", "*", 1);
    }
};
const auto* const kNoProxy = ::testing::AddGlobalTestEnvironment(new NoProxyEnvironment);

enum class Answer {
    Normal,     // status, reason and body of the route
    EchoTarget, // 200 with the request target as body
    Hang,       // reads the request and never answers
    Stall,      // sends the headers and half the body, the rest after Resume()
};

struct Route {
    std::string path;
    Answer answer = Answer::Normal;
    int status = 200;
    std::string reason = "OK";
    std::string body;
    std::string extraHeaders; // each ending in "\r\n"
};

struct SeenRequest {
    std::string method;
    std::string target;
    std::string contentType;
    std::string body;
};

// An HTTP/1.1 server on an ephemeral loopback port, answering one request per
// connection from a table of routes. Every wait is bounded and ends at destruction.
class TestHttpServer {
public:
    explicit TestHttpServer(std::vector<Route> routes) : m_routes(std::move(routes))
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof(address);
        const bool ok = m_listen >= 0 && ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                        ::listen(m_listen, 64) == 0 &&
                        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        if (!ok) {
            ADD_FAILURE() << "test server could not listen on 127.0.0.1";
            return;
        }
        m_port = ntohs(address.sin_port);
        m_acceptThread = std::thread([this] { AcceptLoop(); });
    }

    ~TestHttpServer()
    {
        m_stop = true;
        if (m_acceptThread.joinable()) {
            m_acceptThread.join();
        }
        for (std::thread& connection : m_connections) {
            connection.join();
        }
        if (m_listen >= 0) {
            ::close(m_listen);
        }
    }

    int Port() const { return m_port; }
    std::string Url(const std::string& target) const { return "http://127.0.0.1:" + std::to_string(m_port) + target; }

    std::vector<SeenRequest> Requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }

    // Hanging or stalled connections that the client closed before the server did.
    int ClosedByClient() const { return m_closedByClient.load(); }

    void Resume() { m_resume = true; }

private:
    static constexpr auto kStep = 10ms;
    static constexpr int kMaxConnections = 100;

    void AcceptLoop()
    {
        while (!m_stop) {
            pollfd listener{m_listen, POLLIN, 0};
            if (::poll(&listener, 1, static_cast<int>(kStep.count())) <= 0) {
                continue;
            }
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client < 0) {
                continue;
            }
            if (m_connections.size() >= kMaxConnections) {
                ::close(client);
                continue;
            }
            m_connections.emplace_back([this, client] {
                Serve(client);
                ::close(client);
            });
        }
    }

    // False when the peer closed the connection or the server is stopping.
    bool WaitReadable(int fd) const
    {
        while (!m_stop) {
            pollfd peer{fd, POLLIN, 0};
            const int ready = ::poll(&peer, 1, static_cast<int>(kStep.count()));
            if (ready > 0) {
                return true;
            }
            if (ready < 0) {
                return false;
            }
        }
        return false;
    }

    bool ReadRequest(int fd, SeenRequest& request)
    {
        std::string data;
        std::size_t headerEnd = std::string::npos;
        char buffer[4096];
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            if (!WaitReadable(fd)) {
                return false;
            }
            const ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
            if (got <= 0 || data.size() > 1 << 20) {
                return false;
            }
            data.append(buffer, static_cast<std::size_t>(got));
        }
        const std::string head = data.substr(0, headerEnd);
        const std::size_t firstSpace = head.find(' ');
        const std::size_t secondSpace = head.find(' ', firstSpace + 1);
        request.method = head.substr(0, firstSpace);
        request.target = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        std::size_t contentLength = 0;
        std::size_t lineStart = head.find("\r\n");
        while (lineStart != std::string::npos) {
            lineStart += 2;
            const std::size_t lineEnd = head.find("\r\n", lineStart);
            const std::string line = head.substr(lineStart, lineEnd - lineStart);
            const std::size_t colon = line.find(':');
            std::string name = line.substr(0, colon);
            for (char& c : name) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            const std::string value = colon == std::string::npos ? "" : line.substr(line.find_first_not_of(' ', colon + 1));
            if (name == "content-length") {
                contentLength = std::stoul(value);
            } else if (name == "content-type") {
                request.contentType = value;
            }
            lineStart = lineEnd;
        }
        request.body = data.substr(headerEnd + 4);
        while (request.body.size() < contentLength) {
            if (!WaitReadable(fd)) {
                return false;
            }
            const ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
            if (got <= 0) {
                return false;
            }
            request.body.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    }

    static void SendAll(int fd, const std::string& data)
    {
        std::size_t sent = 0;
        while (sent < data.size()) {
            const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return;
            }
            sent += static_cast<std::size_t>(n);
        }
    }

    // Returns when the server stops, the client closes the connection or, if given,
    // the condition holds.
    void Hold(int fd, const std::function<bool()>& until = {})
    {
        while (!m_stop && !(until && until())) {
            pollfd peer{fd, POLLIN, 0};
            if (::poll(&peer, 1, static_cast<int>(kStep.count())) > 0) {
                char byte = 0;
                if (::recv(fd, &byte, 1, 0) <= 0) {
                    ++m_closedByClient;
                    return;
                }
            }
        }
    }

    void Serve(int fd)
    {
        SeenRequest request;
        if (!ReadRequest(fd, request)) {
            return;
        }
        {
            std::lock_guard lock(m_mutex);
            m_seen.push_back(request);
        }
        const std::string path = request.target.substr(0, request.target.find('?'));
        Route route{path, Answer::Normal, 404, "Not Found", "no such route", ""};
        for (const Route& candidate : m_routes) {
            if (candidate.path == path) {
                route = candidate;
            }
        }
        if (route.answer == Answer::Hang) {
            Hold(fd);
            return;
        }
        if (route.answer == Answer::EchoTarget) {
            route.body = request.target;
        }
        const std::string head = "HTTP/1.1 " + std::to_string(route.status) + " " + route.reason +
                                 "\r\nContent-Length: " + std::to_string(route.body.size()) +
                                 "\r\nConnection: close\r\n" + route.extraHeaders + "\r\n";
        if (route.answer == Answer::Stall) {
            const std::size_t half = route.body.size() / 2;
            SendAll(fd, head + route.body.substr(0, half));
            Hold(fd, [this] { return m_resume.load(); });
            SendAll(fd, route.body.substr(half));
            return;
        }
        SendAll(fd, head + route.body);
    }

    const std::vector<Route> m_routes;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_resume{false};
    std::atomic<int> m_closedByClient{0};
    mutable std::mutex m_mutex;
    std::vector<SeenRequest> m_seen;
    std::vector<std::thread> m_connections; // accept thread only, then the destructor
    std::thread m_acceptThread;
};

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
    TempFile(const std::string& name, const std::string& contents)
        : m_path(std::filesystem::temp_directory_path() / ("drift_net_" + std::to_string(::getpid()) + "_" + name))
    {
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

    void TearDown() override { WebRequest::SetDefaultTimeout(120.0); }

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
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/submit");
    EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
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
    EXPECT_EQ(followed->ResponseCode(), 200);
    EXPECT_EQ(followed->Text(), "Hello, drift");

    // A server must not be able to make the game read a local file.
    const TempFile secret("secret.txt", "local secret");
    TestHttpServer evil({{"/steal", Answer::Normal, 302, "Found", "", "Location: " + secret.Url() + "\r\n"}});
    const auto refused = WebRequest::Get(evil.Url("/steal"));
    ASSERT_TRUE(WaitDone(*refused));
    EXPECT_THAT(refused->Error(), Not(IsEmpty()));
    EXPECT_THAT(refused->Text(), Not(HasSubstr("local secret")));
}

TEST_F(WebRequestTest, SilentServerTimesOut)
{
    const auto own = WebRequest::Get(m_server.Url("/hang"), 0.3);
    WebRequest::SetDefaultTimeout(0.3);
    EXPECT_EQ(WebRequest::DefaultTimeout(), 0.3);
    const auto byDefault = WebRequest::Get(m_server.Url("/hang"));
    for (const auto& request : {own, byDefault}) {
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
    WebRequest::SetDefaultTimeout(0.3);
    for (const double bad : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(bad);
        capture.Clear();
        WebRequest::SetDefaultTimeout(bad);
        EXPECT_EQ(WebRequest::DefaultTimeout(), 0.3);
        EXPECT_TRUE(capture.HasContaining(LogLevel::Warning, "default time-out must be a positive number"));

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
    ASSERT_EQ(::getsockname(blocker, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string port = std::to_string(ntohs(address.sin_port));

    const auto request = WebRequest::Get("http://127.0.0.1:" + port + "/");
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
    EXPECT_EQ(found->ResponseCode(), 0);

    EXPECT_THAT(missing->Error(), Not(IsEmpty()));
    EXPECT_THAT(missing->Bytes(), IsEmpty());
}

TEST_F(WebRequestTest, OtherSchemesAreRefused)
{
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
    ASSERT_TRUE(WaitUntil([&] { return request->Progress() > 0.0f; }));
    EXPECT_FALSE(request->IsDone());
    EXPECT_LT(request->Progress(), 1.0f);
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
    ASSERT_TRUE(WaitUntil([&] { return m_server.Requests().size() == 2; }));

    released->Release();
    EXPECT_TRUE(released->IsDone());
    EXPECT_EQ(released->Error(), "Request aborted");
    released->Release();
    EXPECT_EQ(released->Error(), "Request aborted");

    // Destroying a running request releases it too.
    dropped.reset();
    EXPECT_TRUE(WaitUntil([&] { return m_server.ClosedByClient() == 2; }));
}

TEST_F(WebRequestTest, ReleaseKeepsTheResultOfAFinishedRequest)
{
    const auto request = WebRequest::Get(m_server.Url("/hello"));
    ASSERT_TRUE(WaitDone(*request));
    request->Release();
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Text(), "Hello, drift");
}

TEST_F(WebRequestTest, ManyRequestsRunAtOnce)
{
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (int i = 0; i < 20; ++i) {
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
