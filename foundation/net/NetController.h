#pragma once
// An older, simpler request runner: a step routine that waits for one web request and
// hands it to a callback. One runner per process, found or made on first use; a later
// copy removes its own object; the runner survives scene loads. Main thread only.

#include "foundation/patterns/VxSingleton.h"

#include "engine/core/Routine.h"
#include "engine/net/WebRequest.h"

#include <functional>
#include <memory>

class NetController : public VxPlugin::VxPattern::VxSingleton<NetController> {
    ENGINE_CLASS(NetController, VxPlugin::VxPattern::VxSingleton<NetController>)
public:
    /// Gets the finished request (answer or error).
    using Callback = std::function<void(std::shared_ptr<engine::WebRequest>)>;

    /// The runner, made when none exists; nullptr once the application quits without one.
    static NetController* GetInstance() { return Instance(); }

    /// Step routine (run it with StartCoroutine): makes www the current request, waits until
    /// it is done, calls callBackFunc with it once, then clears the current request and
    /// releases www. A cancelled request reaches the callback too, with the error
    /// "Request aborted". No request is a logged warning and nothing else.
    engine::Routine Call(std::shared_ptr<engine::WebRequest> www, Callback callBackFunc);

    /// Releases the current request, if any (a running transfer is cancelled).
    void CancelRequest();

    /// The request Call is waiting for, or none.
    const std::shared_ptr<engine::WebRequest>& CurrentRequest() const { return m_currentRequest; }

private:
    static engine::Routine Run(engine::Handle<NetController> runner, std::shared_ptr<engine::WebRequest> www,
                               Callback callBackFunc);

    std::shared_ptr<engine::WebRequest> m_currentRequest;
};
