#include "foundation/net/ServerJob.h"

#include "foundation/net/ServerManager.h"

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <utility>

ServerJob::ServerJob(std::shared_ptr<engine::WebRequest> request, ServerCallback callBack, int id) {
    m_response.m_requestedWWW = std::move(request);
    m_response.m_callBack = std::move(callBack);
    m_response.m_jobId = id;
}

void ServerJob::RemoveCallBack() { m_response.m_callBack = nullptr; }

void ServerJob::CleanUp() {
    if (m_response.m_requestedWWW) {
        m_response.m_requestedWWW->Release();
        m_response.m_requestedWWW.reset();
    }
    m_response.m_callBack = nullptr;
}

engine::Routine ServerJob::StartJob() {
    std::shared_ptr<ServerJob> self = weak_from_this().lock();
    if (!self) {
        engine::Log::Error("ServerJob.StartJob: the job is not owned by a shared pointer; it does not run.");
        return {};
    }
    return Run(std::move(self));
}

engine::Routine ServerJob::Run(std::shared_ptr<ServerJob> job) {
    job->m_response.m_startTime = engine::Time::GameTime();
    // A local copy: CleanUp during the wait must not free the request being waited on.
    const std::shared_ptr<engine::WebRequest> request = job->m_response.m_requestedWWW;
    // The answer is taken from the next frame on, never in the frame the job started: a
    // refusal can be complete before this first step, and whether it is depends on the web
    // thread. Waiting a frame first makes that case the same as any other (the response
    // time is at least the frame's game time) and keeps the callback out of the call that
    // sent the request.
    co_await engine::NextFrame{};
    if (request) co_await request;
    job->m_response.m_endTime = engine::Time::GameTime();
    job->m_response.m_responseTime = job->m_response.m_endTime - job->m_response.m_startTime;
    if (request && job->m_response.m_callBack) {
        // Called through a copy, so that the callback may remove itself from the job.
        const ServerCallback callBack = job->m_response.m_callBack;
        // A throwing callback is logged; the request is released all the same.
        engine::Guarded(ServerManager::INSTANCE(), [&] { callBack(job->m_response); });
    }
    ServerManager::JobDone(job);
}
