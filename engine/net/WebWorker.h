#pragma once
// Internal to engine/net: the one background thread that runs every web transfer
// through a curl multi handle. Requests hold it, so it lives while any request does.

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {

struct WebTransfer;

class WebWorker {
public:
    /// The shared worker, started on first use.
    static std::shared_ptr<WebWorker> Instance();

    WebWorker();
    ~WebWorker();
    WebWorker(const WebWorker&) = delete;
    WebWorker& operator=(const WebWorker&) = delete;

    /// Game thread: sets up the transfer and hands it to the worker. A POST when
    /// postBody is given. A set-up failure finishes the transfer with an error at once.
    void Start(const std::shared_ptr<WebTransfer>& transfer, const std::string& url,
               const std::string* postBody, double timeoutSeconds);
    /// Any thread: makes the worker look at its queue and cancelled transfers now.
    void Wake();

private:
    void Run();
    void TakePending();
    void DropCancelled();
    void CollectFinished();
    void Remove(CURL* easy);

    CURLM* m_multi = nullptr;
    std::mutex m_mutex;
    std::vector<std::shared_ptr<WebTransfer>> m_pending;
    bool m_stop = false;
    // Worker thread only.
    std::unordered_map<CURL*, std::shared_ptr<WebTransfer>> m_active;
    std::thread m_thread;
};

} // namespace engine
