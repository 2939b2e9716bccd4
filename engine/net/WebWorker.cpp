/*
 * Runs the transfers on one background thread. Start configures a curl handle on the caller's
 * thread and queues it in m_pending under the mutex; Run moves queued transfers into m_active,
 * drops cancelled ones, lets curl work and publishes what has finished, then sleeps in the poll
 * until something happens. The curl callbacks fill the WebTransfer during that work, and ErrorText
 * turns curl's result and the status code into the message for Finish. m_active holds a shared
 * pointer for each running handle, which keeps the buffers curl writes to alive even if the
 * request is gone.
 */
#include "engine/net/WebWorker.h"

#include "engine/net/WebTransfer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace engine {
namespace {

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<WebTransfer*>(user);
    const size_t length = size * count;
    transfer->received.insert(transfer->received.end(), data, data + length);
    // Returning any other count would make curl fail the transfer with a write error.
    return length;
}

// Each response (redirects, 100 Continue, the final answer) starts with its status
// line; the last one belongs to the answer the body came with.
size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<WebTransfer*>(user);
    const size_t length = size * count;
    std::string_view line(data, length);
    if (line.starts_with("HTTP/")) {
        // Drops the body of an earlier response, such as a redirect page, so that only the last
        // answer's bytes remain.
        transfer->received.clear();
        const size_t space = line.find(' ');
        // "HTTP/1.1 404 Not Found" becomes "404 Not Found"; a status line without a space leaves
        // the text empty.
        line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) {
            line.remove_suffix(1);
        }
        transfer->statusText = std::string(line);
    }
    return length;
}

int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t, curl_off_t)
{
    auto* transfer = static_cast<WebTransfer*>(user);
    transfer->expected.store(downloadTotal, std::memory_order_relaxed);
    transfer->downloaded.store(downloadNow, std::memory_order_relaxed);
    // A non-zero value would abort the transfer.
    return 0;
}

std::string ErrorText(const WebTransfer& transfer, CURLcode result, long code)
{
    if (result == CURLE_OPERATION_TIMEDOUT) {
        return "Request timeout";
    }
    if (result != CURLE_OK) {
        // The buffer holds curl's more specific message, but curl may leave it empty; then the
        // general text for the code is used.
        return transfer.errorBuffer[0] != '\0' ? std::string(transfer.errorBuffer) : curl_easy_strerror(result);
    }
    if (code >= 400) {
        // HTTP/2 and later send no reason phrase; the code alone is all there is.
        return transfer.statusText.empty() ? std::to_string(code) : transfer.statusText;
    }
    return {};
}

} // namespace

std::shared_ptr<WebWorker> WebWorker::Instance()
{
    static const std::shared_ptr<WebWorker> instance = std::make_shared<WebWorker>();
    return instance;
}

WebWorker::WebWorker()
{
    // Runs once: Instance() creates the only worker under the static-init guard.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_multi = curl_multi_init();
    if (m_multi != nullptr) {
        m_thread = std::thread([this] { Run(); });
    }
}

WebWorker::~WebWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    // Cuts the poll short; otherwise the join could wait up to a second for Run to see m_stop.
    Wake();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // The thread has ended by now, so m_active can be used here without a lock. Easy handles have
    // to leave the multi handle before either is cleaned up.
    for (auto& [easy, transfer] : m_active) {
        curl_multi_remove_handle(m_multi, easy);
        curl_easy_cleanup(easy);
        transfer->easy = nullptr;
    }
    m_active.clear();
    for (auto& transfer : m_pending) {
        curl_easy_cleanup(transfer->easy);
        transfer->easy = nullptr;
    }
    m_pending.clear();
    if (m_multi != nullptr) {
        curl_multi_cleanup(m_multi);
    }
    curl_global_cleanup();
}

