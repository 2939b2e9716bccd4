/*
 * Starts web requests and lets the caller poll them. Get and Post both go through Start, which
 * builds the request and passes its WebTransfer to the shared WebWorker. From then on the two
 * sides meet only in that transfer: the worker publishes the outcome there, and the result getters
 * look at done before they touch it. Release cancels through the same object and wakes the worker.
 */
#include "engine/net/WebRequest.h"

#include "engine/core/Log.h"
#include "engine/net/WebForm.h"
#include "engine/net/WebTransfer.h"
#include "engine/net/WebWorker.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {

std::atomic<double> g_defaultTimeout{120.0};

bool IsValidTimeout(double seconds)
{
    return std::isfinite(seconds) && seconds > 0.0;
}

// Error and Bytes return references, so they need objects that outlive the call while there is no
// result yet.
const std::string kEmptyText;
const std::vector<std::uint8_t> kEmptyBytes;

} // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url)
{
    return Start(std::move(url), nullptr, DefaultTimeout());
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, double timeoutSeconds)
{
    return Start(std::move(url), nullptr, timeoutSeconds);
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form)
{
    const std::string body = form.Encoded();
    // The body is a local passed by address, which works because the worker has curl copy it
    // before Start returns.
    return Start(std::move(url), &body, DefaultTimeout());
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form, double timeoutSeconds)
{
    const std::string body = form.Encoded();
    return Start(std::move(url), &body, timeoutSeconds);
}

void WebRequest::SetDefaultTimeout(double seconds)
{
    if (!IsValidTimeout(seconds)) {
        Log::Warning("WebRequest: the default time-out must be a positive number of seconds; keeping " +
                     std::to_string(DefaultTimeout()));
        return;
    }
    g_defaultTimeout.store(seconds);
}

double WebRequest::DefaultTimeout()
{
    return g_defaultTimeout.load();
}

std::shared_ptr<WebRequest> WebRequest::Start(std::string url, const std::string* postBody, double timeoutSeconds)
{
    if (!IsValidTimeout(timeoutSeconds)) {
        Log::Warning("WebRequest: the time-out must be a positive number of seconds; using the default for " + url);
        timeoutSeconds = DefaultTimeout();
    }
    // The address is copied here, not moved, because the next line still needs it.
    auto request = std::make_shared<WebRequest>(Token(), url);
    // A set-up failure does not throw or return null; the caller gets a request that is already
    // done and carries an error.
    request->m_worker->Start(request->m_transfer, url, postBody, timeoutSeconds);
    return request;
}

WebRequest::WebRequest(Token, std::string url)
    : m_url(std::move(url)), m_worker(WebWorker::Instance()), m_transfer(std::make_shared<WebTransfer>())
{
}

WebRequest::~WebRequest()
{
    Release();
}

bool WebRequest::IsDone() const
{
    // Acquire pairs with the release store in WebTransfer, so error, bytes and responseCode can be
    // read without the mutex once this is true.
    return m_transfer->done.load(std::memory_order_acquire);
}

float WebRequest::Progress() const
{
    if (IsDone()) {
        return 1.0f;
    }
    const auto expected = m_transfer->expected.load(std::memory_order_relaxed);
    const auto downloaded = m_transfer->downloaded.load(std::memory_order_relaxed);
    if (expected <= 0) {
        return 0.0f;
    }
    // 100 of 400 bytes gives 0.25. The two counters are loaded separately and may come from
    // different updates, hence the clamp.
    return std::clamp(static_cast<float>(static_cast<double>(downloaded) / static_cast<double>(expected)), 0.0f, 1.0f);
}

const std::string& WebRequest::Error() const
{
    // A reference taken before completion stays bound to the empty string; call again once the
    // request is done.
    return IsDone() ? m_transfer->error : kEmptyText;
}

std::string WebRequest::Text() const
{
    const std::vector<std::uint8_t>& bytes = Bytes();
    return std::string(bytes.begin(), bytes.end());
}

const std::vector<std::uint8_t>& WebRequest::Bytes() const
{
    return IsDone() ? m_transfer->bytes : kEmptyBytes;
}

long WebRequest::ResponseCode() const
{
    return IsDone() ? m_transfer->responseCode : 0;
}

void WebRequest::Release()
{
    if (m_transfer->Cancel()) {
        m_worker->Wake();
    }
}

} // namespace engine
