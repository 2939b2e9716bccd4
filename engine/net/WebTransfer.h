#pragma once
// Internal to engine/net: the state one web request shares between the game thread
// and the worker thread. The worker keeps it alive until curl is done with it, so a
// WebRequest can be destroyed at any moment.

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

struct WebTransfer {
    /// Publishes the outcome unless the request was cancelled first; either thread.
    /// Returns false when the outcome was already published.
    bool Finish(std::string errorText, std::vector<std::uint8_t> body, long code);
    /// Game thread: ends a running request as aborted. Returns true when it was running.
    bool Cancel();

    // Touched only by the thread that owns the transfer at the time: the game thread
    // until the worker receives it, then the worker.
    CURL* easy = nullptr;
    std::vector<std::uint8_t> received;
    std::string statusText;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // Written by the worker while running, read by the game thread.
    std::atomic<std::int64_t> downloaded{0};
    std::atomic<std::int64_t> expected{0};
    std::atomic<bool> cancelled{false};

    // Written once under the mutex before done is set, read-only afterwards; the
    // release store on done makes them visible to whoever sees done == true.
    std::atomic<bool> done{false};
    std::string error;
    std::vector<std::uint8_t> bytes;
    long responseCode = 0;

private:
    std::mutex m_mutex;
};

} // namespace engine