void WebWorker::Start(const std::shared_ptr<WebTransfer>& transfer, const std::string& url,
                      const std::string* postBody, double timeoutSeconds)
{
    if (m_multi == nullptr) {
        transfer->Finish("Could not start the web worker", {}, 0);
        return;
    }
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        transfer->Finish("Could not create a transfer", {}, 0);
        return;
    }
    WebTransfer* user = transfer.get();
    // Curl takes 0 as no time-out at all, so tiny values are raised to 1 ms: 0.0001 s is 0.1 ms,
    // which rounds to 0 and becomes 1.
    const long timeoutMs = std::max(1L, std::lround(std::min(timeoutSeconds, 1.0e9) * 1000.0));
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Signals cannot be used for time-outs off the main thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, user->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, user);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, user);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, user);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    if (postBody != nullptr) {
        // POSTFIELDS bodies go out as application/x-www-form-urlencoded.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
        // Curl copies the body during this call, so the caller's string may go away afterwards.
        // The size must be set before it, since it tells curl how much to copy.
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, postBody->c_str());
    }
    // Must be set before the push; once queued, the transfer belongs to the worker thread.
    transfer->easy = easy;
    {
        std::lock_guard lock(m_mutex);
        m_pending.push_back(transfer);
    }
    Wake();
}

void WebWorker::Wake()
{
    if (m_multi != nullptr) {
        // A wake-up sent while the worker is not polling makes its next poll return at once, so a
        // transfer queued just after TakePending does not wait out the second.
        curl_multi_wakeup(m_multi);
    }
}

void WebWorker::Run()
{
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stop) {
                return;
            }
        }
        // Taking comes before dropping, so a request cancelled while still queued is added and
        // removed in the same pass, before curl performs any work on it.
        TakePending();
        DropCancelled();
        int running = 0;
        curl_multi_perform(m_multi, &running);
        CollectFinished();
        // Returns early on socket activity, a curl timer (time-outs) or Wake().
        curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr);
    }
}

void WebWorker::TakePending()
{
    std::vector<std::shared_ptr<WebTransfer>> added;
    {
        std::lock_guard lock(m_mutex);
        // Swapping keeps the lock short; the curl calls below run without blocking Start.
        added.swap(m_pending);
    }
    for (auto& transfer : added) {
        CURL* easy = transfer->easy;
        if (curl_multi_add_handle(m_multi, easy) != CURLM_OK) {
            transfer->Finish("Could not start the transfer", {}, 0);
            curl_easy_cleanup(easy);
            transfer->easy = nullptr;
            continue;
        }
        m_active.emplace(easy, std::move(transfer));
    }
}

void WebWorker::DropCancelled()
{
    // Gathered first, because Remove erases from m_active and would invalidate the iterator of the
    // loop above.
    std::vector<CURL*> cancelled;
    for (const auto& [easy, transfer] : m_active) {
        if (transfer->cancelled.load(std::memory_order_acquire)) {
            cancelled.push_back(easy);
        }
    }
    for (CURL* easy : cancelled) {
        Remove(easy);
    }
}

void WebWorker::CollectFinished()
{
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        const auto found = m_active.find(easy);
        if (found == m_active.end()) {
            continue;
        }
        WebTransfer& transfer = *found->second;
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        // If Cancel came first, Finish changes nothing and the request stays aborted. The code and
        // the error text have to be read before Remove, which frees the handle and may destroy the
        // transfer.
        transfer.Finish(ErrorText(transfer, result, code), std::move(transfer.received), code);
        // The message points into the handle; it is not read after this.
        Remove(easy);
    }
}

void WebWorker::Remove(CURL* easy)
{
    curl_multi_remove_handle(m_multi, easy);
    curl_easy_cleanup(easy);
    const auto found = m_active.find(easy);
    if (found != m_active.end()) {
        found->second->easy = nullptr;
        // Erasing drops the worker's share of the transfer, so this comes after the cleanup, when
        // curl no longer uses its buffers.
        m_active.erase(found);
    }
}

} // namespace engine
