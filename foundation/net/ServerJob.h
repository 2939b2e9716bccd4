#pragma once
// One web request to the game's servers, waited for by a step routine on ServerManager:
// it measures the answer time, hands the answer to the callback (if it still has one) and
// then releases the request. Made and started by ServerManager; callers keep it only to
// read JobId or to drop the callback.

#include "foundation/net/ServerCallback.h"
#include "foundation/net/sServerResponse.h"

#include "engine/core/Routine.h"
#include "engine/net/WebRequest.h"

#include <memory>

class ServerJob : public std::enable_shared_from_this<ServerJob> {
public:
    /// The three times start at 0. The callback may be empty.
    ServerJob(std::shared_ptr<engine::WebRequest> request, ServerCallback callBack, int id);

    /// The job's number; -1 for a request that ServerManager refused to send.
    int JobId() const { return m_response.m_jobId; }

    /// Clears the callback: the job still runs to its end and releases its request, but the
    /// answer reaches nobody. Safe to call from inside the callback.
    void RemoveCallBack();

    /// Releases the request (a running transfer is cancelled) and clears the callback.
    void CleanUp();

    /// The job's step routine; run it on the ServerManager component. The job must be owned
    /// by a std::shared_ptr (the routine keeps it alive); otherwise an error is logged and
    /// the routine is empty.
    engine::Routine StartJob();

    sServerResponse m_response;

private:
    static engine::Routine Run(std::shared_ptr<ServerJob> job);
};
