#pragma once
// A web request (GET or form POST over http, https or file) that runs on the
// background web worker and is polled from the game thread.

#include "engine/core/AsyncOperation.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class WebForm;
class WebWorker;
struct WebTransfer;

class WebRequest : public AsyncOperation {
    struct Token {
        explicit Token() = default;
    };

public:
    /// Starts a GET at once. Allowed schemes: http, https, file; redirects are followed
    /// to http and https only; https certificates and host names are always verified.
    static std::shared_ptr<WebRequest> Get(std::string url);
    /// As Get(url) with its own time-out in seconds instead of the default.
    static std::shared_ptr<WebRequest> Get(std::string url, double timeoutSeconds);
    /// Starts a POST of the form, encoded as application/x-www-form-urlencoded.
    static std::shared_ptr<WebRequest> Post(std::string url, const WebForm& form);
    /// As Post(url, form) with its own time-out in seconds instead of the default.
    static std::shared_ptr<WebRequest> Post(std::string url, const WebForm& form, double timeoutSeconds);

    /// Time-out in real seconds for requests started afterwards; 120 until set. Must be
    /// positive and finite, otherwise a warning is logged and the value is kept.
    static void SetDefaultTimeout(double seconds);
    static double DefaultTimeout();

    /// Use Get or Post; the token keeps the constructor private to them.
    WebRequest(Token, std::string url);
    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Game thread only. The results below read as empty until IsDone().

    /// True once the request finished, failed, timed out or was released.
    bool IsDone() const override;
    /// Downloaded share 0..1 while running (0 while the size is unknown); 1 when done.
    float Progress() const override;
    /// "" on success; "Request timeout"; "<code> <reason>" as the server sent it for
    /// HTTP status 400 and above (the body stays readable); curl's text for other failures;
    /// "Request aborted" after Release() of a running request.
    const std::string& Error() const;
    /// The answer body as text (bytes unchanged).
    std::string Text() const;
    /// The answer body.
    const std::vector<std::uint8_t>& Bytes() const;
    /// The HTTP status code; 0 for file addresses and when no answer arrived.
    long ResponseCode() const;
    /// The address as given.
    const std::string& Url() const { return m_url; }

    /// Cancels a running transfer without waiting for it; nothing happens when the
    /// request is already done. Safe to call more than once; the destructor calls it.
    void Release();

private:
    static std::shared_ptr<WebRequest> Start(std::string url, const std::string* postBody, double timeoutSeconds);

    std::string m_url;
    std::shared_ptr<WebWorker> m_worker;
    std::shared_ptr<WebTransfer> m_transfer;
};

} // namespace engine
