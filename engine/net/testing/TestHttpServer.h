#pragma once
// An HTTP/1.1 server on an ephemeral 127.0.0.1 port for tests of web requests and the code
// built on them: one request per connection, answered from a table of routes. Routes may
// hang, or hold their answer until Resume(). Every wait is bounded by the server's stop at
// destruction. Including this header also clears the proxy settings for the test program.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::testing {

// The requests go to 127.0.0.1 only; a proxy from the environment must not see them. Set
// before the first test, so that no web worker thread reads the environment meanwhile.
class NoProxyEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ::setenv("no_proxy", "*", 1);
        ::setenv("NO_PROXY", "*", 1);
    }
};
// One registration per test program, whichever of its files include this header.
inline ::testing::Environment* const kNoProxyEnvironment =
    ::testing::AddGlobalTestEnvironment(new NoProxyEnvironment);

enum class Answer {
    Normal,     // status, reason and body of the route
    EchoTarget, // 200 with the request target as body
    Hang,       // reads the request and never answers
    Held,       // reads the request and answers in full only after Resume()
    Stall,      // sends the headers and half the body, the rest after Resume()
};

struct Route {
    std::string path; // matched against the request target without its query
    Answer answer = Answer::Normal;
    int status = 200;
    std::string reason = "OK";
    // With `{}` a table may leave out the trailing fields without a warning.
    std::string body{};
    std::string extraHeaders{}; // each ending in "\r\n"
};

struct SeenRequest {
    std::string method;
    std::string target; // path and query, as sent
    std::string contentType;
    std::string body; // exactly as received
};

class TestHttpServer {
public:
    // Unknown paths answer 404 "no such route".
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

    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int Port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by `target` ("/path?query").
    std::string Url(const std::string& target) const { return "http://127.0.0.1:" + std::to_string(m_port) + target; }

    // Every request read so far, in arrival order.
    std::vector<SeenRequest> Requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }

    // Hanging, held or stalled connections that the client closed before the server did.
    int ClosedByClient() const { return m_closedByClient.load(); }

    // Held and stalled routes answer in full from now on, those waiting already included.
    void Resume() { m_resume = true; }

private:
    static constexpr std::chrono::milliseconds kStep{5};
    static constexpr std::size_t kMaxConnections = 100;
    static constexpr std::size_t kMaxHeadBytes = 1 << 20;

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

    // Appends what arrives next; false when the peer closed or the server is stopping.
    bool Receive(int fd, std::string& data) const
    {
        while (!m_stop) {
            pollfd peer{fd, POLLIN, 0};
            const int ready = ::poll(&peer, 1, static_cast<int>(kStep.count()));
            if (ready < 0) {
                return false;
            }
            if (ready == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
            if (got <= 0) {
                return false;
            }
            data.append(buffer, static_cast<std::size_t>(got));
            return true;
        }
        return false;
    }

    // False when the connection ends first or the request line is malformed.
    bool ReadRequest(int fd, SeenRequest& request) const
    {
        std::string data;
        std::size_t headerEnd = std::string::npos;
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            if (data.size() > kMaxHeadBytes || !Receive(fd, data)) {
                return false;
            }
        }
        const std::string head = data.substr(0, headerEnd);
        const std::size_t firstSpace = head.find(' ');
        const std::size_t secondSpace = firstSpace == std::string::npos ? firstSpace : head.find(' ', firstSpace + 1);
        if (secondSpace == std::string::npos) {
            return false;
        }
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
            const std::size_t valueStart = colon == std::string::npos ? colon : line.find_first_not_of(' ', colon + 1);
            const std::string value = valueStart == std::string::npos ? "" : line.substr(valueStart);
            if (name == "content-length") {
                contentLength = std::strtoul(value.c_str(), nullptr, 10);
            } else if (name == "content-type") {
                request.contentType = value;
            }
            lineStart = lineEnd;
        }
        request.body = data.substr(headerEnd + 4);
        while (request.body.size() < contentLength) {
            if (!Receive(fd, request.body)) {
                return false;
            }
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

    // True once the condition, if given, holds; false when the server stops or the client
    // closes the connection first.
    bool Hold(int fd, const std::function<bool()>& until = {})
    {
        while (!m_stop) {
            if (until && until()) {
                return true;
            }
            pollfd peer{fd, POLLIN, 0};
            if (::poll(&peer, 1, static_cast<int>(kStep.count())) > 0) {
                char byte = 0;
                if (::recv(fd, &byte, 1, 0) <= 0) {
                    ++m_closedByClient;
                    return false;
                }
            }
        }
        return false;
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
        const auto resumed = [this] { return m_resume.load(); };
        if (route.answer == Answer::Hang) {
            Hold(fd);
            return;
        }
        if (route.answer == Answer::Held && !Hold(fd, resumed)) {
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
            Hold(fd, resumed);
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

} // namespace engine::testing
