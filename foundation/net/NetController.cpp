#include "foundation/net/NetController.h"

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"

#include <utility>

engine::Routine NetController::Call(std::shared_ptr<engine::WebRequest> www, Callback callBackFunc) {
    // The routine may run on another component and outlive this runner; a handle notices.
    return Run(engine::Handle<NetController>(this), std::move(www), std::move(callBackFunc));
}

engine::Routine NetController::Run(engine::Handle<NetController> runner, std::shared_ptr<engine::WebRequest> www,
                                   Callback callBackFunc) {
    if (!www) {
        engine::Log::Warning("NetController.Call: no request was given; nothing is sent.", runner.Get());
        co_return;
    }
    if (NetController* self = runner.Get()) self->m_currentRequest = www;
    co_await www;
    // A throwing callback is logged; the request is released all the same.
    if (callBackFunc) engine::Guarded(runner.Get(), [&] { callBackFunc(www); });
    // A later Call may have become the current request meanwhile; that one stays.
    if (NetController* self = runner.Get(); self && self->m_currentRequest == www) self->m_currentRequest.reset();
    www->Release();
    www.reset();
}

void NetController::CancelRequest() {
    if (!m_currentRequest) return;
    m_currentRequest->Release();
    m_currentRequest.reset();
}
